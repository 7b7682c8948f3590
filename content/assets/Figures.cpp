/*
 * Builds jointed figures from boxes and spheres and supplies the clips that move them, along with
 * the clips that swing bus doors open. The figure's joints are empty pivot objects whose pointers
 * travel in PassengerFigure; the walk and idle clips copy that struct and both write their result
 * through pose(). A clip is a function of time, and the walk alone keeps a history between
 * samples, because it judges from the root's movement how far to blend between standing and
 * striding. Figures must therefore be built before their clips, and doors must be shut when theirs
 * are made.
 */
#include "content/assets/Figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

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
// Degrees to either side of hanging straight, so a leg sweeps 56 in all.
constexpr float kLegSwing = 28.0f;
constexpr float kArmSwing = 22.0f;
constexpr float kBob = 0.03f;
constexpr double kEaseSeconds = 0.25;  // from standing to a full stride, and back
constexpr double kSwaySeconds = 4.0;   // one shift of weight onto each foot and back
constexpr float kTwoPi = 6.28318530718f;

GameObject& part(engine::Scene& s, const char* name, GameObject* parent, glm::vec3 at,
                 std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    auto& r = g.addComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
    return g;
}

// An empty object at a joint: parts hung below it swing about that joint instead of their own
// centres.
GameObject& pivot(engine::Scene& s, const char* name, GameObject* parent, glm::vec3 at) {
    GameObject& g = s.create(name, parent);
    g.transform.localPosition = at;
    return g;
}

// For a limb hanging down, a positive pitch swings it back, toward -Z, and a positive roll moves
// it toward +X.
glm::quat pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// `stride` 0 stands, 1 walks; `phase` is the walk's, `idle` the standing sway's clock in seconds.
void pose(const PassengerFigure& f, float stride, float phase, double idle) {
    // The two weights add up to 1, so a stride of 0.5 mixes half the swing with half the standing
    // pose. At phase pi/2 and full stride the left leg is 28 degrees back and the left arm 22
    // degrees forward.
    float swing = std::sin(phase) * stride, still = 1.0f - stride;
    float sway = static_cast<float>(std::sin(kTwoPi * idle / kSwaySeconds));
    // The roll cancels the sideways drift of the body set below: 2 degrees over a 0.88 leg moves
    // the foot about 0.03 back, so the feet stay roughly planted while the hips shift.
    f.hipL->transform.localRotation = pitch(kLegSwing * swing) * roll(-2.0f * still * sway);
    f.hipR->transform.localRotation = pitch(-kLegSwing * swing) * roll(-2.0f * still * sway);
    f.shoulderL->transform.localRotation = pitch(-kArmSwing * swing) * roll(-6.0f * still);
    f.shoulderR->transform.localRotation = pitch(kArmSwing * swing) * roll(6.0f * still);
    // Highest as the legs pass each other, twice a cycle; standing, the hips drift over each foot.
    glm::vec3 at = f.body->transform.localPosition;
    // At full stride this gives 0.03 at phase 0 and 0 at pi/2, where the legs are furthest apart.
    at.y = kBob * 0.5f * (1.0f + std::cos(2.0f * phase)) * stride;
    at.x = 0.03f * sway * still;
    f.body->transform.localPosition = at;
}

template <std::size_t N>
const glm::vec4& pick(const glm::vec4 (&list)[N], unsigned h) {
    // h is unsigned, so the remainder is a valid index for every value.
    return list[h % N];
}

}  // namespace

PassengerLook passengerLook(unsigned number) {
    static const glm::vec4 shirts[] = {{0.20f, 0.45f, 0.80f, 1}, {0.80f, 0.22f, 0.20f, 1}, {0.25f, 0.60f, 0.35f, 1},
                                       {0.92f, 0.75f, 0.20f, 1}, {0.55f, 0.30f, 0.62f, 1}, {0.90f, 0.90f, 0.88f, 1},
                                       {0.95f, 0.50f, 0.20f, 1}, {0.30f, 0.70f, 0.75f, 1}};
    static const glm::vec4 trousers[] = {{0.15f, 0.15f, 0.20f, 1},
                                         {0.20f, 0.28f, 0.50f, 1},
                                         {0.40f, 0.33f, 0.25f, 1},
                                         {0.30f, 0.30f, 0.32f, 1},
                                         {0.55f, 0.50f, 0.40f, 1}};
    static const glm::vec4 skins[] = {
        {0.94f, 0.78f, 0.65f, 1}, {0.85f, 0.64f, 0.48f, 1}, {0.62f, 0.43f, 0.30f, 1}, {0.40f, 0.27f, 0.18f, 1}};
    static const glm::vec4 hairs[] = {
        {0.10f, 0.08f, 0.06f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.80f, 0.65f, 0.35f, 1}, {0.65f, 0.65f, 0.66f, 1}};
    static const float heights[] = {1.0f, 0.93f, 1.06f, 0.97f, 1.03f};
    static const float girths[] = {1.0f, 0.90f, 1.15f, 1.05f};
    // The multiplication wraps, which is well defined for unsigned. Each trait then reads the hash
    // from a different bit upward, so traits don't change in step: number 0 takes entry 0 of every
    // list, number 1 takes shirt 6 and trousers 4.
    unsigned h = number * 2654435761u;
    PassengerLook l;
    l.shirt = pick(shirts, h >> 3);
    l.trousers = pick(trousers, h >> 7);
    l.skin = pick(skins, h >> 11);
    l.hair = pick(hairs, h >> 15);
    l.height = heights[(h >> 19) % std::size(heights)];
    l.girth = girths[(h >> 23) % std::size(girths)];
    return l;
}

PassengerFigure buildFigure(engine::Scene& s, const std::string& name, GameObject* parent, const PassengerLook& look) {
    PassengerFigure f;
    f.root = &s.create(name, parent);
    f.body = &pivot(s, "Body", f.root, {0, 0, 0});
    // The build scales the body, not the root, so the root's scale stays free of it. Scaling is
    // about the ground: the shoe's underside lies at 0.88 - 0.84 - 0.04 = 0, so short and tall
    // figures both stand on the floor.
    f.body->transform.localScale = {look.girth, look.height, look.girth};
    // The torso and both arms share one shirt material, as the legs and shoes share theirs;
    // changing one of these recolours every part that uses it.
    auto shirt = material(look.shirt), legs = material(look.trousers), skin = material(look.skin);
    auto shoes = material({0.12f, 0.10f, 0.09f, 1});
    part(s, "Torso", f.body, {0, 1.18f, 0}, box({0.46f, 0.62f, 0.26f}), shirt);
    part(s, "Head", f.body, {0, 1.62f, 0}, sphere(0.14f, 8, 12), skin);
    part(s, "Hair", f.body, {0, 1.68f, -0.02f}, sphere(0.145f, 6, 12), material(look.hair)).transform.localScale = {
        1.0f, 0.7f, 1.0f};

    f.shoulderL = &pivot(s, "ShoulderL", f.body, {-0.30f, 1.44f, 0});
    f.shoulderR = &pivot(s, "ShoulderR", f.body, {0.30f, 1.44f, 0});
    // The box is centred half its length below the pivot, which puts its upper end at the
    // shoulder. The legs below follow the same rule.
    part(s, "ArmL", f.shoulderL, {0, -0.29f, 0}, box({0.12f, 0.58f, 0.14f}), shirt);
    part(s, "ArmR", f.shoulderR, {0, -0.29f, 0}, box({0.12f, 0.58f, 0.14f}), shirt);
    f.hipL = &pivot(s, "HipL", f.body, {-0.12f, 0.88f, 0});
    f.hipR = &pivot(s, "HipR", f.body, {0.12f, 0.88f, 0});
    for (GameObject* hip : {f.hipL, f.hipR}) {
        part(s, hip == f.hipL ? "LegL" : "LegR", hip, {0, -0.42f, 0}, box({0.17f, 0.84f, 0.20f}), legs);
        part(s, "Shoe", hip, {0, -0.84f, 0.04f}, box({0.16f, 0.08f, 0.28f}), shoes);
    }

    // One renderer carries the shadow for the whole figure, so the parts don't each add a blob.
    if (auto* r = f.body->getComponentInChildren<engine::MeshRenderer>()) {
        r->blobShadow = true;
        r->blobRadius = 0.45f;
    }
    return f;
}

engine::AnimationClip walkCycle(const PassengerFigure& f) {
    struct Motion {
        glm::vec3 last{0.0f};
        bool seen = false;
        float stride = 0.0f;
        double lastT = 0.0, idle = 0.0;
    };
    // Held by shared pointer, so copies of the clip continue one history. It describes a single
    // figure's root; give each figure its own clip.
    auto m = std::make_shared<Motion>();
    engine::AnimationClip walk;
    walk.length = kStride;
    walk.loop = true;
    // Pivots are owned by the same scene as the Animator, so they outlive every sample.
    walk.sample = [f, m](GameObject& root, double t) {
        // The clip time jumps back when the loop wraps: from 0.85 to 0.05 is -0.80, and adding the
        // 0.9 cycle gives the true 0.10.
        double dt = t - m->lastT;
        if (dt < 0) dt += kStride;
        m->lastT = t;
        glm::vec3 at = root.transform.position();
        // The first sample has no earlier position to compare with; without `seen`, a figure
        // placed away from the origin would count as moving at once.
        bool moving = m->seen && glm::distance(at, m->last) > 1e-4f;
        m->last = at;
        m->seen = true;
        float step = static_cast<float>(dt / kEaseSeconds);
        // A sample 0.05 s after the last changes the stride by 0.2, so five of them lead from
        // standing to full stride.
        m->stride = std::clamp(m->stride + (moving ? step : -step), 0.0f, 1.0f);
        // The sway needs its own running clock: t restarts every 0.9 s, while one sway lasts 4 s
        // and would jump at each wrap.
        m->idle += dt;
        pose(f, m->stride, static_cast<float>(kTwoPi * t / kStride), m->idle);
    };
    return walk;
}

engine::AnimationClip idlePose(const PassengerFigure& f) {
    engine::AnimationClip idle;
    idle.length = kSwaySeconds;
    idle.loop = true;
    // The clip is exactly one sway long, so the sine meets itself at the loop point and no state
    // is needed.
    idle.sample = [f](GameObject&, double t) { pose(f, 0.0f, 0.0f, t); };
    return idle;
}

PassengerFigure makePassenger(engine::Scene& s, const std::string& name, GameObject* parent,
                              const PassengerLook& look) {
    PassengerFigure f = buildFigure(s, name, parent, look);
    auto& anim = f.root->addComponent<engine::Animator>();
    anim.clips[game::Walker::walkClip] = walkCycle(f);
    anim.clips[kIdleClip] = idlePose(f);
    anim.play(kIdleClip);
    return f;
}

void addDoorClip(GameObject& bus, int busIndex, const std::vector<GameObject*>& doors, float openDegrees,
                 double seconds) {
    std::string name = game::openDoor::doorClip(busIndex);
    // An index without a clip name leaves the bus untouched, without even adding an Animator.
    if (name.empty()) return;
    auto* anim = bus.getComponent<engine::Animator>();
    if (!anim) anim = &bus.addComponent<engine::Animator>();

    struct Leaf {
        GameObject* door;
        glm::quat closed;
    };
    std::vector<Leaf> leaves;
    // Null entries are skipped, so a model may lack a leaf. The rotation stored here is the base
    // of every later sample.
    for (GameObject* d : doors)
        if (d) leaves.push_back({d, d->transform.localRotation});

    engine::AnimationClip clip;
    clip.length = seconds;
    clip.loop = false;
    clip.sample = [leaves, openDegrees, seconds](GameObject&, double t) {
        // A duration of zero or less opens the doors at once instead of dividing by it.
        float k = seconds > 0 ? static_cast<float>(t / seconds) : 1.0f;
        float eased = engine::ease(engine::TweenPlayer::Ease::SineInOut, k);
        glm::quat turn = glm::angleAxis(glm::radians(openDegrees * eased), glm::vec3(0, 1, 0));
        // Each sample starts from the closed rotation, not the current one, so nothing
        // accumulates. Multiplying on the right turns the leaf about its own axis; with the
        // defaults, t = 0.4 gives 45 degrees.
        for (const Leaf& l : leaves) l.door->transform.localRotation = l.closed * turn;
    };
    anim->clips[name] = std::move(clip);
}

void addDoorClips(GameObject& bus, const std::vector<GameObject*>& doors, float openDegrees, double seconds) {
    // No clip is sampled between these calls, so all of them record the same closed pose.
    for (int i = 0; i < game::keys::kBusCount; ++i) addDoorClip(bus, i, doors, openDegrees, seconds);
}

}  // namespace content
