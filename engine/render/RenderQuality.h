// Render quality and the internal 3D resolution that follows the frame budget.
#pragma once
#include <optional>
#include <string>

namespace engine {

// Auto means low on a renderer that rasterises on the CPU, high otherwise.
enum class Quality { Auto, Low, Medium, High };

std::optional<Quality> parseQuality(const std::string& name);  // "auto", "low", "medium", "high"
const char* qualityName(Quality q);
Quality resolveQuality(Quality q, bool softwareRenderer);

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
