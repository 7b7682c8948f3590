// The saloon seen through the glass: its lining and the rows of seats, upstairs too.
#include "content/world/BusBuild.h"

namespace content::world {

using engine::Mesh;

namespace {

std::shared_ptr<Mesh> seats(BusBuild& bus) {
    const BusDimensions& b = bus.dims;
    auto m = std::make_shared<Mesh>();
    std::vector<float> floors = {b.clearance + 0.3f};
    // Must equal the top of the floor block that buildShell adds to the lining.
    if (bus.index == 3) floors.push_back(2.36f);
    // The aisle is measured from the centre line, so the gap is 0.56 in all. At a width of 2.5
    // each seat is 0.87 wide and centred at 0.715, ending 0.1 short of the flank.
    float aisle = 0.28f, seatW = (b.width / 2 - 0.1f - aisle);
    // The back row runs the full width.
    addBlock(*m, {b.width - 0.3f, 0.12f, 0.4f}, {0, floors[0] + 0.45f, -b.length / 2 + 0.36f});
    addBlock(*m, {b.width - 0.3f, 0.6f, 0.1f}, {0, floors[0] + 0.75f, -b.length / 2 + 0.16f});
    for (float floorY : floors)
        for (float z = -b.length / 2 + 0.8f; z < bus.cabinFront() - 1.6f; z += 0.9f)
            for (float side : {-1.0f, 1.0f}) {
                float x = side * (aisle + seatW / 2);
                addBlock(*m, {seatW, 0.12f, 0.45f}, {x, floorY + 0.45f, z});
                addBlock(*m, {seatW, 0.6f, 0.1f}, {x, floorY + 0.75f, z - 0.25f});
            }
    m->name = "seats";
    m->computeBounds();
    return m;
}

}  // namespace

// Takes the lining mesh that buildShell has finished. The interior object has to be made first
// because the seats hang from it as a child.
void buildInterior(BusBuild& bus, std::shared_ptr<Mesh> lining) {
    bus.parts.interior = &bus.part("Interior", bus.parts.body, {}, std::move(lining), bus.mat.lining);
    bus.part("Seats", bus.parts.interior, {}, seats(bus), bus.mat.seat);
}

}  // namespace content::world
