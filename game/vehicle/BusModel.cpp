#include "game/vehicle/BusModel.h"

#include <array>

#include "game/shared/SavedKeys.h"

namespace game {

const BusModel& BusModel::forIndex(int busIndex) {
    // Bigger buses are heavier, slower to pick up, brake softer and turn wider; each still reaches
    // 50 km/h in about four to six seconds and stops from it in well under two of its lengths.
    static const std::array<BusModel, keys::kBusCount> models{{
        // len   wid   hgt   mass    wb    track r     clear com   top   rev   acc   brk   lock  hi    rate
        {8.5f, 2.30f, 2.9f, 6000.0f, 4.6f, 1.95f, 0.45f, 0.35f, 0.95f, 95.0f, 22.0f, 4.2f, 7.5f, 40.0f, 9.0f, 2.6f},
        {10.5f, 2.45f, 3.1f, 9000.0f, 5.6f, 2.05f, 0.50f, 0.35f, 1.00f, 90.0f, 20.0f, 3.7f, 6.8f, 38.0f, 8.0f, 2.4f},
        {12.0f, 2.55f, 3.3f, 12000.0f, 6.4f, 2.10f, 0.52f, 0.35f, 1.05f, 85.0f, 18.0f, 3.3f, 6.3f, 36.0f, 7.0f, 2.2f},
        {13.5f, 2.55f, 3.9f, 15500.0f, 7.2f, 2.15f, 0.55f, 0.35f, 1.15f, 80.0f, 16.0f, 3.0f, 6.0f, 34.0f, 6.0f, 2.0f},
    }};
    return models[keys::clampIndex(busIndex, keys::kBusCount)];
}

}  // namespace game
