// One of a station's two contact markers, painted on the road over its sensor.
#pragma once
#include <memory>

#include "engine/render/Render.h"

namespace content {

// Lights when the station's own sensor (frontFind or backFind) latches the matching end of the
// bus, and stays lit; it keeps no latch of its own.
class BayContact : public engine::Component {
public:
    bool front = true;
    std::shared_ptr<engine::Material> paint;
    bool lit = false;

    void light(bool on);
};

// Paints the marker over `sensor`'s box and hangs a contact on the sensor's latch. Null when the
// sensor has no box to paint over.
BayContact* addBayContact(engine::Scene& s, engine::GameObject& sensor, bool front);

}  // namespace content
