// The OpenGL renderer: sky, lit and fogged meshes with blob shadows, then the UI on top.
// Needs a current GL 3.3 core (or GLES 3.0) context for its whole life.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GlyphSource.h"
#include "engine/render/Render.h"
#include "engine/render/RenderQuality.h"

#include <cstdint>

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int staticBatches = 0;
    int renderersVisited = 0;  // walked by the gather: the dynamic ones and static ones with a blob
    int uiQuads = 0;
    std::uint64_t textLayouts = 0;  // labels broken into lines since the start
};

class GlRenderer final : public RenderBackend {
public:
    // `drawable` reports the framebuffer size in pixels each frame; `glyphs` rasterises the
    // UI's text (none: no text is drawn).
    GlRenderer(std::function<glm::ivec2()> drawable, std::unique_ptr<GlyphSource> glyphs);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(Scene& scene, UISystem& ui) override;
    // Reads back the frame just rendered; call before the buffers are swapped.
    std::optional<PixelImage> capture() override;
    glm::ivec2 drawableSize() const override { return drawable_(); }
    const char* name() const override { return "gl"; }
    bool reusedFrame() const override { return reused_; }
    // With `on`, a frame whose picture would be exactly the last one is not drawn (a window
    // keeps showing it); off for stills, which read the frame back.
    void setReuseFrames(bool on) { reuseFrames_ = on; }
    // The picture on screen is lost (an expose, a resize): draw the next frame in full.
    void invalidate() { invalid_ = true; }

    // The 3D pass's share of the window's size per axis (0.25..1); the UI stays full size.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Picks what the 3D pass draws (shadows, per-pixel light, reflections); a resolved quality.
    void setQuality(Quality resolved);
    const RenderFeatures& features() const;

    const RenderStats& stats() const { return stats_; }
    // "renderer, version" of the current context, for logs and benchmark reports.
    static std::string contextDescription();
    Camera* lastCamera() const { return lastCamera_; }

private:
    void drawWorld(Scene& scene, Camera& cam, glm::ivec2 size);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<glm::ivec2()> drawable_;
    RenderStats stats_;
    Camera* lastCamera_ = nullptr;
    bool rendered_ = false;
    bool reused_ = false, reuseFrames_ = false, invalid_ = true;
    float renderScale_ = 1.0f;
};

}  // namespace engine::gl
