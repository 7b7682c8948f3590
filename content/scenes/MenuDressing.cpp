#include "content/scenes/MenuDressing.h"

#include <cmath>

#include "content/assets/Textures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace content::menu {

GameObject& highlightedButton(Scene& s, GameObject* parent, const std::string& name, const std::string& caption,
                              Place p, const Style& st, std::function<void()> onClick) {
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
    btn.addComponent<HighlightRest>().glow = &glow;
    return btn;
}

std::shared_ptr<engine::Texture> starTexture() {
    static auto tex = paintMask("star", 64, [](float u, float v) {
        // Five points: inside when the radius is below the star's outline at this angle.
        float a = std::atan2(u, -v);
        float r = std::sqrt(u * u + v * v);
        float k = std::fmod(std::fabs(a), 2.0f * 3.14159265f / 5.0f) / (2.0f * 3.14159265f / 5.0f);
        float outline = 0.42f + 0.53f * std::fabs(1.0f - 2.0f * k);
        return r < outline * 0.98f;
    });
    return tex;
}

std::shared_ptr<engine::Texture> padlockTexture() {
    static auto tex = paintMask("padlock", 64, [](float u, float v) {
        bool body = std::fabs(u) < 0.62f && v > -0.05f && v < 0.85f;
        float ry = v + 0.05f;
        float r = std::sqrt(u * u + ry * ry);
        bool shackle = ry < 0 && r > 0.3f && r < 0.48f;
        bool keyhole = std::fabs(u) < 0.09f && v > 0.25f && v < 0.6f;
        return (body && !keyhole) || shackle;
    });
    return tex;
}

void Turntable::update() {
    auto& t = gameObject().transform;
    t.localRotation =
        glm::angleAxis(glm::radians(degreesPerSecond * time().dt()), glm::vec3(0, 1, 0)) * t.localRotation;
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
    if (glow && tw && !tw->isPlaying())
        if (auto* img = glow->getComponent<engine::UIImage>()) img->color.a = 0.0f;
}

void LiveLabel::update() {
    if (auto* t = gameObject().getComponent<engine::UIText>(); t && text) t->text = text();
}

}  // namespace content::menu
