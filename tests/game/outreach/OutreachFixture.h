// Outreach fixture: a scene on the null backends plus a renderer that returns a known frame, a
// recording share service, a recording URL opener and a scratch folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/render/Render.h"
#include "game/services/Services.h"
#include "game/services/share/ShareService.h"

namespace outreach_test {

// A frame whose pixel at column x, row y (from the top) is (x, y, 7), so a crop tells where it came from.
engine::PixelImage patternFrame(int width, int height, std::uint8_t blue = 7);

struct DecodedPng {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};
std::optional<DecodedPng> readPng(const std::filesystem::path& file);

class FakeRenderer : public engine::RenderBackend {
public:
    std::optional<engine::PixelImage> frame;
    void render(engine::Scene&, engine::UISystem&) override {}
    std::optional<engine::PixelImage> capture() override { return frame; }
    const char* name() const override { return "fake"; }
};

class RecordingShare : public game::ShareService {
public:
    std::vector<game::ShareRequest> requests;
    bool accept = true;
    bool share(const game::ShareRequest& r, engine::Scene&) override {
        requests.push_back(r);
        return accept;
    }
};

class OutreachFixture : public testing_support::SceneFixture {
protected:
    OutreachFixture();
    ~OutreachFixture() override;

    FakeRenderer* renderer = nullptr;  // owned by the engine
    RecordingShare shares;
    std::vector<std::string> opened;
    std::filesystem::path scratch;
};

}  // namespace outreach_test
