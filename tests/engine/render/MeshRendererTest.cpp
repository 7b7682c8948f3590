// A renderer's fields tell the renderer when they really change, and `enabled` still shows or
// hides the component itself.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"

namespace {

using engine::MeshRenderer;

// Runs one MeshRenderer in a headless engine and writes its fields, checking that the class-wide
// changes() count moves by one for a write that alters a value and by zero for a repeat. The
// second test reads enabled through a Component reference, so the base class, isLive() and the
// renderer must agree on one flag.
TEST(MeshRendererTest, OnlyARealChangeOfAFieldCounts) {
    engine::Engine eng{{.headless = true}};
    eng.registerScene("T", [](engine::Scene& s) { s.create("R").addComponent<MeshRenderer>(); });
    eng.loadSceneNow("T");
    MeshRenderer& r = *eng.scene().findFirst<MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    auto material = std::make_shared<engine::Material>();
    struct Case {
        const char* what;
        std::function<void()> write;
        int counted;
    };
    // The cases run in order on one renderer, so each starts from what the one before left: the
    // same mesh counts 0 only because the first case already set it.
    const Case cases[] = {
        {"a new mesh", [&] { r.mesh = mesh; }, 1},
        {"the same mesh again", [&] { r.mesh = mesh; }, 0},
        {"a new material", [&] { r.material = material; }, 1},
        {"the same material again", [&] { r.material = material; }, 0},
        {"hidden", [&] { r.enabled = false; }, 1},
        {"hidden again", [&] { r.enabled = false; }, 0},
        {"shown", [&] { r.enabled = true; }, 1},
        {"made static", [&] { r.isStatic = true; }, 1},
        {"given a blob", [&] { r.blobShadow = true; }, 1},
        {"the mesh taken away", [&] { r.mesh = nullptr; }, 1},
    };
    for (const Case& c : cases) {
        // Only the difference is compared, so the count need not start at zero when the cases
        // begin.
        std::uint64_t before = MeshRenderer::changes();
        c.write();
        EXPECT_EQ(MeshRenderer::changes() - before, std::uint64_t(c.counted)) << c.what;
    }
    EXPECT_EQ(r.material.get(), material.get());
    EXPECT_FALSE(r.mesh);
}

TEST(MeshRendererTest, EnabledIsTheComponentsOwn) {
    engine::Engine eng{{.headless = true}};
    eng.registerScene("T", [](engine::Scene& s) { s.create("R").addComponent<MeshRenderer>(); });
    eng.loadSceneNow("T");
    MeshRenderer& r = *eng.scene().findFirst<MeshRenderer>();
    // The same object seen through its base type: if MeshRenderer kept a second flag of its own, a
    // write through r would not show here.
    engine::Component& base = r;
    r.enabled = false;
    EXPECT_FALSE(base.enabled);
    EXPECT_FALSE(r.isLive());
    r.enabled = true;
    EXPECT_TRUE(base.enabled);
    EXPECT_TRUE(r.isLive());
}

}  // namespace
