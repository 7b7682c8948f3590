// Render quality and the internal 3D resolution that follows the frame budget.
#pragma once
#include <optional>
#include <string>

namespace engine {

// Auto means low on a renderer that rasterises on the CPU (or on a phone), high otherwise.
enum class Quality { Auto, Low, Medium, High };

std::optional<Quality> parseQuality(const std::string& name);  // "auto", "low", "medium", "high"
const char* qualityName(Quality q);
Quality resolveQuality(Quality q, bool softwareRenderer);
// Mesa's llvmpipe and the like, by the GL_RENDERER string: every pixel costs CPU time, so
// fill-heavy extras are skipped.
bool isSoftwareRenderer(const std::string& glRendererName);

// What each quality draws. Low stays at the cost of the plain look (per-vertex light, blob
// shadows); medium adds a sun shadow map, per-pixel highlights, lamp light and denser weather;
// high adds sky reflections, a sharper and wider shadow and a longer view.
struct RenderFeatures {
    bool shadows = false;
    int shadowMapSize = 0;      // texels per side
    float shadowRadius = 0.0f;  // metres around the view's focus
    bool pixelLighting = false;
    bool antialias = true;  // smoothed edges where the window has no samples of its own
    bool reflections = false;
    bool splashes = false;  // rings where rain hits the road
    int lamps = 0;          // nearest point lights lit per pixel
    int cloudOctaves = 2;
    int rainDrops = 0, snowFlakes = 0;
    float drawDistance = 1.0f;  // times the camera's far plane and the fog distances
};
RenderFeatures featuresFor(Quality resolved);

// The 3D pass's share of the window's pixels per axis; the UI is always drawn at full size.
// Each quality has a ceiling (what it draws when the budget is met) and a floor (how far it
// may fall when frames run late). Steps are coarse and rare, so the picture never shimmers.
class RenderScaleGovernor {
public:
    explicit RenderScaleGovernor(Quality resolved = Quality::High, double budgetSeconds = 1.0 / 60.0);
    void setQuality(Quality resolved);
    void setBudget(double seconds) { budget_ = seconds; }
    // After each frame: the time it took to make (not counting a wait for the display).
    void frame(double seconds);
    float scale() const { return scale_; }
    float ceiling() const { return max_; }
    float floor() const { return min_; }

    static constexpr int kWindow = 30;  // frames averaged before each decision

private:
    float scale_ = 1.0f, min_ = 1.0f, max_ = 1.0f;
    double budget_;
    double sum_ = 0;
    int count_ = 0;
};

}  // namespace engine

namespace engine {

// The most device pixels per CSS pixel (window point) the 3D pass draws at each quality: at
// ratio 3 a phone's full-density view would cost nine times the pixels of its CSS size.
float pixelRatioCap(Quality resolved);
// The 3D pass's share of the drawable per axis on a screen of `pixelRatio`: the governor's
// scale brought under the quality's ratio cap, keeping the governor's drop below its ceiling.
// At ratio 1 it is the governor's own.
float cappedScale(const RenderScaleGovernor& governor, Quality resolved, float pixelRatio);

}  // namespace engine
