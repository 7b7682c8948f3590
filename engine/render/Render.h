// What the renderer draws: meshes, textures, materials, mesh renderers, cameras and the sun.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class UISystem;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Geometry in object space. Changing vertices or indices must bump `version` so the GPU copy refreshes.
struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::uint64_t id = nextId();
    std::uint32_t version = 1;
    void computeBounds();
    static std::uint64_t nextId();
};

// RGBA8 pixels made in code. Bump `version` after changing pixels.
struct Texture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool repeat = true;
    bool smooth = true;
    std::uint64_t id = Mesh::nextId();
    std::uint32_t version = 1;
    // Fills `rgba` on first need instead of at once: what a run never draws is never painted.
    std::function<void(Texture&)> paintLater;
    // Every reader of `rgba` calls this first.
    const Texture& painted() const {
        if (paintLater) {
            auto paint = std::move(const_cast<Texture*>(this)->paintLater);
            const_cast<Texture*>(this)->paintLater = nullptr;
            paint(*const_cast<Texture*>(this));
        }
        return *this;
    }
};

// Detail the mesh shader draws over a surface's colour from its world position (courses of
// brick, boards, asphalt grain and patches, kerb joints), so a surface needs no texture of its
// own and merged static batches stay one draw.
enum class Pattern : std::uint8_t { None, Brick, Render, Siding, Asphalt, Kerb, Slabs };
inline constexpr int kPatternCount = 7;

// For a material with `vertexPatterns`: a vertex's uv keeps its texel in the fractional part and
// carries the pattern and the direction (x, z) its joints run on up-facing faces in the whole part.
glm::vec2 patternedUv(glm::vec2 texel, Pattern pattern, glm::vec2 along);
// The inverse, for tests and tools; the mesh shader does the same.
Pattern patternOf(glm::vec2 uv);
glm::vec2 alongOf(glm::vec2 uv);

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    glm::vec3 emission{0.0f};
    // Extra glow scaled by the scene's `Environment::night`: lamp heads, lit windows, head and
    // tail lamps are dark by day and shine at dusk.
    glm::vec3 nightEmission{0.0f};
    // Surface response to the sun: 0 is a mirror-smooth gloss, 1 is chalk. `specular` is the
    // strength of the highlight (about 0.04 for most things, up to 1 for bare metal).
    float roughness = 0.7f;
    float specular = 0.2f;
    // How readily snow settles on the up-facing parts (0 for things kept clear, like a road).
    float snowCover = 1.0f;
    // Drawn as moving water: scrolling ripples and a view-dependent sky tint.
    bool water = false;
    bool unlit = false;
    Pattern pattern = Pattern::None;
    // Each vertex brings its own pattern in its uv (`patternedUv`): a palette shared by many
    // surfaces, where `pattern` is unused.
    bool vertexPatterns = false;
    // Thin things that may stand right by the lens (posts): closer to the eye than this many
    // metres they thin out, wholly gone nearer than 30 % of it. 0: always solid.
    float nearFade = 0.0f;
    // "_MainTex" is the only texture property this renderer has.
    void setTextureOffset(const std::string& property, glm::vec2 offset) {
        if (property == "_MainTex") mainTextureOffset = offset;
    }
    glm::vec2 getTextureOffset(const std::string& property) const {
        return property == "_MainTex" ? mainTextureOffset : glm::vec2(0.0f);
    }
    // The share of the scene's snow that shows on its up faces. None on water: however cold, it
    // must look like the hazard it is (the renderer draws ice at its banks instead).
    float settledSnow() const { return water ? 0.0f : snowCover; }
};

class MeshRenderer : public Component {
public:
    // A field that counts its real changes, so the renderer's gather need not visit a static
    // renderer every frame to find out whether it still draws the same thing. Reads convert to
    // the plain value; on the pointers `->`, `*` and `get()` reach the mesh or material.
    template <class T>
    class Watched {
    public:
        explicit Watched(T v = T()) : value_(std::move(v)) {}
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched& o) { return *this = o.value_; }
        Watched& operator=(T v) {
            if (!(v == value_)) {
                value_ = std::move(v);
                ++changes_;
            }
            return *this;
        }
        operator const T&() const { return value_; }
        const T& operator->() const requires(!std::is_same_v<T, bool>) { return value_; }
        auto& operator*() const requires(!std::is_same_v<T, bool>) { return *value_; }
        auto* get() const requires(!std::is_same_v<T, bool>) { return value_.get(); }
        explicit operator bool() const requires(!std::is_same_v<T, bool>) { return bool(value_); }
        friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }

    private:
        T value_;
    };
    // Shows or hides the renderer (the component's own `enabled`, written through).
    class Switch {
    public:
        explicit Switch(Component::Enabled& flag) : flag_(flag) {}
        Switch(const Switch&) = delete;
        Switch& operator=(const Switch& o) {
            if (this != &o) *this = bool(o);
            return *this;
        }
        Switch& operator=(bool on) {
            if (on != bool(flag_)) {
                flag_ = on;
                ++changes_;
            }
            return *this;
        }
        operator bool() const { return flag_; }

    private:
        Component::Enabled& flag_;
    };

    Watched<std::shared_ptr<Mesh>> mesh;
    Watched<std::shared_ptr<Material>> material;
    Switch enabled{Component::enabled};
    // Static geometry may be merged into batches by the renderer; it must not move, nor its mesh
    // change in place, afterwards.
    Watched<bool> isStatic{false};
    // A soft dark disc on the ground under the object (vehicles, figures).
    Watched<bool> blobShadow{false};
    float blobRadius = 1.0f;

    // Bumped by every real change of any renderer's `mesh`, `material`, `enabled`, `isStatic` or
    // `blobShadow`.
    static std::uint64_t changes() { return changes_; }

private:
    inline static std::uint64_t changes_ = 0;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 600.0f;
    // Of the live, enabled cameras the one with the highest depth is the view.
    float depth = 0.0f;
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
};

class DirectionalLight : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    // Light travels along the object's forward (+Z) axis.
};

// A lamp: lights the ground around it (a pool under a street lamp) and, on a wet road, shows as
// a mirrored highlight. The renderer lights the ones nearest the view, from medium quality up.
class PointLight : public Component {
public:
    glm::vec3 color{1.0f, 0.82f, 0.55f};
    float intensity = 1.0f;
    float range = 12.0f;  // metres to where the light has faded out
    // Scaled by the scene's `Environment::night`: street lamps are off by day.
    bool nightOnly = true;
};

// The rendered frame, RGB 8 bits per channel, rows from the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(Scene& scene, UISystem& ui) = 0;
    // Pixels of the last rendered frame; nullopt where nothing is drawn.
    virtual std::optional<PixelImage> capture() { return std::nullopt; }
    virtual glm::ivec2 drawableSize() const { return {1280, 720}; }
    // The last render() drew nothing because the picture would have been the one on screen:
    // there is nothing to present.
    virtual bool reusedFrame() const { return false; }
    virtual const char* name() const = 0;
};

// Draws nothing; still picks the active camera so game logic sees the same view switches.
class NullRenderer final : public RenderBackend {
public:
    void render(Scene& scene, UISystem& ui) override;
    const char* name() const override { return "null"; }
    Camera* lastCamera = nullptr;
    std::uint64_t frames = 0;
};

// Of the live enabled cameras, the one with the highest depth (the first one on ties).
Camera* activeCamera(Scene& scene);

}  // namespace engine
