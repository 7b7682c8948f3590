// The images and texts under some roots, faded together: each keeps its own alpha, times a share.
#pragma once
#include <unordered_map>

#include "engine/ui/UI.h"

namespace content::ui {

class FadeGroup {
public:
    // Takes in what `root` holds now; an element already taken keeps the alpha it had then.
    void collect(engine::GameObject* root);
    bool empty() const { return images_.empty() && texts_.empty(); }
    void apply(float share);

private:
    std::unordered_map<engine::UIImage*, float> images_;
    std::unordered_map<engine::UIText*, float> texts_;
};

}  // namespace content::ui
