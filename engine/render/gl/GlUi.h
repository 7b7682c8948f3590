// Draws the UI in hierarchy order on the reference canvas, scaled to the window.
#pragma once
#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class UISystem;
class UIButton;
class RectTransform;
class UIText;
}  // namespace engine

namespace engine::gl {

class UiPass {
public:
    explicit UiPass(std::unique_ptr<GlyphSource> glyphs);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Lays the frame's quads out; true when they are exactly the last frame's (same quads,
    // same textures at the same versions), so the picture on screen is still right.
    // Elements before `from` in draw order are left out, and the image of the one at `from`
    // (a cover the caller paints by a clear). With `foldShades`, see-through fills over the
    // whole window (a dialog's shade, the loading screen) are not drawn: the caller tints the
    // world by `worldTint()` instead, and what lies under a shade is tinted as it is drawn.
    bool prepare(const UISystem& ui, glm::ivec2 drawable, GpuCache& cache, std::uint64_t frame, int from = -1,
                 bool foldShades = false);
    // Draws what prepare() laid out and returns the number of quads. Leaves blending on and
    // depth testing off.
    int submit(glm::ivec2 drawable, GpuCache& cache, int& drawCalls);
    // The top-most visible, fully opaque, square-cornered and unrotated colour fill over every
    // pixel of the window: nothing drawn before it can show, and it looks the same as a clear
    // to its colour. `index` is its place in draw order, -1 when nothing covers the window.
    struct Cover {
        int index = -1;
        glm::vec3 color{0.0f};
    };
    Cover cover(const UISystem& ui, glm::ivec2 drawable) const;
    // What the folded shades make of the world under them: rgb * a + rgb added (identity: none).
    glm::vec4 worldTint() const { return tints_.front(); }
    // Labels broken into lines so far: a label is laid out again only when it changes.
    std::uint64_t layoutsMade() const { return layoutsMade_; }

private:
    struct Vtx {
        glm::vec2 pos, uv;
        glm::vec4 color;
        glm::vec2 local;  // pixels from the rectangle's centre, before rotation
        glm::vec4 shape;  // half width, half height, corner radius (pixels), fill (-1 = none)
        float mode;       // 0 colour, 1 image texture, 2 glyph
    };
    struct Cmd {
        GLuint tex;
        int first, count;
        int tint;  // index into tints_
    };
    // Element placement: canvas point (unscaled layout) -> drawable pixel.
    struct Affine {
        glm::mat3 m{1.0f};
        float scale = 1.0f;  // uniform part, for pixel sizes
        bool rotated = false;
        glm::vec2 apply(glm::vec2 p) const { return glm::vec2(m * glm::vec3(p, 1.0f)); }
    };
    Affine placement(const RectTransform& r, const UISystem& ui, float pixelRatio) const;
    // A plain, square-cornered, unrotated colour fill over every pixel of the window: its colour.
    std::optional<glm::vec4> windowFill(const RectTransform& r, const UISystem& ui, glm::ivec2 drawable,
                                        float pixelRatio) const;
    void foldShades(const UISystem& ui, glm::ivec2 drawable, float pixelRatio, int from);
    void quad(const Affine& a, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
              glm::vec2 centre, glm::vec4 shape, float mode, GLuint tex, bool snap);
    void text(const RectTransform& r, const Affine& a, float alphaScale);
    void ring(const UIButton& b, const UISystem& ui, float pixelRatio);

    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLint uViewport_ = -1;
    std::vector<Vtx> verts_, lastVerts_;
    std::vector<Cmd> cmds_, lastCmds_;
    // Folded shades: their places in draw order, and for each count of them below an element the
    // tint of the ones above it (the first: all of them, what the world gets; the last: none).
    std::vector<int> shades_;
    std::vector<glm::vec4> tints_{glm::vec4(0, 0, 0, 1)}, lastTints_;
    int tint_ = 0;  // the group the element being laid out is in
    GLint uTint_ = -1;
    std::vector<std::uint64_t> texKeys_, lastTexKeys_;  // (id, version) of each image drawn
    GlyphAtlas atlas_;
    struct Layout {
        std::string text;
        float boxW = 0;
        int px = 0;
        bool bold = false;
        std::uint64_t usedAt = 0;
        std::vector<TextLine> lines;
    };
    std::unordered_map<const UIText*, Layout> layouts_;  // entries of labels not drawn are dropped
    std::uint64_t drawn_ = 0, layoutsMade_ = 0;
};

}  // namespace engine::gl
