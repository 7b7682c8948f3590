// The 3D pass at a lower internal resolution: drawn off screen, then stretched over the window
// beneath the UI, which stays at the window's full resolution. The stretch also smooths edges
// and lays rain drops on the lens.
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
    struct Post {
        bool smooth = false;  // anti-aliased edges
        float rain = 0.0f;    // drops on the lens, 0..1
        float seconds = 0.0f;
        glm::vec4 tint{0.0f, 0.0f, 0.0f, 1.0f};  // shades over the window: rgb * a + rgb
    };
    // Binds the window's framebuffer again and draws the target over all of it.
    void present(glm::ivec2 window, const Post& post);
    bool ready() const { return static_cast<bool>(stretch_); }

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    GLuint postFbo_ = 0, postColor_ = 0;  // the smoothed picture, the 3D pass's size
    GLuint nearest_ = 0;                  // the post pass reads texels unfiltered
    GLint texel_ = -1, smooth_ = -1, rain_ = -1, tint_ = -1;
    Program stretch_, post_;
    glm::ivec2 size_{0};
};

}  // namespace engine::gl
