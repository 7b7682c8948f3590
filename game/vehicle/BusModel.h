// The four bus models by bus index: size, mass and handling, bus 0 the smallest and lightest.
#pragma once

namespace game {

struct BusModel {
    // Body, metres; the object's origin is on the road between the axles.
    float length, width, height;
    float mass;  // kg
    float wheelbase, track, wheelRadius;
    float groundClearance;     // underside of the body above the road
    float centerOfMassHeight;  // kept low: a bus that leans hard must not roll over
    float topSpeedKmh, reverseTopSpeedKmh;
    float acceleration;       // m/s^2 from standstill at full throttle
    float brakeDeceleration;  // m/s^2 under full brake
    float maxSteerDeg;        // front-wheel lock at walking pace
    float highSpeedSteerDeg;  // lock left at top speed, so full lock stays drivable
    float steerRate;          // lock-to-centre travels per second for keys and buttons

    // Out of range reads as bus 0.
    static const BusModel& forIndex(int busIndex);
};

}  // namespace game
