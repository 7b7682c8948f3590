// The performance overlay, toggled with F3: the last four seconds' frame times as a graph and
// what each frame phase cost, drawn with the game's own UI on top of everything.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class UIImage;
class UIText;

class PerfOverlay : public Component {
public:
    // Filled by the window each frame: what the frame took to make, swap included (an idle
    // menu's wait is not), the internal 3D scale and the quality in force.
    double lastFrameSeconds = 0;
    float renderScale = 1.0f;
    std::string quality;

    void awake() override;
    void update() override;
    bool shown() const;

    static constexpr float kBudgetMs = 1000.0f / 60.0f;

private:
    void refreshText();
    GameObject* panel_ = nullptr;
    UIText* text_ = nullptr;
    std::vector<UIImage*> bars_;
    std::vector<double> frames_;  // end-to-end frame times, newest last
    double sinceText_ = 1e9;
};

}  // namespace engine
