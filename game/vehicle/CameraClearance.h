// What the chase view may not look through: the solid scenery's boxes, and the see-only pieces
// (awnings, canopies) that stop no bus but would fill the screen.
#pragma once
#include <vector>

#include "game/shared/Common.h"

namespace game {

// Marks a piece of scenery that blocks the view without being solid: a box of `size` about
// `center`, in the object's own space.
class ViewBlocker : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

class CameraClearance {
public:
    struct Box {
        glm::vec3 centre{0.0f};
        glm::mat3 axes{1.0f};               // unit columns
        glm::vec3 half{0.0f};               // along each axis, in metres
        float reach = 0.0f;                 // the corner's distance from the centre
        const Component* source = nullptr;  // counts while enabled and live (a barrier opens)
    };

    // Scenery never moves, so its poses are taken once per change of the scene's components:
    // every non-trigger box collider without a rigid body (traffic and the buses have one), and
    // every view blocker.
    void gather(const engine::Scene& scene);
    bool gathered() const { return scene_ != nullptr; }
    const std::vector<Box>& boxes() const { return boxes_; }

    // The share of the way from `from` to `to` that a sphere of `radius` travels before it
    // touches a box (1: clear). A box that already holds `from` is passed through.
    float sweep(const glm::vec3& from, const glm::vec3& to, float radius);

    // The share at which a sphere swept along the segment first touches `box`, or a value
    // above 1 when it misses (also when `from` is inside).
    static float sweep(const Box& box, const glm::vec3& from, const glm::vec3& to, float radius);
    static Box boxOf(const engine::Transform& t, const glm::vec3& center, const glm::vec3& size);

private:
    std::vector<Box> boxes_;
    const engine::Scene* scene_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace game
