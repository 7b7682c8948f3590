#include "content/scenes/MenuDressing.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace content::menu {

GameObject& highlightedButton(Scene& s, GameObject* parent, const std::string& name, const std::string& caption,
                              Place p, const Style& st, std::function<void()> onClick, bool tintFace) {
    // The glow is an older sibling, so it draws behind the face and never covers the caption.
    GameObject& glow = picture(s, parent, "Glow", p, {.color = {1.0f, 0.85f, 0.2f, 0.0f}, .radius = 22.0f});
    // Grows about the button's centre whatever the anchor: the pivot shift makes up for the growth.
    auto grow = [&glow, p](float by) {
        auto* r = glow.getComponent<engine::RectTransform>();
        r->size = p.size + glm::vec2(by);
        r->offset = p.offset + glm::vec2(by) * (p.anchor - glm::vec2(0.5f));
    };
    grow(16.0f);
    GameObject& btn = button(s, parent, name, caption, p, st, std::move(onClick));
    auto& tw = btn.addComponent<engine::TweenPlayer>();
    tw.duration = 0.6;
    tw.apply = [&glow, grow](GameObject&, float e) {
        glow.getComponent<engine::UIImage>()->color.a = 0.35f + 0.55f * e;
        grow(16.0f + 12.0f * e);
    };
    // The chosen one also says so without the glow: a tick on a gold badge in its corner, which
    // reads on every face the button may wear.
    // Dark, so it reads on the accent face too; centred on the corner, so it stays outside the
    // caption's box (inset more than half the badge) and no word runs under it.
    float side = std::min(p.size.y * 0.36f, 30.0f);
    GameObject& tick = picture(s, &btn, name + "Chosen", {at::topRight, {side * 0.5f, -side * 0.5f}, {side, side}},
                               {.color = palette::ink, .radius = side * 0.5f});
    icon(s, &tick, name + "Tick", icons::check(), {at::center, {0, 0}, {side * 0.64f, side * 0.64f}}, palette::chosen);
    tick.setActive(false);
    auto& rest = btn.addComponent<HighlightRest>();
    rest.glow = &glow;
    rest.mark = &tick;
    rest.restFace = tintFace ? std::optional<glm::vec4>(st.color) : std::nullopt;
    return btn;
}

void Turntable::update() {
    auto& t = gameObject().transform;
    t.localRotation =
        glm::angleAxis(glm::radians(degreesPerSecond * time().dt()), glm::vec3(0, 1, 0)) * t.localRotation.get();
}

void TransitionVeil::update() {
    auto frame = time().frameCount;
    if (frame != lastFrame_ + 1) shownFor_ = 0.0;  // shown again since it last ran
    lastFrame_ = frame;
    shownFor_ += time().unscaledDeltaTime;
    float a = seconds > 0 ? startAlpha * static_cast<float>(1.0 - shownFor_ / seconds) : 0.0f;
    if (auto* img = gameObject().getComponent<engine::UIImage>()) img->color.a = a > 0 ? a : 0;
    if (shownFor_ >= seconds) {
        shownFor_ = 0.0;
        gameObject().setActive(false);
    }
}

void HighlightRest::lateUpdate() {
    auto* tw = gameObject().getComponent<engine::TweenPlayer>();
    if (!tw) return;
    const bool chosen = tw->isPlaying();
    if (glow && !chosen)
        if (auto* img = glow->getComponent<engine::UIImage>()) img->color.a = 0.0f;
    if (mark && mark->activeSelf() != chosen) mark->setActive(chosen);
    auto* face = gameObject().getComponent<engine::UIImage>();
    if (!face) return;
    if (restFace) face->color = chosen ? palette::chosen : *restFace;
    // Words and icons in the ink that reads on the face it wears now.
    glm::vec4 ink = inkOn(face->color);
    for (GameObject* child : gameObject().children()) {
        if (child == mark) continue;
        if (auto* t = child->getComponent<engine::UIText>()) t->color = ink;
        else if (auto* img = child->getComponent<engine::UIImage>(); img && img->texture) img->color = ink;
    }
}

void LiveLabel::update() {
    if (auto* t = gameObject().getComponent<engine::UIText>(); t && text) t->text = text();
}

}  // namespace content::menu
