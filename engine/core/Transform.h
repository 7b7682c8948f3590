// Position, rotation and scale of an object relative to its parent.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    // Cached: rebuilt only when this object's local values, its parent, or any ancestor's pose
    // changed since the last read. The reference is invalidated by the next write to any of them.
    const glm::mat4& worldMatrix() const { return refresh().matrix; }
    // Changes whenever the world pose does (never 0): a reader that kept the last one it saw
    // knows the object has not moved without recomputing anything.
    std::uint64_t worldStamp() const { return refresh().stamp; }

    // While one is alive, no pose may be written: each transform is checked against the values
    // its cache was made from at most once, however many readers below it ask. A read of a deep
    // object then costs one comparison instead of one per ancestor, which is what keeps thousands
    // of never-moving colliders and renderers cheap to look at every step and every frame.
    class ReadPass {
    public:
        ReadPass();
        ~ReadPass();
        ReadPass(const ReadPass&) = delete;
        ReadPass& operator=(const ReadPass&) = delete;
    };

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    // Degrees, yaw-pitch-roll as glm::eulerAngles gives them (x pitch, y yaw, z roll).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    // Right-handed axes, +Y up, +Z forward: the object's own right is local -X (and +X its left),
    // exactly as physics and the renderer see it.
    glm::vec3 forward() const;  // +Z in local space
    glm::vec3 right() const;    // -X
    glm::vec3 up() const;       // +Y

    // Turns +Z toward the point, keeping world up; a point straight above or below is ignored.
    void lookAt(const glm::vec3& worldPoint);
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

private:
    // The local values are public fields, so a write cannot mark the cache dirty; instead the
    // cache keeps the values it was made from, and the parent's stamp carries any move down.
    struct World {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fromScale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never made
        std::uint64_t pass = 0;   // the read pass in which it was last checked
        std::uint64_t links = 0;  // the parent links' generation `parent` was found in
    };
    friend class GameObject;
    // Every parent link made or broken bumps one counter, so a cache can trust the parent it
    // saw last without visiting its object while no link anywhere changed.
    static void linksChanged();
    const World& refresh() const;
    const Transform* parentTransform() const;

    GameObject& owner_;
    mutable World world_;
};

// Step from `from` toward `to` by at most maxDelta, never overshooting.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta);

}  // namespace engine
