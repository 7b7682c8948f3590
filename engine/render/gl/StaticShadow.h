// The sun's shadow of the scenery that never moves, drawn once into a map wider than the view's
// and copied into each frame's map, which then draws only what moves. When the view nears the
// wide map's edge the next one is drawn beside it a strip per frame, never all in one frame.
#pragma once
#include <vector>

#include "engine/render/ShadowGrid.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

struct GpuMesh;

// A depth texture with a framebuffer to draw it. `compare` samples it as a shadow.
struct DepthMap {
    GLuint fbo = 0, tex = 0;
    int size = 0;
    bool ready = false;
    void make(int texels, bool compare);
    void release();
};

class StaticShadow {
public:
    struct Caster {
        const GpuMesh* mesh;  // in world space
        glm::vec3 mn, mx;
    };
    // Texels of room on each side of the view's window.
    static constexpr int kMargin = 256;
    static constexpr int kStrips = 4;

    ~StaticShadow() { release(); }
    // Forget what was drawn (new scenery, sun or quality): the next frame draws it again.
    void invalidate() { front_ = back_ = -1; }
    void release();
    // Makes the front map hold `window` of `grid` (drawing it all now only when it does not),
    // goes on with a map in the making and starts one when the window nears the edge. The
    // grid's depth range becomes the front map's. Returns false when there is no map to use.
    bool update(ShadowGrid& grid, const TexelRect& window, const std::vector<Caster>& casters, GLuint depthProg,
                GLint lightModel, int& drawCalls);
    // Copies the window into `target` (same size and format), which must then be drawn over.
    void copyInto(const DepthMap& target, const TexelRect& window) const;
    int bakes() const { return bakes_; }

private:
    struct Baked {
        DepthMap map;
        TexelRect rect;
        float depthMid = 0.0f;
        int stripsDone = 0;
    };
    void start(Baked& b, const ShadowGrid& grid, const TexelRect& window);
    void strip(Baked& b, const ShadowGrid& grid, const std::vector<Caster>& casters, GLuint prog, GLint lightModel,
               int& drawCalls);
    Baked maps_[2];
    int front_ = -1, back_ = -1;
    glm::mat4 view_{0.0f};
    int bakes_ = 0;
};

}  // namespace engine::gl
