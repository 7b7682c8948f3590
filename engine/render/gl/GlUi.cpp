/*
 * Turns the UI tree into one list of coloured, textured or glyph quads in drawable pixels and
 * draws it in few calls. cover looks for an opaque element that hides all before it in draw order;
 * its index suits prepare's from, which skips what lies below. prepare walks the draw order,
 * building vertices, commands and tints, and tells whether they match the previous build. submit
 * then uploads and draws those lists, so it must follow prepare. placement supplies the
 * canvas-to-pixel transform that images, text and the focus ring share.
 */
#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace engine::gl {

namespace {

// Pixel positions have y pointing down, so y is flipped on the way to clip space: in a 1920 by
// 1080 viewport, (0, 0) becomes (-1, 1) and (960, 540) becomes (0, 0).
const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aMode;
uniform vec2 uViewport;
out vec2 vUv;
// The same on every corner of a quad: read, not interpolated, per pixel, which a software
// rasteriser otherwise pays for at every pixel the UI covers.
flat out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out float vMode;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aLocal; vShape = aShape; vMode = aMode;
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Modes are 0 for plain colour, 1 for an image and 2 for a glyph, tested halfway between so float
// values are enough. aShape holds half width, half height, corner radius and radial share; a
// radius of 0 or a negative share turns that test off. vLocal is in pixels, so 0.5 - d fades a
// rounded edge over about one pixel.
const char* kFs = R"(
in vec2 vUv;
flat in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in float vMode;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
uniform vec4 uTint;  // the shades folded over this element: rgb * a + rgb
out vec4 fragColor;
void main() {
    if (vMode > 1.5) {
        fragColor = vec4(vColor.rgb * uTint.a + uTint.rgb, vColor.a * texture(uAtlas, vUv).r);
        return;
    }
    vec4 c = vColor;
    if (vMode > 0.5) c *= texture(uImage, vUv);
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vShape.w >= 0.0) {
        // Angle from straight up, growing clockwise on screen (y points down).
        float a = atan(vLocal.x, -vLocal.y);
        if (a < 0.0) a += 6.2831853;
        if (a > vShape.w * 6.2831853) discard;
    }
    if (c.a <= 0.0) discard;
    fragColor = vec4(c.rgb * uTint.a + uTint.rgb, c.a);
}
)";

// Multiplicative look of a button that is held or cannot be used.
glm::vec4 buttonTint(const UIButton* b, glm::vec4 c) {
    if (!b) return c;
    if (!b->interactable) {
        // The weights add up to 1, so white stays white before dimming: (1, 1, 1, 1) ends as (0.8,
        // 0.8, 0.8, 0.6).
        float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
        return {glm::mix(glm::vec3(c), glm::vec3(grey), 0.6f) * 0.8f, c.a * 0.6f};
    }
    if (b->pressed()) return {glm::vec3(c) * 0.75f, c.a};
    return c;
}

// For a pure turn about z this gives back the angle: w = z = 0.7071 leads to atan2(1, 0), a
// quarter turn.
float zAngle(const glm::quat& q) {
    // Rotation about the view axis only: UI elements turn in the screen plane.
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// Ancestors without a RectTransform are stepped over, so their own scale and rotation never reach
// the UI below them.
const RectTransform* parentRect(const GameObject& g) {
    for (const GameObject* p = g.parent(); p; p = p->parent())
        if (auto* r = p->getComponent<RectTransform>()) return r;
    return nullptr;
}

// Canvas-space transform of an element's subtree: scale and turn about its pivot, nested.
glm::mat3 localAffine(const RectTransform& r, float& uniformScale, bool& rotated) {
    const GameObject& g = r.gameObject();
    glm::mat3 parent(1.0f);
    // The recursion runs up to the outermost rect first. uniformScale is multiplied and rotated is
    // only ever set along the way, so the caller must start them at 1 and false.
    if (const RectTransform* pr = parentRect(g)) parent = localAffine(*pr, uniformScale, rotated);
    UIRectF rc = r.rect();
    // The pivot is a share of the rect: 0.5 on a rect from x = 100 with width 40 lies at 120.
    glm::vec2 pivot{rc.x + rc.w * r.pivot.x, rc.y + rc.h * r.pivot.y};
    glm::vec2 s{g.transform.localScale.get().x, g.transform.localScale.get().y};
    // A held button sinks a little, children and all.
    if (auto* b = g.getComponent<UIButton>(); b && b->interactable && b->pressed()) s *= 0.96f;
    float ang = zAngle(g.transform.localRotation);
    if (std::abs(ang) > 1e-4f) rotated = true;
    // One number has to stand for both axes, so it is their geometric mean: a scale of (2, 0.5)
    // counts as 1. Font size, corner radius and shape sizes depend on it.
    uniformScale *= std::sqrt(std::abs(s.x * s.y));
    float c = std::cos(ang), sn = std::sin(ang);
    glm::mat3 toPivot(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    glm::mat3 fromPivot(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    // Canvas y points down, so a positive angle turns clockwise on screen.
    glm::mat3 rot(c, sn, 0, -sn, c, 0, 0, 0, 1);
    glm::mat3 scale(s.x, 0, 0, 0, s.y, 0, 0, 0, 1);
    // Read from the right: move the pivot to the origin, scale, turn, move back, then apply the
    // parent. Swapping scale and turn would skew an element that has unequal scales.
    return parent * toPivot * rot * scale * fromPivot;
}

}  // namespace

UiPass::UiPass(std::unique_ptr<GlyphSource> glyphs)
    : program_("ui", kVs, kFs, {{"uImage", 0}, {"uAtlas", 1}}), atlas_(std::move(glyphs)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attributes are set, because glVertexAttribPointer
    // records the current array buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attr = [](GLuint loc, int n, std::size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(off));
    };
    // Locations and component counts must match the layout lines in kVs; a new field in Vtx needs
    // a change in both places and in the size check in prepare.
    attr(0, 2, offsetof(Vtx, pos));
    attr(1, 2, offsetof(Vtx, uv));
    attr(2, 4, offsetof(Vtx, color));
    attr(3, 2, offsetof(Vtx, local));
    attr(4, 4, offsetof(Vtx, shape));
    attr(5, 1, offsetof(Vtx, mode));
    glBindVertexArray(0);
    uViewport_ = program_.uniform("uViewport");
    uTint_ = program_.uniform("uTint");
}

UiPass::~UiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

UiPass::Affine UiPass::placement(const RectTransform& r, const UISystem& ui, float pixelRatio) const {
    Affine a;
    // Two steps are folded into k: canvas units to window units, then to drawable pixels. A UI
    // scale of 1.5 on a display with ratio 2 gives 3. The origin is multiplied by the ratio alone,
    // so it is taken in window units.
    float k = ui.scale() * pixelRatio;
    glm::vec2 o = ui.canvasOrigin() * pixelRatio;
    glm::mat3 toPixels(k, 0, 0, 0, k, 0, o.x, o.y, 1);
    float s = 1.0f;
    a.m = toPixels * localAffine(r, s, a.rotated);
    a.scale = k * s;
    return a;
}

// p0, p1 and centre are in canvas units, while the half size and radius in shape are already in
// pixels. The corners run p0, top right, p1, bottom left.
void UiPass::quad(const Affine& a, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
                  glm::vec2 centre, glm::vec4 shape, float mode, GLuint tex, bool snap) {
    glm::vec2 c[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
    glm::vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    glm::vec2 out[4];
    if (snap && !a.rotated) {
        // Glyph boxes land on whole pixels so each texel is one screen pixel: crisp text.
        glm::vec2 q0 = glm::round(a.apply(p0));
        // The size comes from the scale and not from two rounded corners, which could differ by a
        // pixel. text divided the glyph's size by the same scale, so this restores its bitmap
        // size.
        glm::vec2 size = (p1 - p0) * a.scale;
        out[0] = q0;
        out[1] = q0 + glm::vec2(size.x, 0);
        out[2] = q0 + size;
        out[3] = q0 + glm::vec2(0, size.y);
    } else {
        for (int i = 0; i < 4; ++i) out[i] = a.apply(c[i]);
    }
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    // Only images care which texture is on unit 0. Glyphs and plain quads join the current command
    // whatever its texture, so image A, a label and image A again make one draw call, unless the
    // tint changes between them.
    bool image = mode > 0.5f && mode < 1.5f;
    if (cmds_.empty() || (image && cmds_.back().tex != tex) || cmds_.back().tint != tint_)
        cmds_.push_back(
            {image ? tex : (cmds_.empty() ? 0 : cmds_.back().tex), static_cast<int>(verts_.size()), 0, tint_});
    // The local position leaves out the rotation, so rounded corners and radial fills are worked
    // out in the element's own frame and turn with it.
    for (int i : kOrder) verts_.push_back({out[i], uv[i], color, (c[i] - centre) * a.scale, shape, mode});
    cmds_.back().count += 6;
}

void UiPass::text(const RectTransform& r, const Affine& a, float alphaScale) {
    const UIText* t = r.gameObject().getComponent<UIText>();
    if (!t || !t->enabled || t->text.empty() || !atlas_.ready()) return;
    // Glyphs are rasterised at their final pixel size: font size 20 at scale 1.5 asks for 30.
    // Sizes outside 2 to 1000 draw no text.
    int px = static_cast<int>(std::lround(t->fontSize * a.scale));
    if (px < 2 || px > 1000) return;
    UIRectF rc = r.rect();
    glm::vec2 centre = rc.center();
    float boxW = rc.w * a.scale;

    // Laid out again only when the text, the box or the size changes: a long catalogue text
    // must not be measured every frame.
    Layout& lay = layouts_[t];
    // The stamp keeps this entry through the clean-up at the end of prepare.
    lay.usedAt = drawn_;
    if (lay.text != t->shown() || lay.boxW != boxW || lay.px != px || lay.bold != t->bold) {
        lay = {t->shown(), boxW, px, t->bold, drawn_, {}};
        lay.lines = breakLines(
            decodeUtf8(lay.text), boxW,
            [&](char32_t cp) {
                // A missing glyph measures 0 here and adds no advance in the drawing loop below,
                // so measured and drawn widths agree.
                const Glyph* g = atlas_.glyph(t->bold, px, cp);
                return g ? g->advance : 0;
            },
            [&](char32_t a, char32_t b) { return atlas_.kerning(t->bold, px, a, b); });
        ++layoutsMade_;
    }
    const std::vector<TextLine>& lines = lay.lines;

    FontMetrics fm = atlas_.metrics(t->bold, px);
    float blockH = float(fm.lineSkip) * lines.size();
    // Positions are in pixels from the rect's centre. Three lines with a skip of 20 start at -30,
    // -10 and 10.
    float y = -blockH * 0.5f;
    glm::vec4 color = t->color;
    color.a *= alphaScale;
    for (const TextLine& l : lines) {
        const std::vector<char32_t>& line = l.text;
        float w = float(l.width);
        // For a box of 200 and a line of 120, x starts at -100 for left, -20 for right and -60 for
        // centre.
        float x = t->align == UIText::Align::Left    ? -boxW * 0.5f
                  : t->align == UIText::Align::Right ? boxW * 0.5f - w
                                                     : -w * 0.5f;
        char32_t prev = 0;
        for (char32_t cp : line) {
            if (prev) x += atlas_.kerning(t->bold, px, prev, cp);
            prev = cp;
            const Glyph* g = atlas_.glyph(t->bold, px, cp);
            if (!g) continue;
            // A glyph without width, such as a space, makes no quad but still moves x on.
            if (g->width > 0) {
                // Layout is in pixels but quad expects canvas units, hence the division by the
                // scale.
                glm::vec2 q0 = centre + glm::vec2(x + g->offsetX, y + g->offsetY) / a.scale;
                glm::vec2 q1 = q0 + glm::vec2(g->width, g->height) / a.scale;
                quad(a, q0, q1, {g->u0, g->v0}, {g->u1, g->v1}, color, centre, glm::vec4(0, 0, 0, -1), 2.0f, 0, true);
            }
            x += g->advance;
        }
        y += fm.lineSkip;
    }
}

// The focus ring, unlike any button look: a white rim and a dark gap round the button's face.
void UiPass::ring(const UIButton& b, const UISystem& ui, float pixelRatio) {
    auto* r = b.gameObject().getComponent<RectTransform>();
    if (!r) return;
    auto* img = b.gameObject().getComponent<UIImage>();
    Affine a = placement(*r, ui, pixelRatio);
    UIRectF rc = r->rect();
    float corner = img ? img->cornerRadius : 0.0f;
    // The wide white quad goes first and the narrow dark one over it, leaving white from 3 to 8
    // canvas units outside the rect. The button's own image then covers the middle.
    for (auto [rim, colour] : {std::pair{8.0f, glm::vec4(1.0f)}, {3.0f, glm::vec4(0.04f, 0.05f, 0.09f, 1)}}) {
        glm::vec2 half{(rc.w * 0.5f + rim) * a.scale, (rc.h * 0.5f + rim) * a.scale};
        // Adding the rim to the corner keeps the curves concentric: a corner of 12 gets radii of
        // 20 and 15 before scaling. The cap keeps the radius within half the quad.
        float radius = std::min({(corner + rim) * a.scale, half.x, half.y});
        quad(a, {rc.x - rim, rc.y - rim}, {rc.x + rc.w + rim, rc.y + rc.h + rim}, {0, 0}, {1, 1}, colour, rc.center(),
             {half, radius, -1.0f}, 0.0f, 0, false);
    }
}

std::optional<glm::vec4> UiPass::windowFill(const RectTransform& r, const UISystem& ui, glm::ivec2 drawable,
                                            float pixelRatio) const {
    const GameObject& g = r.gameObject();
    auto* img = g.getComponent<UIImage>();
    // A texture may hold see-through pixels and rounded corners leave gaps, so neither counts as
    // an even fill of the window.
    if (!img || !img->enabled || img->texture || img->cornerRadius > 0.0f) return std::nullopt;
    if (img->fill == UIImage::Fill::Radial360 && img->fillAmount < 1.0f) return std::nullopt;
    Affine a = placement(r, ui, pixelRatio);
    // The test below uses two opposite corners, which bound the element only while it is not
    // turned.
    if (a.rotated) return std::nullopt;
    UIRectF rc = r.rect();
    glm::vec2 p0 = a.apply({rc.x, rc.y}), p1 = a.apply({rc.x + rc.w, rc.y + rc.h});
    // Min and max allow for a negative scale, which swaps the corners. The button tint is included
    // so the answer is the colour prepare would otherwise draw.
    if (glm::min(p0, p1).x <= 0.0f && glm::min(p0, p1).y <= 0.0f && glm::max(p0, p1).x >= float(drawable.x) &&
        glm::max(p0, p1).y >= float(drawable.y))
        return buttonTint(g.getComponent<UIButton>(), img->color);
    return std::nullopt;
}

UiPass::Cover UiPass::cover(const UISystem& ui, glm::ivec2 drawable) const {
    glm::ivec2 win = ui.viewport();
    float pixelRatio = win.x > 0 ? float(drawable.x) / float(win.x) : 1.0f;
    const std::vector<RectTransform*>& order = ui.drawOrder();
    // Going from the top down finds the highest opaque fill first, so the least is left to draw
    // above it.
    for (int i = int(order.size()) - 1; i >= 0; --i) {
        // Blending an alpha of exactly 1 writes the fill's own colour: the world behind is lost.
        if (auto c = windowFill(*order[std::size_t(i)], ui, drawable, pixelRatio); c && c->a >= 1.0f)
            return {i, glm::vec3(*c)};
    }
    return {};
}

// A shade over the window blends every pixel once more at full size, which on a software
// renderer costs about as much as the rest of the UI together. Blending is linear, so a shade
// of alpha a and colour s turns whatever lies under it into x * (1 - a) + s * a: the world gets
// that as it is stretched over the window, each element under the shade as it is drawn.
void UiPass::foldShades(const UISystem& ui, glm::ivec2 drawable, float pixelRatio, int from) {
    const std::vector<RectTransform*>& order = ui.drawOrder();
    std::vector<glm::vec4> own;  // each shade alone
    for (int i = std::max(from + 1, 0); i < int(order.size()); ++i)
        if (auto c = windowFill(*order[std::size_t(i)], ui, drawable, pixelRatio); c && c->a > 0.0f && c->a < 1.0f) {
            // Indices are stored in rising order; prepare relies on this to step through them with
            // a single counter.
            shades_.push_back(i);
            // Stored as what is added and what the colour below is multiplied by: black at alpha
            // 0.6 becomes (0, 0, 0, 0.4).
            own.push_back(glm::vec4(glm::vec3(*c) * c->a, 1.0f - c->a));
        }
    // tints_[k]: the k-th shade from the bottom and every one above it, the lowest applied first.
    tints_.assign(own.size() + 1, glm::vec4(0, 0, 0, 1));
    // Built from the top down, as each entry needs the one above. A white shade of alpha 0.5 over
    // a black one of 0.5 gives tints_[1] = (0.5, 0.5, 0.5, 0.5) and tints_[0] = (0.5, 0.5, 0.5,
    // 0.25); the last entry changes nothing.
    for (std::size_t k = own.size(); k-- > 0;) {
        const glm::vec4& up = tints_[k + 1];
        tints_[k] = glm::vec4(glm::vec3(up) + up.a * glm::vec3(own[k]), up.a * own[k].a);
    }
}

bool UiPass::prepare(const UISystem& ui, glm::ivec2 drawable, GpuCache& cache, std::uint64_t frame, int from,
                     bool foldShades) {
    // The swaps keep the previous build for the comparison at the end and reuse the older lists'
    // memory. A second call before drawing would therefore compare against the first.
    verts_.swap(lastVerts_);
    cmds_.swap(lastCmds_);
    texKeys_.swap(lastTexKeys_);
    tints_.swap(lastTints_);
    verts_.clear();
    cmds_.clear();
    texKeys_.clear();
    shades_.clear();
    // There is at least this one neutral tint, so the index in a command is valid even when no
    // shade is folded.
    tints_.assign(1, glm::vec4(0, 0, 0, 1));
    tint_ = 0;
    if (!program_) return true;
    atlas_.beginFrame();
    ++drawn_;
    glm::ivec2 win = ui.viewport();
    float pixelRatio = win.x > 0 ? float(drawable.x) / float(win.x) : 1.0f;
    // The parameter hides the method of the same name, hence this->.
    if (foldShades) this->foldShades(ui, drawable, pixelRatio, from);

    const UIButton* ringed = ui.focused();
    // A button over another one (a lock over its level card) is ringed behind the button it
    // covers, so that one's face and words stay above the ring's dark gap.
    const GameObject* ringBehind = ringed ? &ringed->gameObject() : nullptr;
    // Climbs all the way up and ends at the outermost button among the ancestors, or at the
    // focused button itself.
    for (const GameObject* p = ringBehind ? ringBehind->parent() : nullptr; p; p = p->parent())
        if (p->getComponent<UIButton>()) ringBehind = p;
    const std::vector<RectTransform*>& order = ui.drawOrder();
    // The element at from is still visited, since its label or the ring may need drawing even
    // though its fill does not.
    for (std::size_t i = std::size_t(std::max(from, 0)); i < order.size(); ++i) {
        RectTransform* r = order[i];
        GameObject& g = r->gameObject();
        auto* img = g.getComponent<UIImage>();
        auto* txt = g.getComponent<UIText>();
        if (int(i) == from) img = nullptr;  // painted by the clear
        // Past a folded shade: what follows is drawn over it, tinted only by those still above.
        if (std::size_t(tint_) < shades_.size() && shades_[std::size_t(tint_)] == int(i)) {
            // tint_ counts the shades passed and indexes tints_ too. With shades at 4 and 9,
            // elements before 4 use tints_[0], 4 to 8 use tints_[1], and from 9 on the neutral
            // tints_[2]. A shade's own label thus escapes its shade.
            ++tint_;
            img = nullptr;
        }
        // This comes before the skip below, so a button with neither image nor text still gets its
        // ring.
        if (&g == ringBehind) ring(*ringed, ui, pixelRatio);
        if (!(img && img->enabled) && !(txt && txt->enabled)) continue;
        auto* btn = g.getComponent<UIButton>();
        Affine a = placement(*r, ui, pixelRatio);
        if (img && img->enabled) {
            glm::vec4 c = buttonTint(btn, img->color);
            bool radial = img->fill == UIImage::Fill::Radial360;
            if (c.a > 0.0f && !(radial && img->fillAmount <= 0.0f)) {
                UIRectF rc = r->rect();
                glm::vec2 half{rc.w * 0.5f * a.scale, rc.h * 0.5f * a.scale};
                float radius = std::min({img->cornerRadius * a.scale, half.x, half.y});
                // A full radial fill is passed as -1, which spares the shader the angle test.
                float fill = radial && img->fillAmount < 1.0f ? img->fillAmount : -1.0f;
                GLuint tex = img->texture ? cache.texture(*img->texture, frame) : 0;
                // The version goes in as well, so a texture changed under the same id makes the
                // frame count as different.
                if (tex) texKeys_.insert(texKeys_.end(), {img->texture->id, img->texture->version});
                quad(a, {rc.x, rc.y}, {rc.x + rc.w, rc.y + rc.h}, {0, 0}, {1, 1}, c, rc.center(),
                     {half, std::max(radius, 0.0f), fill}, tex ? 1.0f : 0.0f, tex, false);
            }
        }
        if (txt && txt->enabled) text(*r, a, btn && !btn->interactable ? 0.6f : 1.0f);
    }
    // Labels that text did not lay out or reuse in this build lose their entry, so the map, keyed
    // by component pointer, does not grow with labels that are gone.
    std::erase_if(layouts_, [this](const auto& kv) { return kv.second.usedAt != drawn_; });
    // Padding bytes could hold anything and make equal frames look different under memcmp; the
    // sizes prove there are none: 2 + 2 + 4 + 2 + 4 + 1 floats.
    static_assert(sizeof(Vtx) == 15 * sizeof(float) && sizeof(Cmd) == 4 * sizeof(int), "compared bytewise");
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    // Tints are compared too, because a shade that fades changes neither vertices nor commands.
    return same(verts_, lastVerts_) && same(cmds_, lastCmds_) && same(texKeys_, lastTexKeys_) &&
           same(tints_, lastTints_);
}

int UiPass::submit(glm::ivec2 drawable, GpuCache& cache, int& drawCalls) {
    if (!program_ || verts_.empty()) return 0;

    // Order alone decides what is on top, so depth is off; culling is off because a mirrored
    // element has reversed winding. These states are not restored, so a later 3D pass must set its
    // own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of 1 so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(uViewport_, float(drawable.x), float(drawable.y));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vtx)), verts_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // No command has tint -1, so the first one uploads its tint; later ones do so only on a
    // change.
    int tint = -1;
    for (const Cmd& c : cmds_) {
        if (c.tint != tint) {
            tint = c.tint;
            const glm::vec4& t = tints_[std::size_t(tint)];
            glUniform4f(uTint_, t.r, t.g, t.b, t.a);
        }
        // Plain and glyph quads do not sample unit 0, so the white texture only keeps something
        // valid bound there.
        glBindTexture(GL_TEXTURE_2D, c.tex ? c.tex : cache.white());
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
        ++drawCalls;
    }
    glBindVertexArray(0);
    return static_cast<int>(verts_.size() / 6);
}

}  // namespace engine::gl
