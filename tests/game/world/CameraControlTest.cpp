// The camera button's views per bus model and the walk rules.
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/world/CameraControl.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

using game::CameraControl;

// Checks which camera shows the bus for each bus model and view, and how passenger walks interrupt
// that choice. buildCameras stores the bus, makes a chase camera, two dashboards and three lists
// of hidden bus cameras, and wires the dashboards and lists to one CameraControl. The tests press
// its button through nextCam, then compare the chase distance and height, the live objects and the
// camera the engine picks. Static flags carry the walk state and the hand-back request, and the
// component acts on them in its frame update, so a frame must run after they change.
class CameraViews : public WorldFixture {
protected:
    // A chase camera plus a side, front and sub camera per bus model, mounted higher in depth
    // so that a shown bus camera is the view the renderer draws.
    void buildCameras(int storedBus) {
        prefs().setInt(game::keys::Bus, storedBus);
        buildAndStart([this](Scene& s) {
            chaseObj = &make(s, "Chase");
            chaseObj->tag = "MainCamera";
            chaseCam = &chaseObj->addComponent<engine::Camera>();
            chase = &chaseObj->addComponent<game::ChaseCamera>();
            chase->distance = 12.0f;  // as the level start left it
            chase->height = 3.0f;
            dash1 = &make(s, "Dash1");
            dash2 = &make(s, "Dash2");
            for (int i = 0; i < 4; ++i) {
                // Each pass adds one camera to every list, so index i in all three belongs to bus
                // model i.
                for (auto* list : {&side, &front, &sub}) {
                    GameObject& g = make(s, "BusCam", {}, false);
                    g.addComponent<engine::Camera>().depth = 1.0f;
                    list->push_back(&g);
                }
            }
            cc = &make(s, "CameraControl").addComponent<CameraControl>();
            cc->dashboard1 = dash1;
            cc->dashboard2 = dash2;
            cc->sideCam = side;
            cc->frontCam = front;
            cc->subCam = sub;
        });
    }
    // Asks the engine which camera it would draw, since a live camera object need not be the one
    // on screen.
    engine::Camera* viewCam() { return engine::activeCamera(scene()); }
    void press(int n) {
        for (int i = 0; i < n; ++i) cc->nextCam();
    }

    GameObject *chaseObj{}, *dash1{}, *dash2{};
    engine::Camera* chaseCam{};
    game::ChaseCamera* chase{};
    std::vector<GameObject*> side, front, sub;
    CameraControl* cc{};
};

TEST_F(CameraViews, ViewsPerBusModel) {
    struct Case {
        int bus, view;
        float distance, height;
    };
    // View 2 repeats the numbers of view 0 for each bus, so it must write them again rather than
    // keep those of view 1: bus 2 goes from 9 and 7 back to 10 and 4.
    const Case cases[] = {
        {0, 0, 7.5f, 4}, {0, 1, 6, 5}, {0, 2, 7.5f, 4},  //
        {1, 0, 10, 4},   {1, 1, 7, 5}, {1, 2, 10, 4},    //
        {2, 0, 10, 4},   {2, 1, 9, 7}, {2, 2, 10, 4},    //
        {3, 0, 10, 4},   {3, 1, 6, 5}, {3, 2, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bus " + std::to_string(c.bus) + " view " + std::to_string(c.view));
        game::resetStatics();
        side.clear(), front.clear(), sub.clear();
        buildCameras(c.bus);
        // The fixture tags the chase object MainCamera but never assigns rccCam, so the component
        // has to find it by itself.
        EXPECT_EQ(cc->rccCam, chaseObj);
        EXPECT_FLOAT_EQ(chase->distance, 12.0f) << "going live applies no view";
        press(c.view == 0 ? 3 : c.view);  // view 0 is reached by going round once
        EXPECT_EQ(cc->camIndex, c.view);
        EXPECT_FLOAT_EQ(chase->distance, c.distance);
        EXPECT_FLOAT_EQ(chase->height, c.height);
        frames(1);
        if (c.view == 2) {
            EXPECT_FALSE(chaseObj->isLive());
            EXPECT_EQ(viewCam(), side[c.bus]->getComponent<engine::Camera>());
        } else {
            EXPECT_TRUE(chaseObj->isLive());
            EXPECT_EQ(viewCam(), chaseCam);
        }
        // View 2 shows the stored bus's side camera and no other; in views 0 and 1 all four stay
        // hidden.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(side[i]->isLive(), c.view == 2 && i == c.bus) << i;
    }
}

TEST_F(CameraViews, UnknownViewOnlyLowersTheHandBack) {
    buildCameras(1);
    cc->nextCam();
    // An index past the three views matches no case. The distance of 7 expected below is what view
    // 1 of bus 1 had already set, so it shows that nothing new was applied.
    cc->camIndex = 7;
    CameraControl::cameraChanged = true;
    cc->changeCam();
    EXPECT_FALSE(CameraControl::cameraChanged);
    EXPECT_FLOAT_EQ(chase->distance, 7.0f);
    EXPECT_TRUE(chaseObj->isLive());
}

TEST_F(CameraViews, WalkHidesBusCamerasBlocksTheButtonAndHandBackReturnsToViewZero) {
    struct Walk {
        const char* name;
        bool* flag;
    };
    // Both walks must behave alike, so each pass raises one static flag through its address and
    // runs the same checks.
    for (Walk w : {Walk{"boarding", &game::movePerson::isMove}, Walk{"alighting", &game::dropMove::isBack}}) {
        SCOPED_TRACE(w.name);
        game::resetStatics();
        side.clear(), front.clear(), sub.clear();
        buildCameras(2);
        press(2);
        front[2]->setActive(true);  // whatever the scene shows, the walk hides
        sub[2]->setActive(true);
        // The bus camera has to be showing first, or finding it hidden after the walk starts would
        // prove nothing.
        ASSERT_TRUE(side[2]->isLive());

        *w.flag = true;
        frames(1);
        EXPECT_FALSE(side[2]->isLive());
        EXPECT_FALSE(front[2]->isLive());
        EXPECT_FALSE(sub[2]->isLive());
        EXPECT_FALSE(dash1->isLive());
        EXPECT_FALSE(dash2->isLive());
        cc->nextCam();
        EXPECT_EQ(cc->camIndex, 2) << "the button does nothing during the walk";
        // The chase camera was hidden by view 2 and the walk does not bring it back; that waits
        // for the hand-back.
        EXPECT_FALSE(chaseObj->isLive());

        *w.flag = false;
        // The request is raised after the walk flag is down and is used up by the next frame,
        // which applies view 0 of bus 2, hence the distance of 10.
        CameraControl::cameraChanged = true;  // the walker hands the view back
        frames(1);
        EXPECT_EQ(cc->camIndex, 0);
        EXPECT_FALSE(CameraControl::cameraChanged);
        EXPECT_TRUE(chaseObj->isLive());
        EXPECT_FLOAT_EQ(chase->distance, 10.0f);
        EXPECT_EQ(viewCam(), chaseCam);
    }
}

// Unlike the two walk flags above, isPickDrop neither hides the bus camera and dashboards nor
// blocks the button, so the third press goes round from view 2 to view 0.
TEST_F(CameraViews, CombinedStopWalkLeavesViewsAndButtonAlone) {
    buildCameras(0);
    game::pickDrop::isPickDrop = true;
    press(2);
    frames(5);
    EXPECT_EQ(cc->camIndex, 2);
    EXPECT_TRUE(side[0]->isLive());
    EXPECT_TRUE(dash1->isLive());
    EXPECT_TRUE(dash2->isLive());
    cc->nextCam();
    EXPECT_EQ(cc->camIndex, 0);
    EXPECT_TRUE(chaseObj->isLive());
}

}  // namespace
}  // namespace world_test
