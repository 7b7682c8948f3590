/*
 * Creates plain UI objects in code: each builder makes a scene object, gives it a rectangle and
 * adds the image, text or button it needs. The larger builders are made of the smaller ones: a
 * button is a rect with a label on it, and a dialog is a backdrop holding a rect with a title.
 */
#include "content/ui/UiKit.h"

namespace content::ui {

namespace {
engine::RectTransform& placed(GameObject& g, Place p) {
    auto& r = g.addComponent<engine::RectTransform>();
    engine::RectTransform::place(r, p.anchor, p.offset, p.size);
    return r;
}
}  // namespace

GameObject& canvas(Scene& s, const std::string& name, int sortOrder) {
    GameObject& g = s.create(name);
    engine::RectTransform::stretch(g.addComponent<engine::RectTransform>());
    g.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return g;
}

GameObject& rect(Scene& s, GameObject* parent, const std::string& name, Place p, glm::vec4 color, float radius,
                 bool blocks) {
    GameObject& g = s.create(name, parent);
    placed(g, p);
    auto& img = g.addComponent<engine::UIImage>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = blocks;
    return g;
}

GameObject& backdrop(Scene& s, GameObject* parent, const std::string& name, glm::vec4 color) {
    GameObject& g = s.create(name, parent);
    engine::RectTransform::stretch(g.addComponent<engine::RectTransform>());
    g.addComponent<engine::UIImage>().color = color;
    return g;
}

engine::UIText& label(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Place p,
                      float fontSize, glm::vec4 color, engine::UIText::Align align, bool bold) {
    GameObject& g = s.create(name, parent);
    placed(g, p);
    auto& t = g.addComponent<engine::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

GameObject& button(Scene& s, GameObject* parent, const std::string& name, const std::string& caption, Place p,
                   glm::vec4 color, std::function<void()> onClick, float fontSize) {
    // Corners are 0.3 of the height, up to 18: a button 40 high gets 12, and one 60 or higher gets
    // 18.
    GameObject& g = rect(s, parent, name, p, color, std::min(p.size.y * 0.3f, 18.0f));
    g.addComponent<engine::UIButton>().onClick = std::move(onClick);
    // An empty caption makes no label, so such a button starts without a child.
    if (!caption.empty())
        label(s, &g, name + "Caption", caption, {at::center, {0, 0}, p.size - glm::vec2(12, 4)}, fontSize, colors::text,
              engine::UIText::Align::Center, true);
    return g;
}

GameObject& dialog(Scene& s, GameObject* parent, const std::string& name, const std::string& title, glm::vec2 size,
                   GameObject** card, glm::vec4 cardColor) {
    GameObject& back = backdrop(s, parent, name);
    GameObject& c = rect(s, &back, name + "Card", {at::center, {0, 0}, size}, cardColor, 22.0f);
    // The red channel alone picks the title's ink: panelLight at 0.95 gets dark text, panel at
    // 0.10 gets white.
    bool light = cardColor.r > 0.5f;
    label(s, &c, name + "Title", title, {at::top, {0, 46}, {size.x - 40, 60}}, 40.0f,
          light ? colors::textDark : colors::text, engine::UIText::Align::Center, true);
    // `card` may be null when the caller adds nothing to the card.
    if (card) *card = &c;
    return back;
}

}  // namespace content::ui
