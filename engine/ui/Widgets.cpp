/*
 * Builds UI widgets as scene objects: each builder creates an object under a parent, gives it a
 * RectTransform, then adds the image, text or button parts its style asks for. The larger builders
 * stack on the smaller ones, so a dialog is a bleeding fill with a rectangle on it. Styles are
 * taken by const reference and copied wherever a builder must override a field, so a caller can
 * reuse one style for many widgets. Children are drawn over their parents in creation order, which
 * is why the order of creation matters here.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {
// A given part name is used whole, without the suffix; otherwise a button "Play" gets a caption
// named "PlayCaption".
std::string partOr(const Style& st, const std::string& name, const char* suffix) {
    return st.partName.empty() ? name + suffix : st.partName;
}

void paint(GameObject& g, const Style& st, float radius) {
    auto& img = g.addComponent<UIImage>();
    img.color = st.color;
    img.texture = st.texture;
    img.cornerRadius = radius;
    img.raycastTarget = st.blocks;
}
}  // namespace

GameObject& canvas(Scene& s, const std::string& name, int sortOrder) {
    GameObject& g = s.create(name);
    RectTransform::stretch(g.addComponent<RectTransform>());
    g.addComponent<Canvas>().sortOrder = sortOrder;
    return g;
}

GameObject& element(Scene& s, GameObject* parent, const std::string& name, Place p) {
    GameObject& g = s.create(name, parent);
    RectTransform::place(g.addComponent<RectTransform>(), p.anchor, p.offset, p.size);
    return g;
}

GameObject& layer(Scene& s, GameObject* parent, const std::string& name) {
    GameObject& g = s.create(name, parent);
    RectTransform::stretch(g.addComponent<RectTransform>());
    return g;
}

GameObject& rect(Scene& s, GameObject* parent, const std::string& name, Place p, const Style& st) {
    GameObject& g = element(s, parent, name, p);
    // The automatic radius is -1, so the clamp turns it into square corners.
    paint(g, st, std::max(st.radius, 0.0f));
    return g;
}

GameObject& fill(Scene& s, GameObject* parent, const std::string& name, const Style& st) {
    GameObject& g = layer(s, parent, name);
    paint(g, st, std::max(st.radius, 0.0f));
    if (st.bleed) {
        // Strips outside the fill on each side, its first children so they draw under whatever is
        // placed on it; the fill keeps its own rectangle for what is anchored to it, and no spot
        // is painted twice (a translucent shade stays one shade).
        struct Strip {
            glm::vec2 min, max, pivot, size;
        };
        // Sizes add to the anchor span. The side strips are one canvas wide and reach 720 units
        // past the fill at top and bottom, so they cover the corners; the top and bottom strips
        // add no width and so never overlap them.
        const Strip strips[] = {{{0, 0}, {0, 1}, {1, 0.5f}, {kCanvasWidth, 2 * kCanvasHeight}},
                                {{1, 0}, {1, 1}, {0, 0.5f}, {kCanvasWidth, 2 * kCanvasHeight}},
                                {{0, 0}, {1, 0}, {0.5f, 1}, {0, kCanvasHeight}},
                                {{0, 1}, {1, 1}, {0.5f, 0}, {0, kCanvasHeight}}};
        Style bar = st;
        // The strips are paint only: a tap beside the fill is not caught by them.
        bar.blocks = false;
        for (const Strip& k : strips) {
            GameObject& b = s.create(name + "Bleed", &g);
            auto& r = b.addComponent<RectTransform>();
            r.anchorMin = k.min;
            r.anchorMax = k.max;
            r.pivot = k.pivot;
            r.size = k.size;
            paint(b, bar, 0.0f);
        }
    }
    return g;
}

GameObject& picture(Scene& s, GameObject* parent, const std::string& name, Place p, const Style& st) {
    Style still = st;
    still.blocks = false;
    return rect(s, parent, name, p, still);
}

UIText& label(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Place p,
              const Style& st) {
    GameObject& g = element(s, parent, name, p);
    auto& t = g.addComponent<UIText>();
    t.text = text;
    t.fontSize = st.fontSize;
    t.color = st.color;
    t.align = st.align;
    t.bold = st.bold;
    return t;
}

GameObject& button(Scene& s, GameObject* parent, const std::string& name, const std::string& caption, Place p,
                   const Style& st, std::function<void()> onClick) {
    GameObject& g = element(s, parent, name, p);
    Style face = st;
    face.blocks = true;
    // Automatic corners grow with the height up to 60 units: a 40 high button gets 12, an 80 high
    // one stops at 18.
    paint(g, face, st.radius == kAutoRadius ? std::min(p.size.y * 0.3f, 18.0f) : st.radius);
    g.addComponent<UIButton>().onClick = std::move(onClick);
    if (!caption.empty())
        label(s, &g, partOr(st, name, "Caption"), caption, {at::center, {0, 0}, p.size - st.captionInset},
              {.color = st.textColor, .fontSize = st.fontSize, .bold = true, .align = UIText::Align::Center});
    return g;
}

GameObject& dialog(Scene& s, GameObject* parent, const std::string& name, glm::vec2 cardSize, const Style& st,
                   GameObject*& card) {
    GameObject& shade = fill(s, parent, name, {.color = st.shade, .bleed = true});
    Style look = st;
    look.blocks = true;
    // Resolved before the call to rect, which would clamp the automatic value to square corners.
    if (look.radius == kAutoRadius) look.radius = 22.0f;
    // The card is a child of the shade and comes after its strips, so it draws on top and hides
    // together with it.
    card = &rect(s, &shade, partOr(st, name, "Card"), {at::center, {0, 0}, cardSize}, look);
    return shade;
}

namespace {
GameObject& withFocusRole(GameObject& b, UIButton::FocusRole role) {
    // An object without a UIButton passes through unchanged. The same object is returned, so a
    // call can wrap a builder.
    if (auto* btn = b.getComponent<UIButton>()) btn->focusRole = role;
    return b;
}
}  // namespace

GameObject& mainAction(GameObject& button) { return withFocusRole(button, UIButton::FocusRole::MainAction); }
GameObject& outsideLink(GameObject& button) { return withFocusRole(button, UIButton::FocusRole::OutsideLink); }

}  // namespace engine::ui
