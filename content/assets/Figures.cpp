#include "content/assets/Figures.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/assets/Meshes.h"
#include "engine/anim/Animation.h"
#include "engine/render/Render.h"
#include "game/passengers/Walker.h"
#include "game/passengers/openDoor.h"

namespace content {

using engine::GameObject;

namespace {

constexpr double kStride = 0.9;  // seconds per walk cycle: two steps
constexpr float kLegSwing = 28.0f;
constexpr float kArmSwing = 22.0f;
constexpr float kBob = 0.03f;

GameObject& part(engine::Scene& s, const char* name, GameObject* parent, glm::vec3 at,
                 std::shared_ptr<engine::Mesh> mesh, glm::vec4 color) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = material(color);
    return g;
}

GameObject& pivot(engine::Scene& s, const char* name, GameObject* parent, glm::vec3 at) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    return g;
}

glm::quat pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

}  // namespace

PassengerFigure makePassenger(engine::Scene& s, const std::string& name, GameObject* parent,
                              const PassengerLook& look) {
    PassengerFigure f;
    f.root = &s.create(name, parent);
    f.body = &pivot(s, "Body", f.root, {0, 0, 0});
    part(s, "Torso", f.body, {0, 1.18f, 0}, box({0.46f, 0.62f, 0.26f}), look.shirt);
    part(s, "Head", f.body, {0, 1.62f, 0}, sphere(0.14f), look.skin);

    f.shoulderL = &pivot(s, "ShoulderL", f.body, {-0.30f, 1.44f, 0});
    f.shoulderR = &pivot(s, "ShoulderR", f.body, {0.30f, 1.44f, 0});
    part(s, "ArmL", f.shoulderL, {0, -0.29f, 0}, box({0.12f, 0.58f, 0.14f}), look.shirt);
    part(s, "ArmR", f.shoulderR, {0, -0.29f, 0}, box({0.12f, 0.58f, 0.14f}), look.shirt);

    f.hipL = &pivot(s, "HipL", f.body, {-0.12f, 0.88f, 0});
    f.hipR = &pivot(s, "HipR", f.body, {0.12f, 0.88f, 0});
    part(s, "LegL", f.hipL, {0, -0.44f, 0}, box({0.17f, 0.88f, 0.20f}), look.trousers);
    part(s, "LegR", f.hipR, {0, -0.44f, 0}, box({0.17f, 0.88f, 0.20f}), look.trousers);

    if (auto* r = f.body->getComponentInChildren<engine::MeshRenderer>()) {
        r->blobShadow = true;
        r->blobRadius = 0.45f;
    }

    engine::AnimationClip walk;
    walk.length = kStride;
    walk.loop = true;
    // Pivots are owned by the same scene as the Animator, so they outlive every sample.
    walk.sample = [f](GameObject&, double t) {
        float phase = static_cast<float>(2.0 * 3.14159265358979 * t / kStride);
        float swing = std::sin(phase);
        f.hipL->transform.localRotation = pitch(kLegSwing * swing);
        f.hipR->transform.localRotation = pitch(-kLegSwing * swing);
        f.shoulderL->transform.localRotation = pitch(-kArmSwing * swing);
        f.shoulderR->transform.localRotation = pitch(kArmSwing * swing);
        // Highest as the legs pass each other, twice a cycle.
        f.body->transform.localPosition.y = kBob * 0.5f * (1.0f + std::cos(2.0f * phase));
    };
    f.root->addComponent<engine::Animator>().clips[game::Walker::walkClip] = std::move(walk);
    return f;
}

void addDoorClip(GameObject& bus, int busIndex, const std::vector<GameObject*>& doors, float openDegrees,
                 double seconds) {
    std::string name = game::openDoor::doorClip(busIndex);
    if (name.empty()) return;
    auto* anim = bus.getComponent<engine::Animator>();
    if (!anim) anim = &bus.addComponent<engine::Animator>();

    struct Leaf {
        GameObject* door;
        glm::quat closed;
    };
    std::vector<Leaf> leaves;
    for (GameObject* d : doors)
        if (d) leaves.push_back({d, d->transform.localRotation});

    engine::AnimationClip clip;
    clip.length = seconds;
    clip.loop = false;
    clip.sample = [leaves, openDegrees, seconds](GameObject&, double t) {
        float k = seconds > 0 ? static_cast<float>(t / seconds) : 1.0f;
        float eased = engine::ease(engine::TweenPlayer::Ease::SineInOut, k);
        glm::quat turn = glm::angleAxis(glm::radians(openDegrees * eased), glm::vec3(0, 1, 0));
        for (const Leaf& l : leaves) l.door->transform.localRotation = l.closed * turn;
    };
    anim->clips[name] = std::move(clip);
}

void addDoorClips(GameObject& bus, const std::vector<GameObject*>& doors, float openDegrees, double seconds) {
    for (int i = 0; i < game::keys::kBusCount; ++i) addDoorClip(bus, i, doors, openDegrees, seconds);
}

}  // namespace content
