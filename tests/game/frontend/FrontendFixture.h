// The front end's fixture: a headless menu or level scene with recording services.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "content/assets/Meshes.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"

namespace frontend_test {

using engine::GameObject;
using engine::Scene;

// Keeps the events in the order they were sent, each with its level number, in place of sending
// them anywhere.
struct RecordingAnalytics : game::Analytics {
    std::vector<std::pair<Event, int>> sent;
    void send(Event e, int level) override { sent.emplace_back(e, level); }
    int count(Event e) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matching events, whatever
        // their level.
        for (auto& s : sent) n += s.first == e;
        return n;
    }
};

// Connects the services the front end reaches through globals and platform hooks to members of the
// fixture, before a derived fixture or a test builds its scene.
class FrontendFixture : public testing_support::SceneFixture {
protected:
    FrontendFixture() {
        game::Services::analytics = &analytics;
        // Both hooks capture the fixture and look at its members when called, so a test can flip
        // the online flag while a scene is running.
        engine.platform().networkReachable = [this] { return online; };
        engine.platform().openUrl = [this](const std::string& u) { opened.push_back(u); };
    }
    // The global points at a member of this object, so it must be cleared before that member dies
    // or it would dangle into the next test.
    ~FrontendFixture() override { game::Services::analytics = nullptr; }

    static GameObject& obj(Scene& s, const char* name, bool active = true, GameObject* parent = nullptr) {
        GameObject& g = s.create(name, parent);
        g.setActive(active);
        return g;
    }
    // A widget with an image; `tween` adds a prepared animation.
    static GameObject& widget(Scene& s, const char* name, bool active = true, bool tween = false,
                              GameObject* parent = nullptr) {
        GameObject& g = obj(s, name, active, parent);
        g.addComponent<engine::RectTransform>();
        g.addComponent<engine::UIImage>();
        // The playing helper dereferences this component without a check, so pass it only widgets
        // made with tween set to true.
        if (tween) g.addComponent<engine::TweenPlayer>();
        return g;
    }
    static GameObject& model(Scene& s, const char* name, GameObject* parent = nullptr) {
        GameObject& g = obj(s, name, true, parent);
        g.addComponent<engine::MeshRenderer>().material = content::material({1, 1, 1, 1});
        return g;
    }
    static std::shared_ptr<engine::Material> mat(const char* name) {
        auto m = content::material({1, 1, 1, 1});
        m->name = name;
        return m;
    }
    // Returns the bare pointer, which suits identity comparisons; ownership stays with the
    // renderer's shared pointer. The object must carry a mesh renderer.
    static const engine::Material* materialOf(const GameObject* g) {
        return g->getComponent<engine::MeshRenderer>()->material.get();
    }
    static bool playing(const GameObject* g) { return g->getComponent<engine::TweenPlayer>()->isPlaying(); }
    static glm::vec4 colorOf(const GameObject* g) { return g->getComponent<engine::UIImage>()->color; }

    // Writes straight to the store, so call it before building the scene when the values are meant
    // to steer the menu's start.
    void setKeys(std::initializer_list<std::pair<const char*, int>> kv) {
        for (auto& [k, v] : kv) prefs().setInt(k, v);
    }
    int key(const std::string& k) { return prefs().getInt(k); }

    RecordingAnalytics analytics;
    // Tests begin offline and must opt in to a network.
    bool online = false;
    std::vector<std::string> opened;
};

}  // namespace frontend_test
