/*
 * Builds the menu's widgets as scene objects and runs the small behaviours attached to them.
 * Pictures and buttons both start as panels: a picture then stops taking input, and a button gains
 * a click handler and, if it has text, a caption child. The highlighted button ties a glow
 * picture, a button and a tween together; the tween drives the glow's alpha and size, and
 * HighlightRest darkens the glow when the tween is not playing. The star and padlock shapes are
 * computed from formulas, painted once and shared.
 */
#include "content/scenes/MenuWidgets.h"

#include <cmath>

#include "content/assets/Textures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace content::menu {

namespace {
engine::RectTransform& rect(GameObject& g, const Place& p) {
    auto& r = g.addComponent<engine::RectTransform>();
    engine::RectTransform::place(r, p.anchor, p.offset, p.size);
    return r;
}

// Weighted brightness that decides a button's caption colour. The gold face gives about 0.79,
// above the 0.55 limit, so it gets ink; the go face gives about 0.48 and gets paper. Alpha plays
// no part.
float luminance(glm::vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

GameObject& canvasRoot(Scene& s, const char* name, int sortOrder) {
    GameObject& g = s.create(name);
    engine::RectTransform::stretch(g.addComponent<engine::RectTransform>());
    g.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return g;
}

GameObject& fill(Scene& s, const char* name, GameObject* parent, glm::vec4 color, bool blocksInput) {
    GameObject& g = s.create(name, parent);
    engine::RectTransform::stretch(g.addComponent<engine::RectTransform>());
    auto& img = g.addComponent<engine::UIImage>();
    img.color = color;
    img.raycastTarget = blocksInput;
    return g;
}

GameObject& panel(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 color, float radius) {
    GameObject& g = s.create(name, parent);
    rect(g, p);
    auto& img = g.addComponent<engine::UIImage>();
    img.color = color;
    img.cornerRadius = radius;
    return g;
}

GameObject& picture(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 color,
                    std::shared_ptr<engine::Texture> texture, float radius) {
    GameObject& g = panel(s, name, parent, p, color, radius);
    auto* img = g.getComponent<engine::UIImage>();
    img->texture = std::move(texture);
    img->raycastTarget = false;
    return g;
}

engine::UIText& label(Scene& s, const char* name, GameObject* parent, Place p, const std::string& text, float fontSize,
                      glm::vec4 color, bool bold) {
    GameObject& g = s.create(name, parent);
    rect(g, p);
    auto& t = g.addComponent<engine::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return t;
}

GameObject& button(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 face, const std::string& caption,
                   float fontSize, std::function<void()> onClick) {
    GameObject& g = panel(s, name, parent, p, face, 16.0f);
    g.addComponent<engine::UIButton>().onClick = std::move(onClick);
    // The caption box is 16 units narrower and 8 lower than the face, which leaves a margin of 8
    // at the sides and 4 above and below.
    if (!caption.empty())
        label(s, "Caption", &g, {{0.5f, 0.5f}, {0, 0}, p.size - glm::vec2(16, 8)}, caption, fontSize,
              luminance(face) > 0.55f ? palette::ink : palette::paper, true);
    return g;
}

GameObject& highlightedButton(Scene& s, const char* name, GameObject* parent, Place p, glm::vec4 face,
                              const std::string& caption, float fontSize, std::function<void()> onClick) {
    // The glow is an older sibling, so it draws behind the face and never covers the caption.
    GameObject& glow = picture(s, "Glow", parent, p, {1.0f, 0.85f, 0.2f, 0.0f}, nullptr, 22.0f);
    // Grows about the button's centre whatever the anchor: the pivot shift makes up for the growth.
    auto grow = [&glow, p](float by) {
        auto* r = glow.getComponent<engine::RectTransform>();
        r->size = p.size + glm::vec2(by);
        // With a top-left anchor (0, 0) and a growth of 16 the offset moves by (-8, -8), so the
        // glow sticks out 8 units on each side. A centred anchor needs no shift.
        r->offset = p.offset + glm::vec2(by) * (p.anchor - glm::vec2(0.5f));
    };
    grow(16.0f);
    GameObject& btn = button(s, name, parent, p, face, caption, fontSize, std::move(onClick));
    auto& tw = btn.addComponent<engine::TweenPlayer>();
    tw.duration = 0.6;
    // Alpha goes from 0.35 at e = 0 to 0.9 at e = 1, while the added size goes from 16 to 28. The
    // glow is held by reference, so it must live as long as the button's tween.
    tw.apply = [&glow, grow](GameObject&, float e) {
        glow.getComponent<engine::UIImage>()->color.a = 0.35f + 0.55f * e;
        grow(16.0f + 12.0f * e);
    };
    btn.addComponent<HighlightRest>().glow = &glow;
    return btn;
}

std::shared_ptr<engine::Texture> starTexture() {
    // Painted on the first call and kept in the static, so later calls share the same texture.
    static auto tex = paintMask("star", 64, [](float u, float v) {
        // Five points: inside when the radius is below the star's outline at this angle.
        float a = std::atan2(u, -v);
        float r = std::sqrt(u * u + v * v);
        // Position within one 72 degree sector, from 0 to 1. Taking the absolute angle mirrors the
        // shape left to right.
        float k = std::fmod(std::fabs(a), 2.0f * 3.14159265f / 5.0f) / (2.0f * 3.14159265f / 5.0f);
        // The outline reaches 0.95 at a point (k = 0 or 1) and falls to 0.42 in the notch halfway
        // between two points (k = 0.5).
        float outline = 0.42f + 0.53f * std::fabs(1.0f - 2.0f * k);
        return r < outline * 0.98f;
    });
    return tex;
}

std::shared_ptr<engine::Texture> padlockTexture() {
    static auto tex = paintMask("padlock", 64, [](float u, float v) {
        bool body = std::fabs(u) < 0.62f && v > -0.05f && v < 0.85f;
        // Moves the ring's centre to v = -0.05, the body's top edge, so that the half ring kept by
        // ry < 0 meets the body without a gap.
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
    // The new turn is multiplied on the left, so it goes about the parent's vertical axis even
    // when the object itself is tilted. At 12 degrees per second a full turn takes 30 seconds.
    t.localRotation = glm::angleAxis(glm::radians(degreesPerSecond * time().dt()), glm::vec3(0, 1, 0)) * t.localRotation;
}

void TransitionVeil::update() {
    auto frame = time().frameCount;
    if (frame != lastFrame_ + 1) shownFor_ = 0.0;  // shown again since it last ran
    lastFrame_ = frame;
    shownFor_ += time().unscaledDeltaTime;
    // Linear fade on unscaled time: with the default values the alpha is 0.225 after 0.125 s. Zero
    // seconds skips the division, and the veil hides on its first update.
    float a = seconds > 0 ? startAlpha * static_cast<float>(1.0 - shownFor_ / seconds) : 0.0f;
    if (auto* img = gameObject().getComponent<engine::UIImage>()) img->color.a = a > 0 ? a : 0;
    if (shownFor_ >= seconds) {
        // Cleared here too, because a veil shown again in time for the very next frame leaves no
        // gap in the frame count to detect.
        shownFor_ = 0.0;
        gameObject().setActive(false);
    }
}

void HighlightRest::lateUpdate() {
    auto* tw = gameObject().getComponent<engine::TweenPlayer>();
    // Only the alpha is cleared. The size stays where the pulse left it until the tween next
    // applies a value.
    if (glow && tw && !tw->isPlaying())
        if (auto* img = glow->getComponent<engine::UIImage>()) img->color.a = 0.0f;
}

void LiveLabel::update() {
    // Overwrites whatever else was written to the label; without a function the text is left
    // alone.
    if (auto* t = gameObject().getComponent<engine::UIText>(); t && text) t->text = text();
}

}  // namespace content::menu
