// Scrolls the surface texture of its own object along U, making water or a belt appear to flow.
#pragma once
#include "game/shared/Common.h"

namespace game {

class OffsetVal : public Component {
public:
    float scrollSpeed = -1.0f;  // texture widths per second
    engine::MeshRenderer* rend = nullptr;

    void start() override;
    void update() override;
};

}  // namespace game
