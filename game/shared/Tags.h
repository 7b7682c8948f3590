// Every object tag the game looks for, spelled once: a misspelt tag finds nothing and fails quietly.
#pragma once

namespace game::tags {

inline constexpr const char* Player = "Player";              // the bus the player drives
inline constexpr const char* MainCamera = "MainCamera";      // the chase camera
inline constexpr const char* MovingCar = "MovingCar";        // traffic cars and the train: a crash
inline constexpr const char* MovingPerson = "MovingPerson";  // pedestrians crossing: a crash
inline constexpr const char* Water = "Water";                // the bus sinks: a crash
inline constexpr const char* DropPerson = "DropPerson";      // an alighting walker, started inside the bus

}  // namespace game::tags
