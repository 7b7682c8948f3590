// The platform layer's own rules: which links are opened, UTF-8 decoding for text, the mixer's
// voice bookkeeping and SDL events turned into input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace {

// Checks the platform layer without a real screen or sound card: link filtering, UTF-8 decoding,
// the mixer and the translation of SDL events. The link and text tests are tables of inputs with
// expected results. The mixer tests share a fixture that opens SDL's dummy audio driver, and some
// of them sleep so that its playback can advance. The input test feeds hand-made SDL events to one
// SdlInput and reads the outcome from an Input, calling beginFrame to separate one frame's events
// from the next.
TEST(DesktopTest, OnlyPlainWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The scheme is matched without regard to case and has to be present. A space or control
    // character rejects the link even when its start is fine.
    const Case cases[] = {
        {"https://example.org/app?id=1&x=2", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"example.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://a b", false},
        {"https://example.org/\n--version", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::platform::isSafeUrl(c.url), c.safe) << c.url;
    // Every character here is acceptable, so only the length of 3008 can be the reason for
    // refusing it.
    EXPECT_FALSE(engine::platform::isSafeUrl("https://" + std::string(3000, 'a')));
}

TEST(GlyphAtlasTest, Utf8DecodesAndReplacesMalformedBytes) {
    using V = std::vector<char32_t>;
    struct Case {
        std::string in;
        V out;
    };
    // Malformed input yields one U+FFFD per byte, not one per sequence: the two bytes of the
    // cut-short euro sign give two. For a good pair, C3 A9 gives 3 << 6 | 0x29 = 0xE9. The literal
    // with \xff is split because a hex escape would otherwise swallow the following "a" as another
    // digit.
    const Case cases[] = {
        {"Ab", {U'A', U'b'}},
        {"\xc3\xa9\xe2\x82\xac", {0xE9, 0x20AC}},  // é€
        {"\xf0\x9f\x9a\x8c", {0x1F68C}},           // a bus
        {"\xff"
         "a",
         {0xFFFD, U'a'}},                            // not a lead byte
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong '/'
        {"\xe2\x82", {0xFFFD, 0xFFFD}},              // cut short
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(engine::gl::decodeUtf8(c.in), c.out) << c.in;
}

// The samples hold one constant level, since the tests look at voice state and never at the sound;
// only the length matters.
engine::AudioClip tone(double seconds) {
    engine::AudioClip c;
    c.samples.assign(static_cast<std::size_t>(seconds * c.sampleRate), 0.25f);
    return c;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it has to be set before open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = engine::platform::MixerAudio::open();
        ASSERT_TRUE(mixer) << SDL_GetError();
        // The mixer marks a paused channel with the tick count of the pause, and tick 0 reads
        // as "not paused": let the first millisecond after start-up pass.
        SDL_Delay(5);
    }
    void TearDown() override {
        mixer.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<engine::platform::MixerAudio> mixer;
};

TEST_F(MixerTest, GlobalPauseKeepsSourcesPausedOnTheirOwn) {
    auto clip = tone(2.0);
    auto a = mixer->start(clip, true, 1.0f), b = mixer->start(clip, true, 1.0f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // From here a is paused twice over, by itself and by the global pause, while b is paused only
    // by the latter. Lifting the global pause must therefore wake b and c but not a.
    mixer->setPaused(a, true);
    mixer->setMasterPaused(true);
    EXPECT_TRUE(mixer->voicePaused(b));
    auto c = mixer->start(clip, false, 1.0f);
    EXPECT_TRUE(mixer->voicePaused(c)) << "a voice started under the global pause must not sound";
    mixer->setMasterPaused(false);
    EXPECT_TRUE(mixer->voicePaused(a));
    EXPECT_FALSE(mixer->voicePaused(b));
    EXPECT_FALSE(mixer->voicePaused(c));
    mixer->setPaused(a, false);
    EXPECT_FALSE(mixer->voicePaused(a));
}

TEST_F(MixerTest, FinishedAndStoppedVoicesFreeTheirChannels) {
    auto shortClip = tone(0.01), longClip = tone(2.0);
    mixer->start(shortClip, false, 1.0f);
    auto v = mixer->start(longClip, true, 1.0f);
    // The short clip lasts 10 ms, so it is long over by the time the next voice starts, while v
    // loops and stays active. That leaves v and the new voice, hence the count of 2.
    SDL_Delay(400);  // the dummy device plays in real time
    mixer->start(longClip, false, 1.0f);
    EXPECT_EQ(mixer->activeVoices(), 2) << "the finished short voice is freed";
    mixer->stop(v);
    mixer->stop(v);      // twice is harmless
    mixer->stop(12345);  // so is an id never given out
    mixer->setVolume(v, 0.5f);
    EXPECT_EQ(mixer->activeVoices(), 1);
    // More voices than channels: the extra ones are refused, not crashed on.
    int started = 0, refused = 0;
    // start returns 0 when it has no channel to give, which picks the counter. The voices loop, so
    // none ends during the count and hands its channel back.
    for (int i = 0; i < 40; ++i) (mixer->start(longClip, true, 1.0f) ? started : refused) += 1;
    EXPECT_GT(refused, 0);
    EXPECT_GT(started, 16);
    engine::AudioClip empty;
    EXPECT_EQ(mixer->start(empty, false, 1.0f), 0u);
}

TEST_F(MixerTest, ALoopChangesSpeedAsItPlaysAndAOneShotKeepsItsOwn) {
    auto clip = tone(0.5);
    auto loop = mixer->start(clip, true, 1.0f), once = mixer->start(clip, false, 1.0f);
    mixer->setPitch(loop, 1.0f);
    EXPECT_FLOAT_EQ(mixer->voicePitch(loop), 1.0f) << "no resampling until it is needed";
    mixer->setPitch(loop, 1.5f);
    // A one-shot ignores the request, which is why its pitch still reads 1.0 below.
    mixer->setPitch(once, 1.5f);
    mixer->setPan(loop, 0.2f, 1.0f);
    SDL_Delay(100);  // the device thread resamples meanwhile
    // The request is clamped to 4.0 rather than refused.
    mixer->setPitch(loop, 9.0f);
    EXPECT_FLOAT_EQ(mixer->voicePitch(loop), 4.0f) << "held to a speed the ear takes for the same sound";
    EXPECT_FLOAT_EQ(mixer->voicePitch(once), 1.0f);
    SDL_Delay(100);
    mixer->stop(loop);
    auto next = mixer->start(clip, true, 1.0f);  // may take the freed channel: no effect left on it
    EXPECT_FLOAT_EQ(mixer->voicePitch(next), 1.0f);
    // Lets the new voice play for a while before TearDown closes the mixer, so anything left on
    // the channel would be exercised.
    SDL_Delay(50);
}

TEST(AudioFallbackTest, NoDeviceGivesTheNullBackend) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = engine::platform::openAudio();
    // Unset before the assertions, so a failure can't leave the bogus driver name to later tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(backend);
    EXPECT_STREQ(backend->name(), "null");
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInputTest, KeysMouseAndFingersBecomeInput) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    engine::platform::SdlInput sdl(nullptr);
    engine::Input in;
    // Finger positions are scaled by this size, so it has to be set before any finger event: (0.5,
    // 0.5) becomes (500, 250).
    in.windowSize = {1000, 500};
    struct KeyCase {
        SDL_Keycode sym;
        engine::Key key;
    };
    for (KeyCase k : {KeyCase{SDLK_LEFT, engine::Key::Left}, KeyCase{SDLK_a, engine::Key::A},
                      KeyCase{SDLK_SPACE, engine::Key::Space}, KeyCase{SDLK_c, engine::Key::C},
                      KeyCase{SDLK_ESCAPE, engine::Key::Escape}, KeyCase{SDLK_AC_BACK, engine::Key::Escape},
                      KeyCase{SDLK_F9, engine::Key::F9}, KeyCase{SDLK_RETURN, engine::Key::Enter},
                      KeyCase{SDLK_p, engine::Key::P}}) {
        in.beginFrame();
        sdl.handle(keyEvent(SDL_KEYDOWN, k.sym), in);
        EXPECT_TRUE(in.keyDown(k.key)) << engine::keyName(k.key);
        // A new frame clears the press just recorded, so a keyDown seen after the repeat could
        // only come from the repeat itself.
        in.beginFrame();
        sdl.handle(keyEvent(SDL_KEYDOWN, k.sym, true), in);  // auto-repeat is not a new press
        EXPECT_FALSE(in.keyDown(k.key));
        sdl.handle(keyEvent(SDL_KEYUP, k.sym), in);
        EXPECT_TRUE(in.keyUp(k.key));
    }

    using PT = engine::PointerEvent::Type;
    in.beginFrame();
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 300;
    m.button.y = 200;
    sdl.handle(m, in);
    m.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: the finger is reported already
    sdl.handle(m, in);
    // Two button events went in and one comes out. The mouse has pointer id 0, and fingers count
    // from 1.
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].type, PT::Down);
    EXPECT_EQ(in.pointerEvents()[0].position, glm::vec2(300, 200));
    EXPECT_EQ(in.pointerEvents()[0].id, 0);

    in.beginFrame();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        sdl.handle(f, in);
    };
    // Ids are the lowest free ones: 77 gets 1 and 78 gets 2, then lifting 77 frees 1 for finger
    // 79.
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 78, 0.1f, 0.2f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f);      // takes the freed id 1
    finger(SDL_FINGERMOTION, 1234, 0.3f, 0.3f);  // never went down here: ignored
    const auto& ev = in.pointerEvents();
    // Five calls give four events because the motion of the unknown finger is dropped. The
    // assertion also guards the indexing below.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[0].position, glm::vec2(500, 250)) << "fractions of the window become pixels";
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[2].type, PT::Up);
    EXPECT_EQ(ev[2].id, 1);
    EXPECT_EQ(ev[3].id, 1);

    bool quit = false;
    // Quitting is reported both ways, through this callback and through the flag that
    // quitRequested returns.
    sdl.onQuit = [&] { quit = true; };
    SDL_Event q{};
    q.type = SDL_QUIT;
    sdl.handle(q, in);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(sdl.quitRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
