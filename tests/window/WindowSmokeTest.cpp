// The real renderer in a real window: draws small scenes, reads the frame back and checks what
// a player would see. Run under a display (scripts/with-display.sh starts Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/assets/Meshes.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Png.h"
#include "engine/platform/TtfGlyphs.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/UI.h"

namespace {

using engine::GameObject;
using engine::PixelImage;
using engine::Scene;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

Rgb at(const PixelImage& img, int x, int y) {
    const std::uint8_t* p = &img.rgb[(std::size_t(y) * img.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// One window for the whole suite: opening GL contexts is the slow part.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        if (!engine::platform::initVideo(error)) {
            setupError = "no display: " + error;
            return;
        }
        engine::platform::WindowConfig cfg;
        cfg.title = "qv_window_tests";
        cfg.resizable = false;
        cfg.vsync = false;
        cfg.msaaSamples = 0;  // exact colours at edges
        window = engine::platform::SdlWindow::open(cfg, error).release();
        if (!window) setupError = error;
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
        engine::platform::quitVideo();
    }
    void SetUp() override {
        ASSERT_NE(window, nullptr) << setupError;
        auto gl = std::make_unique<engine::gl::GlRenderer>([] { return window->drawableSize(); },
                                                           engine::platform::openTtfGlyphs());
        renderer = gl.get();
        eng.setRenderBackend(std::move(gl));
    }

    // Builds the scene, runs two frames (the first of a scene takes no time) and reads back.
    PixelImage shoot(const std::function<void(Scene&)>& build, const char* shotName) {
        eng.registerScene(shotName, build);
        eng.loadSceneNow(shotName);
        eng.runFrames(2);
        auto img = renderer->capture();
        EXPECT_TRUE(img.has_value());
        if (!img) return {};
        if (const char* dir = std::getenv("QV_SHOT_DIR"))
            engine::writePng(*img, std::string(dir) + "/" + shotName + ".png");
        return *img;
    }

    static GameObject& camera(Scene& s, glm::vec3 pos, glm::vec3 lookAt) {
        GameObject& g = s.create("Camera");
        g.addComponent<engine::Camera>();
        g.transform.localPosition = pos;
        g.transform.lookAt(lookAt);
        return g;
    }
    // Straight down, +X to the right of the screen and +Z up it (lookAt refuses straight down).
    static GameObject& topDown(Scene& s, float height) {
        GameObject& g = s.create("Camera");
        g.addComponent<engine::Camera>();
        g.transform.localPosition = {0, height, 0};
        g.transform.setEulerAngles({90, 0, 0});
        return g;
    }
    // A box casting a blob 3 m across onto a plain grey ground, seen from 30 m straight above.
    static void blobOnGround(Scene& s, glm::vec4 boxColour) {
        plainBackdrop(s);
        topDown(s, 30);
        GameObject& ground = s.create("Ground");
        auto& gr = ground.addComponent<engine::MeshRenderer>();
        gr.mesh = content::plane({200, 200});
        gr.material = content::unlit({0.8f, 0.8f, 0.8f, 1});
        gr.isStatic = true;
        GameObject& b = box(s, {0, 1, 0}, {1, 2, 1}, boxColour);
        auto* r = b.getComponent<engine::MeshRenderer>();
        r->blobShadow = true;
        r->blobRadius = 3.0f;
    }
    static GameObject& box(Scene& s, glm::vec3 pos, glm::vec3 size, glm::vec4 color, bool lit = false) {
        GameObject& g = s.create("Box");
        auto& r = g.addComponent<engine::MeshRenderer>();
        r.mesh = content::box(size);
        r.material = lit ? content::material(color) : content::unlit(color);
        g.transform.localPosition = pos;
        return g;
    }
    static GameObject& uiRect(Scene& s, GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
        GameObject& g = s.create("UI", parent);
        engine::RectTransform::place(g.addComponent<engine::RectTransform>(), {0, 0}, topLeft, size);
        g.getComponent<engine::RectTransform>()->pivot = {0, 0};
        return g;
    }
    // Sky and fog the same flat colour, so anything else stands out.
    static void plainBackdrop(Scene& s) {
        s.environment().skyColor = s.environment().fogColor = {0.5f, 0.5f, 0.5f};
        s.environment().fogStart = 1000;
        s.environment().fogEnd = 2000;
    }

    // The sun's shadow map at medium, over a lit grey ground; shadows fall towards +Z (up the
    // screen from above).
    static void sunlitGround(Scene& s) {
        plainBackdrop(s);
        s.environment().sunFromEnvironment = true;
        s.environment().sunDirection = glm::normalize(glm::vec3(0.0f, -1.0f, 0.5f));
        GameObject& ground = s.create("Ground");
        auto& gr = ground.addComponent<engine::MeshRenderer>();
        gr.mesh = content::plane({400, 400});
        gr.material = content::material({0.8f, 0.8f, 0.8f, 1});
        gr.isStatic = true;
    }
    static GameObject& post(Scene& s, glm::vec3 foot, bool isStatic, const std::shared_ptr<engine::Material>& paint) {
        GameObject& g = s.create("Post");
        auto& r = g.addComponent<engine::MeshRenderer>();
        r.mesh = content::box({1, 4, 1});
        r.material = paint;
        r.isStatic = isStatic;
        g.transform.localPosition = foot + glm::vec3(0, 2, 0);
        return g;
    }
    Rgb groundAt(const PixelImage& img, glm::vec3 p) {
        auto* cam = eng.scene().findFirst<engine::Camera>();
        glm::vec4 c = cam->projection(float(img.width) / float(img.height)) * cam->view() * glm::vec4(p, 1.0f);
        glm::vec2 n = glm::vec2(c) / c.w * 0.5f + 0.5f;
        return at(img, int(n.x * float(img.width)), int((1.0f - n.y) * float(img.height)));
    }

    inline static engine::platform::SdlWindow* window = nullptr;
    inline static std::string setupError;
    engine::Engine eng{{.headless = true}};
    engine::gl::GlRenderer* renderer = nullptr;
};

TEST_F(WindowTest, BoxAndLabelAreDrawnWhereTheyAre) {
    EXPECT_FALSE(renderer->capture().has_value()) << "nothing rendered yet";
    PixelImage img = shoot(
        [](Scene& s) {
            GameObject& sun = s.create("Sun");
            sun.addComponent<engine::DirectionalLight>();
            sun.transform.setEulerAngles({50, -30, 0});
            camera(s, {0, 2, -8}, {0, 0, 0});
            box(s, {0, 0, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}, true);
            GameObject& panel = uiRect(s, nullptr, {40, 40}, {420, 90});
            panel.addComponent<engine::UIImage>().color = {0.05f, 0.05f, 0.1f, 1};
            GameObject& label = uiRect(s, nullptr, {40, 40}, {420, 90});
            auto& t = label.addComponent<engine::UIText>();
            t.text = "Quorvant 123 é€";
            t.fontSize = 48;
        },
        "box_and_label");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    std::set<int> colours;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            Rgb c = at(img, x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u) << "picture is blank or nearly one colour";

    // The camera looks at the box's centre, so the box fills the middle of the frame.
    Rgb mid = at(img, 640, 360);
    EXPECT_GT(mid.r, 120);
    EXPECT_GT(mid.r, 2 * mid.g);
    EXPECT_GT(mid.r, 2 * mid.b);
    Rgb corner = at(img, 1270, 710);
    EXPECT_FALSE(corner.r > 2 * corner.g && corner.r > 2 * corner.b) << "the box's colour fills the frame";

    // The label: bright glyph pixels and the dark panel between them, inside the panel only.
    int bright = 0, dark = 0;
    for (int y = 40; y < 130; ++y)
        for (int x = 40; x < 460; ++x) {
            int s = at(img, x, y).sum();
            bright += s > 600;
            dark += s < 90;
        }
    EXPECT_GT(bright, 800) << "no text drawn";
    EXPECT_GT(dark, 10000) << "no panel behind the text";
    for (int x = 470; x < 600; ++x) EXPECT_LT(at(img, x, 85).sum(), 600) << "text spills right of its panel at x=" << x;
}

// Glyphs made up by the test: "A" is a 3x2 ink box, a space has none, "W" is wider than the atlas,
// anything else is missing.
class MadeUpGlyphs final : public engine::GlyphSource {
public:
    bool isReady = true;
    int renders = 0;
    bool ready() override { return isReady; }
    engine::FontMetrics metrics(bool, int px) override { return {px + 3, px - 2}; }
    int kerning(bool, int, char32_t, char32_t) override { return -1; }
    bool render(bool, int, char32_t cp, engine::GlyphImage& out) override {
        ++renders;
        out = {};
        if (cp == U' ') out.advance = 7;
        else if (cp == U'A')
            out = {.advance = 9, .width = 3, .height = 2, .left = 5, .top = 7, .alpha = {1, 2, 3, 4, 5, 6}};
        else if (cp == U'W')
            out = {.advance = 9, .width = 3000, .height = 2, .alpha = std::vector<std::uint8_t>(6000, 9)};
        else return false;
        return true;
    }
};

TEST_F(WindowTest, GlyphAtlasPacksWhatItsSourceDrawsWithAnEmptyBorder) {
    auto source = std::make_unique<MadeUpGlyphs>();
    MadeUpGlyphs* glyphs = source.get();
    engine::gl::GlyphAtlas atlas(std::move(source));
    ASSERT_TRUE(atlas.ready());
    const engine::gl::Glyph* a = atlas.glyph(false, 20, U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->advance, 9);
    EXPECT_EQ(a->width, 5) << "one empty pixel each side";
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->offsetX, 4);
    EXPECT_EQ(a->offsetY, 6);
    EXPECT_FLOAT_EQ(a->u1 - a->u0, 5.0f / 2048.0f);
    EXPECT_EQ(atlas.glyph(false, 20, U'A'), a) << "kept, not drawn again";
    EXPECT_EQ(glyphs->renders, 1);
    const engine::gl::Glyph* space = atlas.glyph(false, 20, U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0);
    EXPECT_EQ(space->advance, 7);
    EXPECT_EQ(atlas.glyph(false, 20, U'?'), nullptr) << "a glyph the source cannot draw";
    EXPECT_EQ(atlas.metrics(true, 30).lineSkip, 33);
    EXPECT_EQ(atlas.kerning(true, 30, U'A', U'V'), -1);

    EXPECT_EQ(atlas.glyph(false, 20, U'W'), nullptr) << "wider than the atlas";
    EXPECT_EQ(atlas.glyph(false, 21, U'A'), nullptr) << "a full atlas takes nothing more this frame";
    atlas.beginFrame();
    EXPECT_NE(atlas.glyph(false, 21, U'A'), nullptr) << "emptied at the next frame";

    auto silent = std::make_unique<MadeUpGlyphs>();
    silent->isReady = false;
    engine::gl::GlyphAtlas none(std::move(silent));
    EXPECT_FALSE(none.ready());
    EXPECT_EQ(none.glyph(false, 20, U'A'), nullptr);
    EXPECT_EQ(none.metrics(false, 20).lineSkip, 20) << "a font-sized line without a font";
    EXPECT_FALSE(engine::gl::GlyphAtlas(nullptr).ready());
}

TEST_F(WindowTest, RightOfTheCameraIsRightOnScreen) {
    // Objects on the camera's right() must appear on the right half, or steering looks mirrored.
    PixelImage img = shoot(
        [](Scene& s) {
            plainBackdrop(s);
            camera(s, {0, 0, -10}, {0, 0, 0});
            box(s, {-3, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});  // -X, the camera's right (right-handed axes)
            box(s, {3, 0, 0}, {1, 1, 1}, {0, 0, 1, 1});   // +X, its left
        },
        "handedness");
    int redRight = 0, redLeft = 0;
    for (int x = 0; x < img.width; ++x) {
        Rgb c = at(img, x, 360);
        if (c.r > 200 && c.b < 50) (x > 640 ? redRight : redLeft) += 1;
    }
    EXPECT_GT(redRight, 20);
    EXPECT_EQ(redLeft, 0);
}

TEST_F(WindowTest, TextureOffsetScrollsTheTexture) {
    // Left half red, right half blue; an offset of half a tile swaps them.
    auto tex = std::make_shared<engine::Texture>();
    tex->width = 2;
    tex->height = 1;
    tex->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    tex->smooth = false;
    struct Case {
        float offset;
        bool redOnLeft;
    };
    // Looking down with its top toward +Z, the camera sees +X on its left, so u runs right to left.
    for (Case c : {Case{0.0f, false}, Case{0.5f, true}, Case{1.0f, false}}) {
        PixelImage img = shoot(
            [&](Scene& s) {
                plainBackdrop(s);
                topDown(s, 10);
                GameObject& q = s.create("Quad");
                auto& r = q.addComponent<engine::MeshRenderer>();
                r.mesh = content::plane({6, 6});
                r.material = content::unlit({1, 1, 1, 1});
                r.material->mainTexture = tex;
                r.material->setTextureOffset("_MainTex", {c.offset, 0});
            },
            "texture_offset");
        Rgb left = at(img, 560, 360), right = at(img, 720, 360);
        Rgb red = c.redOnLeft ? left : right, blue = c.redOnLeft ? right : left;
        EXPECT_GT(red.r, 200) << "offset " << c.offset;
        EXPECT_LT(red.b, 50) << "offset " << c.offset;
        EXPECT_GT(blue.b, 200) << "offset " << c.offset;
        EXPECT_LT(blue.r, 50) << "offset " << c.offset;
    }
}

TEST_F(WindowTest, BlobShadowDarkensTheGroundUnderItsObject) {
    PixelImage img = shoot([](Scene& s) { blobOnGround(s, {0.1f, 0.8f, 0.1f, 1}); }, "blob_shadow");
    // Just beside the box (inside the disc) versus far out on the ground.
    int near = 0, far = at(img, 100, 100).sum();
    for (int dx : {-40, 40}) near = std::max(near, at(img, 640 + dx, 360).sum());
    EXPECT_LT(near, far - 60) << "no shadow beside the object";
    Rgb centre = at(img, 640, 360);
    EXPECT_GT(centre.g, 2 * centre.r) << "the object itself must stay on top of its shadow";
}

// A glowing marker on the ground reads the same inside a blob shadow as out in the open.
TEST_F(WindowTest, BlobShadowLeavesWhatGlowsAsBright) {
    PixelImage img = shoot(
        [](Scene& s) {
            blobOnGround(s, {0.1f, 0.1f, 0.8f, 1});
            auto glow = content::unlit({0.05f, 0.3f, 0.05f, 1});
            glow->emission = {0.1f, 0.9f, 0.2f};
            for (float x : {1.3f, 10.0f}) {
                GameObject& g = s.create("Marker");
                g.transform.localPosition = {x, 0.02f, 0};
                auto& m = g.addComponent<engine::MeshRenderer>();
                m.mesh = content::plane({0.8f, 0.8f});
                m.material = glow;
            }
        },
        "blob_glow");
    // Whichever side of the box the markers land on screen: the greener pixel of the pair.
    auto marker = [&](int dx) {
        Rgb a = at(img, 640 - dx, 360), b = at(img, 640 + dx, 360);
        return a.g - a.r > b.g - b.r ? a : b;
    };
    Rgb inShadow = marker(27), open = marker(208);
    EXPECT_GT(open.g, 2 * open.r) << "the far marker is not where the test looks";
    EXPECT_NEAR(inShadow.sum(), open.sum(), 30) << "the blob darkens the glow";
}

TEST_F(WindowTest, UiImagesFillRoundAndTint) {
    PixelImage img = shoot(
        [](Scene& s) {
            plainBackdrop(s);
            GameObject& canvas = s.create("Canvas");
            engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
            auto white = [&](glm::vec2 p) -> GameObject& {
                GameObject& g = uiRect(s, &canvas, p, {200, 200});
                g.addComponent<engine::UIImage>().color = {1, 1, 1, 1};
                return g;
            };
            // A quarter of a radial fill: from the top, clockwise, so the top-right quadrant.
            auto& radial = *white({40, 40}).getComponent<engine::UIImage>();
            radial.fill = engine::UIImage::Fill::Radial360;
            radial.setFillAmount(0.25f);
            white({300, 40}).getComponent<engine::UIImage>()->cornerRadius = 60;
            white({560, 40}).addComponent<engine::UIButton>();
            white({820, 40}).addComponent<engine::UIButton>().pressed_ = true;
            white({560, 300}).addComponent<engine::UIButton>().interactable = false;
        },
        "ui_images");
    auto lit = [&](int x, int y) { return at(img, x, y).sum() > 700; };
    EXPECT_TRUE(lit(140 + 50, 140 - 50)) << "top-right quadrant of the radial fill";
    EXPECT_FALSE(lit(140 - 50, 140 - 50)) << "top-left quadrant stays empty at a quarter";
    EXPECT_FALSE(lit(140 + 50, 140 + 50)) << "bottom-right stays empty at a quarter";
    EXPECT_TRUE(lit(400, 140)) << "rounded image centre";
    EXPECT_FALSE(lit(303, 43)) << "rounded image corner is cut";
    EXPECT_TRUE(lit(400, 45)) << "rounded image top edge away from the corner";
    int normal = at(img, 660, 140).sum(), pressed = at(img, 920, 140).sum(), disabled = at(img, 660, 400).sum();
    EXPECT_GT(normal, 700);
    EXPECT_LT(pressed, normal - 60) << "pressed button looks the same as a normal one";
    EXPECT_LT(disabled, normal - 60) << "disabled button looks the same as a normal one";
}

// A focused button lying over another (a lock over its level card) is ringed without hiding the
// card's face under the ring's dark gap.
TEST_F(WindowTest, AFocusedLockKeepsItsCardReadable) {
    auto scripted = std::make_unique<engine::ScriptedInput>();
    scripted->add(1, "down", {"Down"});
    eng.setInputBackend(std::move(scripted));
    PixelImage img = shoot(
        [](Scene& s) {
            plainBackdrop(s);
            GameObject& canvas = s.create("Canvas");
            engine::RectTransform::stretch(canvas.addComponent<engine::RectTransform>());
            GameObject& card = uiRect(s, &canvas, {100, 300}, {228, 124});
            card.addComponent<engine::UIImage>().color = {0.30f, 0.45f, 0.70f, 1};
            card.addComponent<engine::UIButton>().onClick = [] {};
            GameObject& lock = s.create("Lock", &card);
            engine::RectTransform::stretch(lock.addComponent<engine::RectTransform>());
            lock.addComponent<engine::UIImage>().color = {0.03f, 0.04f, 0.08f, 0.45f};
            lock.addComponent<engine::UIButton>().onClick = [] {};
        },
        "focused_lock");
    ASSERT_EQ(eng.ui().focused() ? eng.ui().focused()->gameObject().name : "", "Lock");
    EXPECT_GT(at(img, 130, 330).sum(), 150) << "the card's face shows through its lock";
    EXPECT_GT(at(img, 95, 362).sum(), 700) << "the ring's white rim round the card";
}

}  // namespace

// A label is broken into lines once and again only when its text or box changes.
TEST_F(WindowTest, ALabelIsLaidOutOnceUntilItChanges) {
    engine::UIText* text = nullptr;
    engine::RectTransform* box = nullptr;
    shoot(
        [&](Scene& s) {
            camera(s, {0, 2, -8}, {0, 0, 0});
            GameObject& label = uiRect(s, nullptr, {40, 40}, {420, 300});
            text = &label.addComponent<engine::UIText>();
            box = label.getComponent<engine::RectTransform>();
            text->text = std::string(4000, 'a') + " " + std::string(10, 'b');
            text->fontSize = 24;
        },
        "layout_cache");
    auto made = renderer->stats().textLayouts;
    eng.runFrames(10);
    EXPECT_EQ(renderer->stats().textLayouts, made) << "an unchanged label was laid out again";
    text->text += " c";
    eng.runFrames(1);
    EXPECT_EQ(renderer->stats().textLayouts, made + 1);
    box->size.x += 10;
    eng.runFrames(3);
    EXPECT_EQ(renderer->stats().textLayouts, made + 2);
}

// A window left alone keeps its last picture: a frame is drawn again only when what it would
// show changed (a colour, a texture's pixels, the focus ring) or the screen's copy was lost.
TEST_F(WindowTest, AnUnchangedFrameIsLeftOnScreen) {
    renderer->setReuseFrames(true);
    engine::UIImage* panel = nullptr;
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = 2;
    texture->rgba.assign(16, 255);
    shoot(
        [&](Scene& s) {
            plainBackdrop(s);
            panel = &uiRect(s, nullptr, {40, 40}, {300, 200}).addComponent<engine::UIImage>();
            uiRect(s, nullptr, {400, 40}, {100, 100}).addComponent<engine::UIImage>().texture = texture;
        },
        "reuse");
    auto redrawn = [&] {
        eng.frame();
        return !renderer->reusedFrame();
    };
    EXPECT_FALSE(redrawn()) << "nothing changed";
    EXPECT_FALSE(redrawn());
    panel->color.g = 0.5f;
    EXPECT_TRUE(redrawn()) << "a colour changed";
    EXPECT_FALSE(redrawn());
    ++texture->version;
    EXPECT_TRUE(redrawn()) << "a texture's pixels changed";
    renderer->invalidate();
    EXPECT_TRUE(redrawn()) << "the window lost its picture";
    EXPECT_FALSE(redrawn());
    // The world moves with time (clouds, water), so a visible 3D view is drawn every frame.
    camera(eng.scene(), {0, 2, -8}, {0, 0, 0});
    EXPECT_TRUE(redrawn());
    EXPECT_TRUE(redrawn());
    eng.scene().findFirst<engine::Camera>()->enabled = false;
    EXPECT_TRUE(redrawn()) << "the world left the picture";
    EXPECT_FALSE(redrawn());
    // Spread over the whole window the panel is painted as a clear: its colour still counts.
    auto* rect = panel->gameObject().getComponent<engine::RectTransform>();
    rect->offset = {0, 0};
    rect->size = {engine::kCanvasWidth, engine::kCanvasHeight};
    EXPECT_TRUE(redrawn());
    EXPECT_FALSE(redrawn());
    panel->color.r = 0.25f;
    EXPECT_TRUE(redrawn()) << "the covering panel changed colour";
    renderer->setReuseFrames(false);  // a still reads every frame back
    EXPECT_TRUE(redrawn());
    EXPECT_TRUE(redrawn());
}

// A world its scene calls still (the menu's bus at rest) is drawn once and then left on screen
// while the camera stays; a change of the UI shows the kept world under it, not a blank.
TEST_F(WindowTest, AStillWorldKeepsItsFrameAndItsPictureUnderAChangedUi) {
    renderer->setReuseFrames(true);
    engine::UIImage* badge = nullptr;
    PixelImage moving = shoot(
        [&](Scene& s) {
            blobOnGround(s, {0.9f, 0.1f, 0.1f, 1});
            badge = &uiRect(s, nullptr, {40, 40}, {100, 100}).addComponent<engine::UIImage>();
        },
        "still-world");
    auto redrawn = [&] {
        eng.frame();
        return !renderer->reusedFrame();
    };
    EXPECT_TRUE(redrawn()) << "a world that may move is drawn every frame";
    eng.scene().environment().still = true;
    EXPECT_TRUE(redrawn()) << "its first still frame";
    EXPECT_FALSE(redrawn()) << "then the same picture";
    badge->color = {0.1f, 0.9f, 0.1f, 1};
    EXPECT_TRUE(redrawn()) << "the UI changed";
    auto img = renderer->capture();
    ASSERT_TRUE(img.has_value());
    Rgb box = at(*img, 640, 360), was = at(moving, 640, 360);
    EXPECT_NEAR(box.r, was.r, 2) << "the kept world shows under the new UI";
    EXPECT_GT(at(*img, 90, 90).g, 200) << "and the new UI over it";
    EXPECT_FALSE(redrawn());
    eng.scene().findFirst<engine::Camera>()->gameObject().transform.localPosition += glm::vec3(1, 0, 0);
    EXPECT_TRUE(redrawn()) << "the camera moved";
    eng.scene().environment().still = false;
    EXPECT_TRUE(redrawn());
    EXPECT_TRUE(redrawn()) << "moving again";
    renderer->setReuseFrames(false);
}

// Behind an opaque panel over the whole window (a loading screen) the world is not drawn, and
// the picture is the same; anything the world could show through keeps it drawn.
// A post with a near fade thins out by the lens, gone right by it, and stands solid further off;
// without the fade it is solid however near.
TEST_F(WindowTest, APostNearTheLensThinsOut) {
    struct Case {
        const char* what;
        float distance, nearFade, coverLow, coverHigh;
    };
    const Case cases[] = {
        {"right by the lens", 1.2f, 6.0f, 0.0f, 0.02f},
        {"half way in", 4.2f, 6.0f, 0.15f, 0.6f},
        {"past the fade", 8.0f, 6.0f, 0.98f, 1.0f},
        {"no fade", 1.2f, 0.0f, 0.98f, 1.0f},
    };
    for (const Case& c : cases) {
        PixelImage img = shoot(
            [&](Scene& s) {
                plainBackdrop(s);
                camera(s, {0, 1.5f, 0}, {0, 1.5f, 10});
                box(s, {0, 1.5f, 30}, {60, 30, 1}, {0.9f, 0.1f, 0.1f, 1});
                GameObject& post = box(s, {0, 1.5f, c.distance}, {1.5f, 4, 0.1f}, {0.1f, 0.2f, 0.9f, 1});
                post.getComponent<engine::MeshRenderer>()->material->nearFade = c.nearFade;
            },
            "near-fade");
        int blue = 0, all = 0;
        for (int y = img.height / 2 - 20; y < img.height / 2 + 20; ++y)
            for (int x = img.width / 2 - 20; x < img.width / 2 + 20; ++x, ++all)
                blue += at(img, x, y).b > at(img, x, y).r;
        const float cover = float(blue) / float(all);
        EXPECT_GE(cover, c.coverLow) << c.what;
        EXPECT_LE(cover, c.coverHigh) << c.what;
    }
}

TEST_F(WindowTest, NoWorldBehindAnOpaquePanelOverTheWholeWindow) {
    struct Case {
        const char* name;
        float alpha, radius;
        glm::vec2 topLeft, size;
        bool textured, worldDrawn;
    };
    const glm::vec2 full{engine::kCanvasWidth, engine::kCanvasHeight};
    const Case cases[] = {
        {"opaque, whole window", 1.0f, 0, {0, 0}, full, false, false},
        {"opaque, past every edge", 1.0f, 0, {-20, -20}, full + 40.0f, false, false},
        {"see-through shade", 0.97f, 0, {0, 0}, full, false, true},
        {"rounded corners", 1.0f, 16, {0, 0}, full, false, true},
        {"a pixel short on the right", 1.0f, 0, {0, 0}, full - glm::vec2(1, 0), false, true},
        {"a pixel short at the top", 1.0f, 0, {0, 1}, full, false, true},
        {"a picture (may hold holes)", 1.0f, 0, {0, 0}, full, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelImage img = shoot(
            [&](Scene& s) {
                plainBackdrop(s);
                camera(s, {0, 2, -8}, {0, 0, 0});
                box(s, {0, 0, 0}, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1});
                auto& fill = uiRect(s, nullptr, c.topLeft, c.size).addComponent<engine::UIImage>();
                fill.color = {0.1f, 0.2f, 0.9f, c.alpha};
                fill.cornerRadius = c.radius;
                // The panel's own words stay on it.
                auto& words = fill.gameObject().addComponent<engine::UIText>();
                words.text = "MMMM";
                words.fontSize = 160;
                words.color = {1, 1, 1, 1};
                if (c.textured) {
                    fill.texture = std::make_shared<engine::Texture>();
                    fill.texture->width = fill.texture->height = 1;
                    fill.texture->rgba = {255, 255, 255, 255};
                }
            },
            c.name);
        EXPECT_EQ(renderer->stats().meshesDrawn > 0, c.worldDrawn);
        int white = 0;
        for (int x = 0; x < img.width; ++x) white += at(img, x, img.height / 2).sum() > 700;
        EXPECT_GT(white, 40) << "the panel's words are missing";
        if (!c.worldDrawn)
            for (glm::ivec2 p : {glm::ivec2(0, 0), {8, 360}, {img.width - 1, img.height - 1}}) {
                Rgb px = at(img, p.x, p.y);
                EXPECT_TRUE(px.b > 200 && px.r < 40) << "the panel does not fill the window at " << p.x << "," << p.y;
            }
    }
}

TEST_F(WindowTest, SunShadowFromStillAndMovingThingsAndAMovedOnesShadowFollowsIt) {
    renderer->setQuality(engine::Quality::Medium);
    GameObject* mover = nullptr;
    PixelImage img = shoot(
        [&](Scene& s) {
            sunlitGround(s);
            topDown(s, 30);
            auto paint = content::material({0.2f, 0.3f, 0.8f, 1});
            post(s, {-5, 0, 0}, true, paint);
            mover = &post(s, {5, 0, 0}, false, paint);
        },
        "sun_shadow");
    for (float x : {-5.0f, 5.0f}) {
        SCOPED_TRACE(x);
        EXPECT_LT(groundAt(img, {x, 0, 1.6f}).sum(), groundAt(img, {x, 0, -1.6f}).sum() - 60) << "no shadow behind";
    }
    mover->transform.localPosition = glm::vec3(5, 2, -6);
    eng.runFrames(4);
    img = *renderer->capture();
    EXPECT_LT(groundAt(img, {5, 0, -4.4f}).sum(), groundAt(img, {5, 0, 1.6f}).sum() - 60)
        << "the moving post's shadow stayed where the post was";
    EXPECT_LT(groundAt(img, {-5, 0, 1.6f}).sum(), groundAt(img, {-5, 0, -1.6f}).sum() - 60)
        << "the still post lost its shadow";
}

// A view that moves on gets the scenery's next map a strip per frame; when done it shows the
// same shadows as a map drawn at once where the view now is.
TEST_F(WindowTest, SunShadowMapDrawnInStripsAsTheViewMovesOnMatchesOneDrawnAtOnce) {
    renderer->setQuality(engine::Quality::Medium);
    auto posts = [](Scene& s) {
        sunlitGround(s);
        auto paint = content::material({0.2f, 0.3f, 0.8f, 1});
        for (int x = -48; x <= 48; x += 6)
            for (int z = -36; z <= 72; z += 6) post(s, {float(x), 0, float(z)}, true, paint);
    };
    shoot(
        [&](Scene& s) {
            posts(s);
            topDown(s, 50);
        },
        "sun_shadow_moved");
    // Far enough to start the next map, not so far that the first stops holding the view.
    eng.scene().findFirst<engine::Camera>()->gameObject().transform.localPosition = glm::vec3(0, 50, 14);
    eng.runFrames(12);
    PixelImage moved = *renderer->capture();
    PixelImage direct = shoot(
        [&](Scene& s) {
            posts(s);
            topDown(s, 50).transform.localPosition = glm::vec3(0, 50, 14);
        },
        "sun_shadow_direct");
    int shaded = 0, differ = 0;
    for (int y = 0; y < direct.height; y += 2)
        for (int x = 0; x < direct.width; x += 2) {
            Rgb a = at(moved, x, y), b = at(direct, x, y);
            shaded += std::abs(b.r - b.b) < 30 && b.sum() < 480;  // grey ground in shadow, not a blue post
            differ += std::abs(a.sum() - b.sum()) > 30;
        }
    EXPECT_GT(shaded, 1500) << "no shadows to compare";
    EXPECT_LT(differ, 300) << "the map drawn in strips misses or misplaces shadows";
}

// A see-through shade over the whole window (a dialog's, the loading screen's) is laid on the
// world as it is stretched and on each element under it as that is drawn: the picture is the
// one blending the shade over everything would give, elements above it untouched.
TEST_F(WindowTest, AShadeOverTheWholeWindowDimsWhatIsUnderItOnly) {
    struct Shade {
        glm::vec4 color;
        float radius;  // rounded: an ordinary quad, drawn as such
    };
    struct Case {
        const char* name;
        std::vector<Shade> shades;  // bottom first; a blue square lies between the first and the rest
    };
    const Case cases[] = {
        {"one shade", {{{0.02f, 0.03f, 0.06f, 0.55f}, 0}}},
        {"a shade over a shade", {{{0.02f, 0.03f, 0.06f, 0.45f}, 0}, {{0.3f, 0.1f, 0.0f, 0.5f}, 0}}},
        {"a rounded shade under a square one", {{{0.0f, 0.0f, 0.0f, 0.5f}, 24}, {{0.2f, 0.2f, 0.4f, 0.3f}, 0}}},
    };
    const glm::vec2 full{engine::kCanvasWidth, engine::kCanvasHeight};
    auto build = [&](const std::vector<Shade>& shades) {
        return [&, shades](Scene& s) {
            plainBackdrop(s);
            camera(s, {0, 2, -8}, {0, 0, 0});
            box(s, {0, 0, 0}, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1});
            uiRect(s, nullptr, {100, 100}, {200, 200}).addComponent<engine::UIImage>().color = {0.1f, 0.8f, 0.2f, 1};
            auto& pic = uiRect(s, nullptr, {100, 400}, {200, 200}).addComponent<engine::UIImage>();
            pic.texture = std::make_shared<engine::Texture>();
            pic.texture->width = pic.texture->height = 1;
            pic.texture->rgba = {200, 100, 50, 255};
            auto& words = uiRect(s, nullptr, {400, 560}, {480, 140}).addComponent<engine::UIText>();
            words.text = "MMMM";
            words.fontSize = 120;
            words.color = {1, 1, 1, 1};
            auto shade = [&](const Shade& sh) {
                auto& f = uiRect(s, nullptr, {0, 0}, full).addComponent<engine::UIImage>();
                f.color = sh.color;
                f.cornerRadius = sh.radius;
            };
            if (!shades.empty()) shade(shades.front());
            uiRect(s, nullptr, {1000, 100}, {200, 200}).addComponent<engine::UIImage>().color = {0.1f, 0.2f, 0.9f, 1};
            for (std::size_t i = 1; i < shades.size(); ++i) shade(shades[i]);
            uiRect(s, nullptr, {1000, 400}, {200, 200}).addComponent<engine::UIImage>().color = {0.9f, 0.9f, 0.9f, 1};
        };
    };
    // The brightest pixel of a region: a glyph's stem, or any pixel of a flat square.
    auto brightest = [](const PixelImage& img, glm::ivec2 p0, glm::ivec2 p1) {
        Rgb best{0, 0, 0};
        for (int y = p0.y; y < p1.y; ++y)
            for (int x = p0.x; x < p1.x; ++x)
                if (Rgb c = at(img, x, y); c.sum() > best.sum()) best = c;
        return best;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelImage bare = shoot(build({}), (std::string(c.name) + " bare").c_str());
        PixelImage shaded = shoot(build(c.shades), c.name);
        // Each shade blended over what it covers, lowest first, from `first` up.
        auto blended = [&](Rgb px, std::size_t first) {
            glm::vec3 v(px.r, px.g, px.b);
            for (std::size_t i = first; i < c.shades.size(); ++i)
                v = glm::mix(v, glm::vec3(c.shades[i].color) * 255.0f, c.shades[i].color.a);
            return v;
        };
        struct Probe {
            const char* what;
            glm::ivec2 p0, p1;
            std::size_t under;  // the first shade over it
        };
        const Probe probes[] = {
            {"the world", {630, 300}, {650, 320}, 0},
            {"a colour", {180, 180}, {220, 220}, 0},
            {"a picture", {180, 480}, {220, 520}, 0},
            {"words", {400, 560}, {880, 700}, 0},
            {"between the shades", {1080, 180}, {1120, 220}, 1},
            {"over them all", {1080, 480}, {1120, 520}, 99},
        };
        for (const Probe& pr : probes) {
            SCOPED_TRACE(pr.what);
            Rgb was = brightest(bare, pr.p0, pr.p1), now = brightest(shaded, pr.p0, pr.p1);
            glm::vec3 want = blended(was, pr.under);
            EXPECT_NEAR(now.r, want.r, 2.5);
            EXPECT_NEAR(now.g, want.g, 2.5);
            EXPECT_NEAR(now.b, want.b, 2.5);
        }
    }
}

// Static scenery is batched once and then not walked frame by frame, yet each change of a static
// renderer's fields, or of its object's liveness, shows in the very next frame.
TEST_F(WindowTest, AStaticRendererIsSkippedUntilItChanges) {
    engine::MeshRenderer* still = nullptr;
    shoot(
        [&](Scene& s) {
            plainBackdrop(s);
            topDown(s, 10);
            for (int i = 0; i < 30; ++i)
                box(s, {40.0f + float(i), 0, 0}, {1, 1, 1}, {0, 1, 0, 1})
                    .getComponent<engine::MeshRenderer>()
                    ->isStatic = true;
            box(s, {-40, 0, 0}, {1, 1, 1}, {0, 1, 0, 1});  // the one dynamic renderer, out of view
            auto& r = s.create("Quad").addComponent<engine::MeshRenderer>();
            r.mesh = content::plane({4, 4});
            r.material = content::unlit({1, 0, 0, 1});
            r.isStatic = true;
            still = &r;
        },
        "static_skip");
    EXPECT_EQ(renderer->stats().renderersVisited, 1) << "static renderers are walked every frame";
    // The centre, and a point 1.6 m out that a smaller quad leaves bare.
    auto look = [&] {
        eng.frame();
        PixelImage img = *renderer->capture();
        return std::pair{at(img, 640, 360), at(img, 740, 360)};
    };
    auto red = [](Rgb p) { return p.r > 200 && p.b < 60; };
    auto blue = [](Rgb p) { return p.b > 200 && p.r < 60; };
    auto bare = [](Rgb p) { return std::abs(p.r - p.b) < 20; };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool(Rgb)> centre, out;
    };
    const Case cases[] = {
        {"unchanged", [] {}, red, red},
        {"a new material",
         [&] {
             still->material = content::unlit({0, 0, 1, 1});
         },
         blue, blue},
        {"its material's colour",
         [&] {
             still->material->color = {1, 0, 0, 1};
         },
         red, red},
        {"hidden", [&] { still->enabled = false; }, bare, bare},
        {"shown", [&] { still->enabled = true; }, red, red},
        {"a smaller mesh",
         [&] {
             still->mesh = content::plane({1, 1});
         },
         red, bare},
        {"its object hidden", [&] { still->gameObject().setActive(false); }, bare, bare},
        {"its object shown", [&] { still->gameObject().setActive(true); }, red, bare},
        {"no longer static", [&] { still->isStatic = false; }, red, bare},
    };
    for (const Case& c : cases) {
        c.change();
        auto [centre, out] = look();
        EXPECT_TRUE(c.centre(centre)) << c.what << ": centre " << centre.r << "," << centre.g << "," << centre.b;
        EXPECT_TRUE(c.out(out)) << c.what << ": out " << out.r << "," << out.g << "," << out.b;
    }
    EXPECT_EQ(renderer->stats().renderersVisited, 2);
}

// A program rebuilt for another quality starts with none of the values the last one was sent.
TEST_F(WindowTest, AQualityChangeDrawsTheSameBox) {
    shoot(
        [&](Scene& s) {
            plainBackdrop(s);
            camera(s, {0, 2, -8}, {0, 0, 0});
            box(s, {0, 0, 0}, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1});
        },
        "quality_box");
    for (engine::Quality q : {engine::Quality::Medium, engine::Quality::Low, engine::Quality::High}) {
        renderer->setQuality(q);
        eng.frame();
        Rgb centre = at(*renderer->capture(), 640, 360);
        EXPECT_GT(centre.r, 150) << int(q);
        EXPECT_LT(centre.g, 80) << int(q);
    }
}
