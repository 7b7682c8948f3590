// Position, rotation and scale of an object relative to its parent.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

namespace detail {
void localWritten(Transform& t);
}

// A local value that tells its transform when it is written, so readers can skip whatever was
// not. Reads convert to the plain value; `get()` where a template wants the exact type.
template <class T>
class LocalValue {
public:
    LocalValue(Transform& t, const T& v) : value_(v), owner_(&t) {}
    LocalValue(const LocalValue&) = delete;

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    LocalValue& operator=(const T& v) {
        // Stored even when equal (a -0 stays -0); only a real change reaches the readers.
        bool same = v == value_;
        value_ = v;
        if (!same) detail::localWritten(*owner_);
        return *this;
    }
    LocalValue& operator=(const LocalValue& o) {
        if (this != &o) *this = o.value_;
        return *this;
    }
    LocalValue& operator+=(const T& d) { return *this = value_ + d; }
    LocalValue& operator-=(const T& d) { return *this = value_ - d; }
    template <class U>
    LocalValue& operator*=(const U& m) {
        return *this = T(value_ * m);
    }

private:
    T value_;
    Transform* owner_;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    LocalValue<glm::vec3> localPosition{*this, glm::vec3(0.0f)};
    LocalValue<glm::quat> localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    LocalValue<glm::vec3> localScale{*this, glm::vec3(1.0f)};

    GameObject& gameObject() const { return owner_; }

    glm::mat4 localMatrix() const;
    // Cached: rebuilt only when this object's local values, its parent, or any ancestor's pose
    // changed since the last read. The reference is invalidated by the next write to any of them.
    const glm::mat4& worldMatrix() const { return refresh().matrix; }
    // Changes whenever the world pose does (never 0): a reader that kept the last one it saw
    // knows the object has not moved without recomputing anything.
    std::uint64_t worldStamp() const { return refresh().stamp; }

    // While one is alive, no pose may be written: each transform is checked against the values
    // its cache was made from at most once, however many readers below it ask. A read of a deep
    // object then costs one comparison instead of one per ancestor.
    class ReadPass {
    public:
        ReadPass();
        ~ReadPass();
        ReadPass(const ReadPass&) = delete;
        ReadPass& operator=(const ReadPass&) = delete;
    };

    // A reader's list of the transforms it watches whose world pose may have changed since it
    // last took them: a local write or a new parent of the transform or of any ancestor puts it
    // there once. What is never written is never visited. A few exist at a time (physics, the
    // renderer); a watched transform stays watched for the life of the reader.
    class Changes {
    public:
        Changes();
        ~Changes();
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;
        void watch(Transform& t);
        // Every watched transform changed since the last call, each once, in the order first written.
        template <class F>
        void take(F&& f) {
            taken_.swap(list_);
            for (Transform* t : taken_)
                if (t) t->queued_ &= static_cast<std::uint8_t>(~bit());
            for (Transform* t : taken_)
                if (t) f(*t);
            taken_.clear();
        }
        bool empty() const { return list_.empty(); }

    private:
        friend class Transform;
        std::uint8_t bit() const { return static_cast<std::uint8_t>(1u << slot_); }
        std::vector<Transform*> list_, taken_;
        int slot_;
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
    // The cache keeps the values it was made from, and the parent's stamp carries any move down.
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
    friend void detail::localWritten(Transform& t);
    // Every parent link made or broken bumps one counter, so a cache can trust the parent it
    // saw last without visiting its object while no link anywhere changed.
    static void linksChanged();

public:
    // Bumped by every parent link made or broken anywhere: a reader of the hierarchy's shape
    // (the UI's draw order) that kept the last one it saw knows no link changed.
    static std::uint64_t linkGeneration();

private:
    const World& refresh() const;
    const Transform* parentTransform() const;
    // This transform and everything below it may have moved: queued for the readers watching.
    void subtreeMoved();
    void parentChanged();

    GameObject& owner_;
    mutable World world_;
    std::uint8_t watched_ = 0;  // the readers (one bit each) watching this transform
    std::uint8_t below_ = 0;    // ... this one or any below it: a write elsewhere skips the subtree
    std::uint8_t queued_ = 0;   // the readers whose list holds it now
};

// Step from `from` toward `to` by at most maxDelta, never overshooting.
glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta);

}  // namespace engine
