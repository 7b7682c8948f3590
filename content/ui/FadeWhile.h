// Clears the look of some roots while a condition holds, leaving them live: what is hidden keeps
// its place and its taps (a replay's recorded taps still land where they did).
#pragma once
#include <functional>
#include <vector>

#include "content/ui/FadeGroup.h"
#include "engine/core/Component.h"

namespace content::ui {

class FadeWhile : public engine::Component {
public:
    std::vector<engine::GameObject*> roots;
    std::function<bool()> when;
    bool hiding() const { return hidden_; }
    void lateUpdate() override;

private:
    FadeGroup group_;
    bool hidden_ = false;
};

}  // namespace content::ui
