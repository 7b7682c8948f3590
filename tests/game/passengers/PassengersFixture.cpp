/*
 * Builds the scenes that the passenger tests drive by hand. One builder makes a full route with a
 * bus, its door points and cameras, a level object and a list of stations; the other makes only
 * stages, a checkpoint and a barrier trigger. Both store pointers to what they create in the
 * fixture's fields and then run one frame, so a test starts with live components. Sensors are
 * reached by calling their trigger reactions directly, since the fixture runs without physics.
 */
#include "PassengersFixture.h"

#include "game/passengers/Walker.h"

namespace game::passtest {

// The tag is what the tests vary, so a body can stand in for the bus or for other traffic. Each
// call makes a new object.
engine::Collider& PassengersFixture::collider(const std::string& tag) {
    GameObject& g = scene().create("Body_" + tag);
    g.tag = tag;
    return g.addComponent<engine::BoxCollider>();
}

namespace {
engine::BoxCollider& trigger(GameObject& g, glm::vec3 size) {
    auto& c = g.addComponent<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    return c;
}

// A template because the three walker types share these field names; it sets only what they have
// in common, and the caller adds the kerb and the role flags.
template <class W>
void outfit(W& w, GameObject* person, GameObject* chase, const std::vector<GameObject*>& points,
            const std::vector<GameObject*>& cams, float speed) {
    w.person = person;
    w.rccCam = chase;
    w.cube = points;
    w.busCam = cams;
    w.speed = speed;
}
}  // namespace

// Creates one station per entry in kinds, in that order. A station of kind Empty gets its sensors
// and kerb but no walker, and both its pick and drop flags stay false.
void PassengersFixture::buildRoute(std::vector<Kind> kinds, RouteOptions o) {
    // Stored before the scene is built, so the chosen bus is in place when the components start.
    prefs().setInt(keys::Bus, o.busKey);
    build([this, kinds, o](engine::Scene& s) {
        GameObject& start = s.create("StartCube");

        bus = &s.create("Bus");
        bus->tag = "Player";
        body = &bus->addComponent<engine::Rigidbody>();
        busBox = &bus->addComponent<engine::BoxCollider>();
        busBox->size = {2.5f, 3.0f, 10.0f};
        GameObject& front = s.create("FrontMarker", bus);
        front.tag = "FrontCube";
        // The box is 10 long, so 4.5 puts this marker just inside the front end, and the back
        // marker mirrors it. Separate tags let the station sensors tell the two ends apart.
        front.transform.localPosition = {0, 0.5f, 4.5f};
        frontMarker = &front.addComponent<engine::BoxCollider>();
        GameObject& back = s.create("BackMarker", bus);
        back.tag = "BackCube";
        back.transform.localPosition = {0, 0.5f, -4.5f};
        backMarker = &back.addComponent<engine::BoxCollider>();
        doorLeaf = &s.create("DoorLeaf", bus);
        doorLeaf->transform.localPosition = {1.25f, 0, 2.5f};
        content::addDoorClips(*bus, {doorLeaf});

        // Four door points and door cameras, one per bus model, told apart by position.
        doorPoints.clear();
        doorCams.clear();
        for (int i = 0; i < keys::kBusCount; ++i) {
            GameObject& p = s.create("DoorPoint" + std::to_string(i), bus);
            // The points step back along the bus by 1 each: model 0 stands at z 2.0, model 1 at
            // 1.0, so a wrong choice shows as a wrong position.
            p.transform.localPosition = {1.4f, 0, 2.0f - static_cast<float>(i)};
            doorPoints.push_back(&p);
            GameObject& cam = s.create("DoorCam" + std::to_string(i), bus);
            cam.addComponent<engine::Camera>();
            // Door cameras start inactive, which leaves the chase camera as the one in use until a
            // walker switches.
            cam.setActive(false);
            doorCams.push_back(&cam);
        }

        chase = &s.create("MainCamera");
        chase->tag = "MainCamera";
        chase->addComponent<engine::Camera>();
        chase->addComponent<ChaseCamera>();

        doorBtn = &s.create("DoorButton");
        doorBtn->setActive(false);

        GameObject& ctl = s.create("Level");
        level = &ctl.addComponent<GameStart>();
        level->levelTime = 300.0f;
        level->levelScore = 120;
        // The same bus fills all four slots, so any stored key from 0 to 3 selects it and only the
        // door point and camera differ.
        level->buses = {bus, bus, bus, bus};
        level->startCube = &start;
        door = &ctl.addComponent<openDoor>();
        door->doorBtn = doorBtn;
        route = &ctl.addComponent<activeArrow>();

        // The pointers from an earlier build are dropped, so index i refers to this route's
        // station.
        stations.clear();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            Station st;
            st.kind = kinds[i];
            std::string n = "Station" + std::to_string(i);
            st.stage = &s.create(n);
            if (o.withRing) {
                st.ring = &s.create(n + "Ring", st.stage);
                st.ring->tag = "Ring";
            }
            st.direction = &s.create(n + "Direction", st.stage);
            GameObject& sf = s.create(n + "Front", st.stage);
            trigger(sf, {4, 3, 2});
            st.front = &sf.addComponent<frontFind>();
            GameObject& sb = s.create(n + "Back", st.stage);
            trigger(sb, {4, 3, 2});
            st.back = &sb.addComponent<backFind>();
            GameObject& sfind = s.create(n + "Stop", st.stage);
            st.find = &sfind.addComponent<stationFind>();
            st.find->direction = st.direction;
            st.find->doorBtn = doorBtn;
            // A combined stop sets both flags, which is why it gets both a boarding and an
            // alighting figure below.
            st.find->pick = st.kind == Kind::Boarding || st.kind == Kind::Combined;
            st.find->drop = st.kind == Kind::Alighting || st.kind == Kind::Combined;

            st.kerb = &s.create(n + "Kerb", st.stage);
            // A combined stop uses 9 and ignores the option. Added to door point 0 at x 1.4, that
            // puts its kerb at x 10.4, against 15.4 for an alighting stop with the default 14.
            float drop = st.kind == Kind::Combined ? 9.0f : o.dropDistance;
            st.kerb->transform.localPosition = doorPoints[0]->transform.position() + glm::vec3(drop, 0, 0);

            if (st.find->pick) {
                st.figure = content::makePassenger(s, n + "Boarder", st.stage);
                st.figure.root->transform.localPosition = {5.0f, 0, 1.0f};
                trigger(*st.figure.root, {0.8f, 1.8f, 0.8f});
            }
            if (st.find->drop) {
                st.dropFigure = content::makePassenger(s, n + "Alighter", st.stage);
                st.dropFigure.root->setActive(false);
            }
            if (st.kind == Kind::Boarding) {
                st.boarder = &st.figure.root->addComponent<movePerson>();
                outfit(*st.boarder, st.figure.root, chase, doorPoints, doorCams, kSpeed);
            } else if (st.kind == Kind::Alighting) {
                // The walker sits on an object of its own because the figure it moves starts
                // inactive, and a component on an inactive object would not be live to run.
                GameObject& rider = s.create(n + "Rider", st.stage);
                st.alighter = &rider.addComponent<dropMove>();
                outfit(*st.alighter, st.dropFigure.root, chase, doorPoints, doorCams, kSpeed);
                st.alighter->cubeDrop = st.kerb;
                // True only for the final entry, and only when the option asks for it; a last
                // station of another kind leaves the option without effect.
                st.alighter->isComplete = o.lastWins && i + 1 == kinds.size();
            } else if (st.kind == Kind::Combined) {
                // Both halves of a combined stop use the same component type, so the flags pickP
                // and dropP decide which role each one plays.
                st.pickWalker = &st.figure.root->addComponent<pickDrop>();
                outfit(*st.pickWalker, st.figure.root, chase, doorPoints, doorCams, kSpeed);
                st.pickWalker->pickP = true;
                GameObject& rider = s.create(n + "Rider", st.stage);
                rider.tag = "DropPerson";
                trigger(rider, {0.8f, 1.8f, 0.8f});
                st.dropWalker = &rider.addComponent<pickDrop>();
                outfit(*st.dropWalker, st.dropFigure.root, chase, doorPoints, doorCams, kSpeed);
                st.dropWalker->dropP = true;
                st.dropWalker->cubeDrop = st.kerb;
            }
            // Stages are added in station order, so the route's counter and the index into
            // stations agree.
            route->cubes.push_back(st.stage);
            stations.push_back(st);
        }
        if (o.trailingStage) {
            trailing = &s.create("TrailingStage");
            route->cubes.push_back(trailing);
        }
    });
    frames(1);  // first-live steps
}

// Makes the guidance objects without a bus or stations. The arrow and activators start hidden
// while the deactivators and barriers start shown, so each switch a test expects is a visible
// change.
void PassengersFixture::buildGuidance(int stages) {
    build([this, stages](engine::Scene& s) {
        route = &s.create("Route").addComponent<activeArrow>();
        stageObjects.clear();
        for (int i = 0; i < stages; ++i) stageObjects.push_back(&s.create("Stage" + std::to_string(i)));
        route->cubes = stageObjects;

        arrow = &s.create("Arrow");
        arrow->setActive(false);
        activators = {&s.create("ShownAfter0"), &s.create("ShownAfter1")};
        hideAll(activators);
        deactivators = {&s.create("HiddenAfter0"), &s.create("HiddenAfter1")};
        GameObject& cp = s.create("Checkpoint");
        trigger(cp, {10, 4, 2});
        checkpoint = &cp.addComponent<showArrows>();
        checkpoint->arrow = arrow;
        checkpoint->cube_activators = activators;
        checkpoint->cube_Deactivators = deactivators;

        barriers = {&s.create("Barrier0"), &s.create("Barrier1")};
        GameObject& bt = s.create("BarrierTrigger");
        trigger(bt, {10, 4, 2});
        barrierTrigger = &bt.addComponent<removeBarrier>();
        barrierTrigger->barrier = barriers;
    });
    frames(1);
}

}  // namespace game::passtest
