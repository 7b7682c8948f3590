// The 3D pass at a lower internal resolution: drawn off screen, then stretched over the window
// beneath the UI, which stays at the window's full resolution.
#pragma once
#include <glm/glm.hpp>

#include "engine/render/gl/GlCommon.h"

namespace engine::gl {

class ScaledTarget {
public:
    ScaledTarget();
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds the off-screen target for `window` pixels at `scale` and returns its size.
    glm::ivec2 begin(glm::ivec2 window, float scale);
    // Binds the window's framebuffer again and draws the target over all of it.
    void present(glm::ivec2 window);
    bool ready() const { return static_cast<bool>(program_); }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    Program program_;
    glm::ivec2 size_{0};
};

}  // namespace engine::gl
