/*
 * Builds everything a level shows on screen, from clock and pedals to the result and help panels,
 * in one pass when the level is set up. buildLevelHud makes the canvas and passes it with one
 * LevelHud through a chain of builders, which hang their widgets on the canvas and leave pointers
 * in that struct for the code that drives them later. Much starts inactive, so building decides
 * the look and the first state, not the moment of showing. The order of the chain matters: later
 * siblings draw over earlier ones, the offers need the complete panel, and the veils need pointers
 * from nearly all the builders.
 */
#include "content/hud/LevelHud.h"

#include <algorithm>
#include <functional>

#include "content/ui/ControlsFade.h"
#include "content/ui/Countdown.h"
#include "content/ui/DriveHelp.h"
#include "content/ui/FadeWhile.h"
#include "content/ui/Flash.h"
#include "content/ui/Icons.h"
#include "content/ui/PanelEase.h"
#include "content/ui/ProgressBar.h"
#include "content/ui/TiltAsk.h"
#include "engine/anim/Animation.h"
#include "game/frontend/LoadLevel.h"
#include "game/play/Replay.h"
#include "game/play/RingStep.h"

namespace content {

using namespace ui;
using engine::UIText;

namespace {

// The complete panel's card and the double-coins offer that opens beside it.
constexpr glm::vec2 kCompleteCard{620, 600}, kOfferCard{560, 300};

// A full-screen picture with a big caption: time up, crashed, level complete.
GameObject& banner(Scene& s, GameObject* parent, const char* name, const char* text, glm::vec4 color) {
    // Offsets grow downwards, so -120 lifts the banner above the screen's middle. It does not
    // block, and it starts inactive: the caller keeps the reference to switch it on.
    GameObject& g =
        rect(s, parent, name, {at::center, {0, -120}, {620, 150}}, {.color = color, .radius = 26, .blocks = false});
    label(s, &g, std::string(name) + "Text", text, {at::center, {0, 0}, {600, 130}}, {.fontSize = 72, .bold = true});
    g.setActive(false);
    return g;
}

// The y of -30 and the size of 56 match the rate panel's star buttons and their empty stars, so a
// star given the same x covers the empty one exactly. Move one and the other must follow.
GameObject& star(Scene& s, GameObject* parent, const std::string& name, float x, glm::vec4 color) {
    return icon(s, parent, name, icons::star(), {at::center, {x, -30}, {56, 56}}, color);
}

// A modal panel of the level: the shade, a dark card and its title.
GameObject& titledDialog(Scene& s, GameObject* parent, const std::string& name, const std::string& title,
                         glm::vec2 size, GameObject*& card) {
    // An opaque card: what the level showed before (a banner, the HUD) must not show through.
    glm::vec4 face = colors::panel;
    face.a = 1.0f;
    // The returned object is the whole modal with its shade, the one to switch on and off; the
    // card comes back through the reference parameter, and content belongs on that.
    GameObject& d = dialog(s, parent, name, size, {.color = face}, card);
    // The title gets the card's width less 20 units at each side: 580 on a card 620 wide.
    label(s, card, name + "Title", title, {at::top, {0, 46}, {size.x - 40, 60}}, {.fontSize = 40, .bold = true});
    return d;
}

// The clock, the buttons along the top and the signs under it.
void buildTopBar(Scene& s, LevelHud& h, GameObject* c) {
    // The box is not stored in LevelHud. veilHud reaches it as the clock's parent, so the clock
    // has to stay its direct child.
    GameObject& timerBox =
        rect(s, c, "TimerBox", {at::top, {0, 46}, {250, 70}}, {.color = colors::panel, .radius = 20, .blocks = false});
    h.clock = &rect(s, &timerBox, "Clock", {at::left, {16, 0}, {40, 40}},
                    {.color = colors::gold, .radius = 20, .blocks = false});
    // The pulse is only set up here, not started. It scales the clock evenly by 1 + 0.25e: e = 0
    // leaves it at its own size, 0.5 gives 1.125 and 1 gives 1.25.
    auto& pulse = h.clock->addComponent<engine::TweenPlayer>();
    pulse.duration = 0.35;
    pulse.apply = [](GameObject& g, float e) { g.transform.localScale = glm::vec3(1.0f + 0.25f * e); };
    h.timerTxt =
        &label(s, &timerBox, "TimerText", "", {at::center, {28, 0}, {160, 60}}, {.fontSize = 44, .bold = true});

    h.pauseBtn =
        &iconButton(s, c, "PauseBtn", icons::pause(), {at::topLeft, {50, 46}, {70, 70}}, {.color = colors::neutral});
    // Offsets count from the anchored edge to the widget's near side. The camera button takes 50
    // to 130 units in from the right, and the share button starts at 145, which leaves 15 between
    // them.
    h.cameraBtn = &iconButton(s, c, "CameraBtn", icons::camera(), {at::topRight, {-50, 46}, {80, 70}},
                              {.color = colors::neutral});
    h.shareBtn =
        &iconButton(s, c, "ShareBtn", icons::share(), {at::topRight, {-145, 46}, {80, 70}}, {.color = colors::neutral});

    // Despite the field's name this is a non-blocking rectangle with a caption, not a button: a
    // sign that starts hidden.
    h.doorBtn =
        &rect(s, c, "DoorBtn", {at::top, {0, 130}, {300, 56}}, {.color = colors::go, .radius = 18, .blocks = false});
    label(s, h.doorBtn, "DoorText", "DOORS OPEN", {at::center, {0, 0}, {280, 50}}, {.fontSize = 30, .bold = true});
    h.doorBtn->setActive(false);

    // Between the map and the comfort gauge, above the bus: lower down it would hide the stop.
    h.warningPannel = &rect(s, c, "WarningPanel", {at::top, {-120, 200}, {540, 60}},
                            {.color = colors::warn, .radius = 18, .blocks = false});
    label(s, h.warningPannel, "WarningText", "Slow down: stop ahead", {at::center, {0, 0}, {520, 54}},
          {.color = colors::textDark, .fontSize = 30, .bold = true});
    h.warningPannel->setActive(false);

    // Indicators, left and right of the timer.
    h.leftLightOnBtn = &iconButton(s, c, "LeftLightOnBtn", icons::arrowLeft(), {at::top, {-200, 46}, {70, 70}},
                                   {.color = colors::neutral});
    // Takes the very place of the neutral left arrow, so one of the two should be active at a
    // time. The pair starts with the neutral one showing, and the right-hand pair below works the
    // same way.
    h.LeftLightOffBtn = &iconButton(s, c, "LeftLightOffBtn", icons::arrowLeft(), {at::top, {-200, 46}, {70, 70}},
                                    {.color = colors::warn});
    h.LeftLightOffBtn->setActive(false);
    h.RightLightOnBtn = &iconButton(s, c, "RightLightOnBtn", icons::arrowRight(), {at::top, {200, 46}, {70, 70}},
                                    {.color = colors::neutral});
    h.RightLightOffBtn = &iconButton(s, c, "RightLightOffBtn", icons::arrowRight(), {at::top, {200, 46}, {70, 70}},
                                     {.color = colors::warn});
    h.RightLightOffBtn->setActive(false);
}

// The gear selector, bottom centre: the lit half is red.
void buildGear(Scene& s, LevelHud& h, GameObject* c) {
    // Two halves of 96 fit in 210 with 6 units around them: 6 to 102 and 108 to 204. The box is
    // kept in no field; buildLevelHud finds it through forwardBtn's parent when it lists what
    // fades.
    GameObject& gear =
        rect(s, c, "Gear", {at::bottom, {0, -52}, {210, 72}}, {.color = colors::panel, .radius = 20, .blocks = false});
    // The button's own colour is fully transparent. It is there for the tap, and the red and black
    // plates inside it are what the player sees.
    h.forwardBtn =
        &button(s, &gear, "ForwardBtn", "", {at::left, {6, 0}, {96, 60}}, {.color = {0, 0, 0, 0}, .fontSize = 26});
    h.forwardRed = &rect(s, h.forwardBtn, "ForwardRed", {at::center, {0, 0}, {96, 60}},
                         {.color = colors::danger, .radius = 16, .blocks = false});
    // The black plate lies over the red one at the same place, so red shows only while black is
    // inactive. The letter is added after both and stays readable on either.
    h.forwardBlack = &rect(s, h.forwardBtn, "ForwardBlack", {at::center, {0, 0}, {96, 60}},
                           {.color = {0.05f, 0.05f, 0.06f, 1}, .radius = 16, .blocks = false});
    label(s, h.forwardBtn, "ForwardText", "D", {at::center, {0, 0}, {90, 56}}, {.fontSize = 34, .bold = true});
    h.reverseBtn =
        &button(s, &gear, "ReverseBtn", "", {at::right, {-6, 0}, {96, 60}}, {.color = {0, 0, 0, 0}, .fontSize = 26});
    h.reverseRed = &rect(s, h.reverseBtn, "ReverseRed", {at::center, {0, 0}, {96, 60}},
                         {.color = colors::danger, .radius = 16, .blocks = false});
    h.reverseBlack = &rect(s, h.reverseBtn, "ReverseBlack", {at::center, {0, 0}, {96, 60}},
                           {.color = {0.05f, 0.05f, 0.06f, 1}, .radius = 16, .blocks = false});
    label(s, h.reverseBtn, "ReverseText", "R", {at::center, {0, 0}, {90, 56}}, {.fontSize = 34, .bold = true});
    // The selector starts in D: forward shows its red plate, reverse its black one, and the DRIVE
    // sign is on. A change of gear has to switch both plates of both halves and the two signs
    // together.
    h.forwardBlack->setActive(false);
    h.reverseRed->setActive(false);
    // The sign hangs on the canvas, not on the gear box, so whatever hides or fades the box must
    // name the two signs as well. Both share one place and alternate.
    h.forward =
        &label(s, c, "GearForwardSign", "DRIVE", {at::bottom, {0, -128}, {200, 32}}, {.fontSize = 24}).gameObject();
    h.reverse = &label(s, c, "GearReverseSign", "REVERSE", {at::bottom, {0, -128}, {200, 32}},
                       {.color = colors::warn, .fontSize = 24})
                     .gameObject();
    h.reverse->setActive(false);
}

// Steering by buttons or by the wheel (the vehicle shows the one the stored mode asks for),
// pedals on the right, as a thumb finds them.
void buildDriveControls(Scene& s, LevelHud& h, GameObject* c) {
    // One layer holds the steering, the pedals and the handbrake, and later the horn, so they can
    // be hidden or faded through a single object. It has to exist before buildDriveExtras adds the
    // horn.
    h.controls = &layer(s, c, "DriveControls");
    glm::vec4 pad{0.12f, 0.14f, 0.18f, 0.72f};
    h.steerButtons = &layer(s, h.controls, "SteerButtons");
    // Returns the UIButton component rather than the object, because LevelHud keeps the driving
    // controls in that form.
    auto ctl = [&](GameObject* parent, const char* name, const char* cap, Place p, glm::vec4 col) {
        return button(s, parent, name, cap, p, {.color = col, .fontSize = 24}).getComponent<engine::UIButton>();
    };
    // The left arrow spans 36 to 166 from the left edge and the right one 186 to 316, a gap of 20
    // between two large targets.
    h.leftBtn = iconButton(s, h.steerButtons, "SteerLeftBtn", icons::arrowLeft(),
                           {at::bottomLeft, {36, -36}, {130, 130}}, {.color = pad})
                    .getComponent<engine::UIButton>();
    h.rightBtn = iconButton(s, h.steerButtons, "SteerRightBtn", icons::arrowRight(),
                            {at::bottomLeft, {186, -36}, {130, 130}}, {.color = pad})
                     .getComponent<engine::UIButton>();
    // From the right edge the gas takes 36 to 156, the brake 176 to 306 and the handbrake 326 to
    // 422, each 20 units from the next. Widening one means shifting those to its left.
    h.gasBtn =
        ctl(h.controls, "GasBtn", "GAS", {at::bottomRight, {-36, -36}, {120, 170}}, {0.13f, 0.52f, 0.22f, 0.85f});
    h.brakeBtn =
        ctl(h.controls, "BrakeBtn", "BRAKE", {at::bottomRight, {-176, -36}, {130, 130}}, {0.62f, 0.14f, 0.12f, 0.85f});
    h.handbrakeBtn = ctl(h.controls, "HandbrakeBtn", "P", {at::bottomRight, {-326, -36}, {96, 90}}, pad);
    // Shares the bottom left corner with the steering buttons, so the two must not be shown
    // together. The radius is half the side, which makes the square a disc; change both together.
    h.steeringWheel = &rect(s, h.controls, "SteeringWheel", {at::bottomLeft, {36, -36}, {250, 250}},
                            {.color = {0.92f, 0.92f, 0.95f, 0.8f}, .radius = 125.0f});
    // A plain rectangle has no button of its own, so one is added to take the thumb. The hub,
    // spoke and mark do not block, which leaves the whole disc to this one button.
    h.steeringWheel->addComponent<engine::UIButton>();
    rect(s, h.steeringWheel, "WheelHub", {at::center, {0, 0}, {90, 90}},
         {.color = {0.15f, 0.16f, 0.2f, 0.9f}, .radius = 45, .blocks = false});
    rect(s, h.steeringWheel, "WheelSpoke", {at::center, {0, 0}, {230, 22}},
         {.color = {0.15f, 0.16f, 0.2f, 0.9f}, .radius = 8, .blocks = false});
    // The hub and spoke look the same after half a turn, so this mark is what tells the wheel's
    // top from its bottom. As a child it turns with the wheel.
    rect(s, h.steeringWheel, "WheelMark", {at::top, {0, 6}, {16, 40}},
         {.color = colors::warn, .radius = 6, .blocks = false});
}

// Speed bottom right above the gas, the next stop and the bay guide top right under the camera
// buttons, the route map top left: all clear of the thumbs' controls.
void buildSpeedo(Scene& s, LevelHud& h, GameObject* c) {
    // The gas pedal's top edge is 206 units above the bottom (36 + 170), and the speed box starts
    // at 220. A taller pedal would run into it.
    h.speedo = &rect(s, c, "Speedo", {at::bottomRight, {-36, -220}, {210, 100}},
                     {.color = colors::panel, .radius = 20, .blocks = false});
    GameObject& dial =
        picture(s, h.speedo, "SpeedDial", {at::left, {10, 0}, {84, 84}}, {.color = colors::neutral, .radius = 42});
    // The coloured arc has the dial's size and covers it as it fills. The hub of 60 over a disc of
    // 84 then leaves a ring 12 units wide, so the hub must be added after the arc.
    GameObject& arc =
        picture(s, &dial, "SpeedArc", {at::center, {0, 0}, {84, 84}}, {.color = colors::go, .radius = 42});
    h.speedDial = arc.getComponent<engine::UIImage>();
    h.speedDial->fill = engine::UIImage::Fill::Radial360;
    h.speedDial->fillAmount = 0.0f;
    picture(s, &dial, "SpeedHub", {at::center, {0, 0}, {60, 60}}, {.color = colors::panel, .radius = 30});
    // Number and unit are both right-aligned at the same inset, so going from one digit to two or
    // three grows to the left and the unit stays under the last digit.
    h.speedTxt = &label(s, h.speedo, "SpeedText", "0", {at::right, {-12, -14}, {100, 56}},
                        {.fontSize = 46, .bold = true, .align = engine::UIText::Align::Right});
    h.speedUnitTxt = &label(s, h.speedo, "SpeedUnit", "km/h", {at::right, {-12, 30}, {100, 32}},
                            {.color = colors::gold, .fontSize = 24, .align = engine::UIText::Align::Right});
}

// Builds the route readouts as empty shells: texts without content, a map without dots, a guide
// with its parts at the left end. DrivingHud fills them through the LevelHud it is given, and
// addDrivingHud makes the map's dots.
void buildRouteInfo(Scene& s, LevelHud& h, GameObject* c) {
    // The box ends 232 units below the top (136 + 96), and the bay guide starts at 244. Its left
    // side lies 356 from the right edge, and the comfort gauge begins at 364, so growing the box
    // in either direction touches a neighbour.
    h.nextStopBox = &rect(s, c, "NextStop", {at::topRight, {-36, 136}, {320, 96}},
                          {.color = colors::panel, .radius = 18, .blocks = false});
    h.nextStopTxt = &label(s, h.nextStopBox, "NextStopText", "", {at::top, {0, 8}, {300, 40}},
                           {.fontSize = 24, .bold = true, .align = engine::UIText::Align::Left});
    // The distance and the stops-left label share one row of 320 units: 10 + 100 + 196 + 10 = 316.
    // Width given to one has to come from the other.
    h.stopDistanceTxt =
        &label(s, h.nextStopBox, "StopDistance", "", {at::bottomLeft, {10, -8}, {100, 34}},
               {.color = colors::gold, .fontSize = 24, .bold = true, .align = engine::UIText::Align::Left});
    h.stopsLeftTxt = &label(s, h.nextStopBox, "StopsLeft", "", {at::bottomRight, {-10, -8}, {196, 34}},
                            {.fontSize = 24, .align = engine::UIText::Align::Right});

    h.routeMap = &button(s, c, "RouteMap", "", {at::topLeft, {36, 136}, {200, 200}},
                         {.color = {0.06f, 0.08f, 0.12f, 0.72f}, .radius = 18});
    // A zero-sized element in the middle of the map serves as its origin: whatever anchor a child
    // uses, its offset then counts from the map's centre. It is added before the mode letter, so
    // the letter stays over what is drawn in the area.
    h.mapArea = &element(s, h.routeMap, "MapArea", {at::center, {0, 0}, {0, 0}});
    h.mapModeTxt = &label(s, h.routeMap, "MapMode", "N", {at::topRight, {-6, 4}, {40, 32}},
                          {.color = colors::gold, .fontSize = 24, .bold = true});

    h.bayGuide = &rect(s, c, "BayGuide", {at::topRight, {-36, 244}, {300, 120}},
                       {.color = colors::panel, .radius = 18, .blocks = false});
    h.bayDistanceTxt =
        &label(s, h.bayGuide, "BayDistance", "", {at::top, {0, 6}, {280, 34}}, {.fontSize = 24, .bold = true});
    h.bayTrack =
        &picture(s, h.bayGuide, "BayTrack", {at::top, {0, 48}, {260, 16}}, {.color = colors::neutral, .radius = 8});
    // The zone and the bus mark hang on the track's left end, so their offsets count along its 260
    // units. The positions and widths given here are starting values. The mark comes second to lie
    // over the zone, and at 26 high on a track of 16 it sticks out 5 above and below.
    h.bayZone = &picture(s, h.bayTrack, "BayZone", {at::left, {0, 0}, {40, 16}}, {.color = colors::go, .radius = 6});
    h.bayBusMark =
        &picture(s, h.bayTrack, "BayBusMark", {at::left, {0, 0}, {30, 26}}, {.color = colors::text, .radius = 6});
    // Makes a captioned lamp and returns its image, so that lighting it is a change of colour.
    // With x at -70 and 70 and a width of 130, the two lamps stand 10 units apart.
    auto lamp = [&](const char* name, const char* caption, float x) {
        GameObject& g =
            picture(s, h.bayGuide, name, {at::bottom, {x, -8}, {130, 36}}, {.color = colors::neutral, .radius = 12});
        label(s, &g, std::string(name) + "Text", caption, {at::center, {0, 0}, {120, 32}},
              {.fontSize = 24, .bold = true});
        return g.getComponent<engine::UIImage>();
    };
    h.backLamp = lamp("BackLamp", "Rear", -70);
    h.frontLamp = lamp("FrontLamp", "Front", 70);
    h.bayGuide->setActive(false);

    h.comfortGauge = &rect(s, c, "ComfortGauge", {at::topRight, {-364, 142}, {108, 108}},
                           {.color = colors::panel, .radius = 18, .blocks = false});
    picture(s, h.comfortGauge, "ComfortTrack", {at::top, {0, 8}, {56, 56}}, {.color = colors::neutral, .radius = 28});
    GameObject& fill =
        picture(s, h.comfortGauge, "ComfortFill", {at::top, {0, 8}, {56, 56}}, {.color = colors::go, .radius = 28});
    // The gauge is a ring like the speed dial: the hub, 36 wide and 10 units lower than the disc
    // of 56, sits concentric and leaves a rim of 10. Unlike the speed arc, its fill amount is not
    // set here and keeps UIImage's default.
    h.comfortFill = fill.getComponent<engine::UIImage>();
    h.comfortFill->fill = engine::UIImage::Fill::Radial360;
    picture(s, h.comfortGauge, "ComfortHub", {at::top, {0, 18}, {36, 36}}, {.color = colors::panel, .radius = 18});
    label(s, h.comfortGauge, "ComfortCaption", "Comfort", {at::bottom, {0, -4}, {104, 32}}, {.fontSize = 24});
}

// The horn above the handbrake; recentring the tilt where the steering buttons sit in the other modes.
void buildDriveExtras(Scene& s, LevelHud& h, GameObject* c) {
    // Hangs on the controls layer, so it comes and goes with the pedals. The handbrake's top is at
    // 126 (36 + 90) and the horn starts at 140, with the same right edge.
    h.hornBtn = &button(s, h.controls, "HornBtn", "Horn", {at::bottomRight, {-326, -140}, {112, 80}},
                        {.color = {0.12f, 0.14f, 0.18f, 0.72f}, .fontSize = 24});
    // Hangs on the canvas rather than the controls layer, so it is switched by itself and listed
    // by itself among the things that fade. It starts hidden, in line with the pause panel's first
    // caption, which says steering is by buttons.
    h.recentreBtn = &button(s, c, "RecentreBtn", "Recentre", {at::bottomLeft, {36, -120}, {160, 70}},
                            {.color = {0.12f, 0.14f, 0.18f, 0.72f}, .fontSize = 24});
    h.recentreBtn->setActive(false);
    // Over the recentre button, where the left thumb is in tilt mode.
    addTiltAsk(s, c, {at::bottomLeft, {36, -214}, {420, 88}}, 26);
}

// The dashboards and the outcome banners, hidden until wanted.
void buildOutcomes(Scene& s, LevelHud& h, GameObject* c) {
    h.dashboard1 = &rect(s, c, "Dashboard1", {at::bottomLeft, {170, -60}, {220, 50}},
                         {.color = {0, 0, 0, 0.35f}, .radius = 12, .blocks = false});
    h.dashboard2 = &rect(s, c, "Dashboard2", {at::bottomRight, {-170, -60}, {220, 50}},
                         {.color = {0, 0, 0, 0.35f}, .radius = 12, .blocks = false});
    h.dashboard1->setActive(false);
    h.dashboard2->setActive(false);

    // The four banners take the same place, so two active at once would cover each other, the
    // later made on top. They are built before the panels and so lie beneath them.
    h.timeUpImg = &banner(s, c, "TimeUpImg", "TIME UP", colors::danger);
    h.failImg = &banner(s, c, "FailImg", "CRASHED!", colors::danger);
    h.failImg1 = &banner(s, c, "FailImg1", "WATCH OUT!", colors::danger);
    h.winImg = &banner(s, c, "WinImg", "WELL DONE!", colors::go);
}

// Level complete and level failed.
void buildResultPanels(Scene& s, LevelHud& h, GameObject* c) {
    // Each titledDialog call overwrites card, so a widget lands on the panel opened last. Moving a
    // line across the next call moves the widget to another panel.
    GameObject* card = nullptr;
    h.completePanel = &titledDialog(s, c, "CompletePanel", "Level complete", kCompleteCard, card);
    label(s, card, "RewardCaption", "Reward", {at::top, {0, 112}, {400, 36}}, {.fontSize = 28});
    h.winScores = &label(s, card, "WinScores", "0", {at::top, {0, 150}, {400, 76}},
                         {.color = colors::gold, .fontSize = 64, .bold = true});
    // The stars stand at x = -72, 0 and 72. Each place gets a grey star and a gold one over it;
    // the gold ones start hidden, so a rating of two is shown by activating the first two while
    // the third stays grey.
    for (int i = 0; i < 3; ++i) {
        glm::vec2 at{-72.0f + 72.0f * static_cast<float>(i), 232};
        icon(s, card, "RatingStarEmpty", icons::star(), {at::top, at, {60, 60}}, {0.30f, 0.34f, 0.42f, 1});
        GameObject& f = icon(s, card, "RatingStar", icons::star(), {at::top, at, {60, 60}}, colors::gold);
        f.setActive(false);
        h.ratingStars[static_cast<std::size_t>(i)] = &f;
    }
    // The three lines follow each other without a gap, at 294, 326 and 358, each 32 high. The last
    // ends at 390, and the row of wide buttons begins at 398 on the card of 600, so a fourth line
    // needs a taller card.
    h.runFiguresTxt = &label(s, card, "RunFigures", "", {at::top, {0, 294}, {580, 32}}, {.fontSize = 24});
    h.runMoreFiguresTxt = &label(s, card, "RunMoreFigures", "", {at::top, {0, 326}, {580, 32}}, {.fontSize = 24});
    h.runBestTxt = &label(s, card, "RunBest", "", {at::top, {0, 358}, {580, 32}},
                          {.color = colors::gold, .fontSize = 24, .bold = true});
    // Three buttons 160 wide, centred at -190, 0 and 190, leave 30 between them and span 540 of
    // the card's 620.
    h.completeMenuBtn = &button(s, card, "CompleteMenuBtn", "Menu", {at::bottom, {-190, -48}, {160, 72}},
                                {.color = colors::neutral, .fontSize = 26});
    h.completeReplayBtn = &button(s, card, "CompleteReplayBtn", "Replay", {at::bottom, {0, -48}, {160, 72}},
                                  {.color = colors::primary, .fontSize = 26});
    h.nextBtn = &engine::ui::mainAction(
        button(s, card, "NextBtn", "Next", {at::bottom, {190, -48}, {160, 72}}, {.color = colors::go, .fontSize = 26}));
    h.completeWatchBtn = &button(s, card, "CompleteWatchBtn", "Watch replay", {at::bottom, {-140, -150}, {260, 52}},
                                 {.color = colors::primary, .fontSize = 24});
    h.promoComplete =
        &engine::ui::outsideLink(button(s, card, "PromoComplete", "More games", {at::bottom, {140, -150}, {260, 52}},
                                        {.color = colors::neutral, .fontSize = 24}));
    h.completePanel->setActive(false);

    h.failpanel = &titledDialog(s, c, "FailPanel", "Level failed", {620, 440}, card);
    // What the player holds, not a prize: a plain balance badge, unlike the complete panel's gold reward.
    label(s, card, "CoinsCaption", "Your balance", {at::top, {0, 112}, {400, 36}}, {.fontSize = 28});
    GameObject& balance = picture(s, card, "FailBalance", {at::top, {0, 156}, {300, 72}},
                                  {.color = {0.06f, 0.08f, 0.12f, 1}, .radius = 36});
    icon(s, &balance, "FailBalanceCoin", icons::coin(), {at::left, {14, 0}, {46, 46}}, colors::gold);
    // Right-aligned in a field 200 wide that starts at 78, so a growing number runs left and keeps
    // clear of the coin, which ends at 60.
    h.failscores = &label(s, &balance, "FailScores", "0", {at::right, {-22, 0}, {200, 60}},
                          {.fontSize = 44, .bold = true, .align = engine::UIText::Align::Right});
    h.failMenuBtn = &button(s, card, "FailMenuBtn", "Menu", {at::bottom, {-110, -48}, {180, 72}},
                            {.color = colors::neutral, .fontSize = 26});
    h.failReplayBtn =
        &engine::ui::mainAction(button(s, card, "FailReplayBtn", "Try again", {at::bottom, {110, -48}, {180, 72}},
                                       {.color = colors::primary, .fontSize = 26}));
    h.failWatchBtn = &button(s, card, "FailWatchBtn", "Watch replay", {at::bottom, {-140, -150}, {260, 52}},
                             {.color = colors::primary, .fontSize = 24});
    h.promoFail =
        &engine::ui::outsideLink(button(s, card, "PromoFail", "More games", {at::bottom, {140, -150}, {260, 52}},
                                        {.color = colors::neutral, .fontSize = 24}));
    // Needs both the panel and its card, and card still means the fail panel's here. A
    // titledDialog call placed above this line would hand over the wrong one.
    content::ui::easeIn(*h.failpanel, card);
    h.failpanel->setActive(false);
}

// Sound and steering are stacks of buttons at one place each, with a single one active. Whoever
// handles a tap hides the button tapped and shows the next; the first state set here is sound on
// and steering by buttons.
void buildPausePanel(Scene& s, LevelHud& h, GameObject* c) {
    GameObject* card = nullptr;
    h.pausePanel = &titledDialog(s, c, "PausePanel", "Paused", {680, 500}, card);
    // Stands 30 left of centre to clear the promo button on the same row: it ends at x = 90 and
    // the button begins at 115. Centred, it would reach 120 and overlap.
    h.pauseTimerTxt =
        &label(s, card, "PauseTimer", "", {at::top, {-30, 110}, {240, 50}}, {.color = colors::gold, .fontSize = 36});
    h.resumeBtn = &engine::ui::mainAction(button(s, card, "ResumeBtn", "Resume", {at::center, {0, -30}, {260, 76}},
                                                 {.color = colors::go, .fontSize = 26}));
    h.pauseReplayBtn = &button(s, card, "PauseReplayBtn", "Restart", {at::center, {-150, 70}, {220, 64}},
                               {.color = colors::primary, .fontSize = 26});
    h.pauseMenuBtn = &button(s, card, "PauseMenuBtn", "Menu", {at::center, {150, 70}, {220, 64}},
                             {.color = colors::neutral, .fontSize = 26});
    // Each toggle shows the state now in force, in words and icon; a tap moves to the next.
    h.soundOffBtn = &button(s, card, "SoundOffBtn", "Sound: on", {at::bottom, {-175, -50}, {240, 56}},
                            {.color = colors::neutral, .fontSize = 24});
    leadIcon(s, *h.soundOffBtn, icons::soundOn(), colors::text);
    // The fields are named for what a tap does, the captions for what is in force. This one is
    // shown while the sound is off, because its tap turns the sound on.
    h.soundOnBtn = &button(s, card, "SoundOnBtn", "Sound: off", {at::bottom, {-175, -50}, {240, 56}},
                           {.color = colors::neutral, .fontSize = 24});
    leadIcon(s, *h.soundOnBtn, icons::soundOff(), colors::text);
    h.soundOnBtn->setActive(false);
    // The control-mode cycle shows one button, the one that switches away from the mode in use.
    h.tilt = &button(s, card, "TiltBtn", "Steering: buttons", {at::bottom, {125, -50}, {340, 56}},
                     {.color = colors::neutral, .fontSize = 24});
    leadIcon(s, *h.tilt, icons::buttons(), colors::text);
    // The same naming holds for steering: tilt shows while buttons steer, wheel while tilting
    // steers, and btn while the wheel does. Taps thus go round from buttons to tilt to wheel and
    // back to buttons.
    h.wheel = &button(s, card, "WheelBtn", "Steering: tilt", {at::bottom, {125, -50}, {340, 56}},
                      {.color = colors::neutral, .fontSize = 24});
    leadIcon(s, *h.wheel, icons::tilt(), colors::text);
    h.btn = &button(s, card, "BtnBtn", "Steering: wheel", {at::bottom, {125, -50}, {340, 56}},
                    {.color = colors::neutral, .fontSize = 24});
    leadIcon(s, *h.btn, icons::steeringWheel(), colors::text);
    h.wheel->setActive(false);
    h.btn->setActive(false);
    h.promoPause =
        &engine::ui::outsideLink(button(s, card, "PromoPause", "More games", {at::top, {225, 110}, {220, 52}},
                                        {.color = colors::neutral, .fontSize = 24}));
    h.pausePanel->setActive(false);
}

// The offers after a level: double the coins, rate the game, the house advert.
void buildOfferPanels(Scene& s, LevelHud& h, GameObject* c) {
    GameObject* card = nullptr;
    GameObject& dc = titledDialog(s, c, "DoubleCoinsPanel", "Double your coins?", kOfferCard, card);
    // The array's places are fixed: 0 is the whole panel, 1 the countdown ring on the video
    // button, 2 the refusal button. The refusal starts hidden, so opening the panel does not show
    // it by itself.
    h.DoubleCoinsPannel[0] = &dc;
    h.doubleBtn =
        &engine::ui::mainAction(button(s, card, "DoubleUpBtn", "Watch video: x2", {at::bottom, {0, -108}, {400, 80}},
                                       {.color = colors::go, .fontSize = 26}));
    h.DoubleCoinsPannel[1] = &countdownRing(s, *h.doubleBtn, colors::go, game::RingStep::kStep)->gameObject();
    h.DoubleCoinsPannel[2] = &button(s, card, "NoThanksDC", "No thanks", {at::bottom, {0, -34}, {200, 46}},
                                     {.color = colors::neutral, .fontSize = 24});
    h.DoubleCoinsPannel[2]->setActive(false);
    // It opens over the complete panel: side by side, so the run's figures stay in sight (the
    // canvas is at least 1280 wide), under a lighter shade that still keeps the panel's taps.
    constexpr float kGap = 24.0f, kSpan = kCompleteCard.x + kGap + kOfferCard.x;
    // The span is 620 + 24 + 560 = 1204. The offer moves right by 602 - 280 = 322 and covers 42 to
    // 602 from the centre. On a canvas 1280 wide that leaves 38 units at each side.
    card->getComponent<engine::RectTransform>()->offset.x = kSpan / 2 - kOfferCard.x / 2;
    dc.getComponent<engine::UIImage>()->color.a = 0.25f;
    // Goes on the complete panel, so buildResultPanels must have run before this.
    auto& aside = h.completePanel->addComponent<StepAside>();
    // The card is found by its name, the panel's name with Card added. If either the panel or the
    // naming in dialog changes, no child matches and aside.card is left unset.
    for (GameObject* part : h.completePanel->children())
        if (part->name == "CompletePanelCard") aside.card = part;
    aside.beside = &dc;
    // The other half of the layout: 310 - 602 = -292 moves the complete card to -602 to 18, and
    // the offer begins at 42, the gap of 24. Both shifts come from the same constants, so a new
    // card size keeps them in step.
    aside.by = {kCompleteCard.x / 2 - kSpan / 2, 0.0f};
    dc.setActive(false);

    GameObject& rate = titledDialog(s, c, "RatePanel", "Enjoying the ride?", {640, 420}, card);
    // Place 0 is the whole panel, 1 the reply to a low rating and 2 the reply to a high one. The
    // replies share one spot and start hidden, so at most one should be active.
    h.rateOptions[0] = &rate;
    const char* starNames[] = {"onestar", "twostar", "threestar", "fourstar", "fivestar"};
    for (int i = 0; i < 5; ++i) {
        // Gives -180, -90, 0, 90 and 180: five buttons 70 wide with 20 between them, centred on
        // the card.
        float x = -180.0f + 90.0f * i;
        h.starBtns[i] = &button(s, card, std::string("Star_") + starNames[i], "", {at::center, {x, -30}, {70, 70}},
                                {.color = colors::neutral, .fontSize = 26});
        icon(s, h.starBtns[i], "EmptyStar", icons::star(), {at::center, {0, 0}, {56, 56}}, {0.55f, 0.6f, 0.7f, 1});
        // The gold star hangs on the card, not in the button, and is added after it, so it covers
        // the empty star. Index i here matches starBtns[i], while the object's name counts from 1.
        h.filledStars[i] = &star(s, card, "FilledStar" + std::to_string(i + 1), x, colors::gold);
        h.filledStars[i]->setActive(false);
    }
    // A transparent, non-blocking group: the reply's text and its button appear and vanish
    // together through this one object.
    h.rateOptions[1] =
        &rect(s, card, "RateReplyLow", {at::bottom, {0, -80}, {560, 110}}, {.color = {0, 0, 0, 0}, .blocks = false});
    label(s, h.rateOptions[1], "RateReplyLowText", "Thanks! We will keep improving.", {at::top, {0, 2}, {540, 38}},
          {.fontSize = 24});
    h.rateNoThanksBtns[0] = &button(s, h.rateOptions[1], "RateLowClose", "Back to menu",
                                    {at::bottom, {0, -4}, {260, 52}}, {.color = colors::primary, .fontSize = 24});
    h.rateOptions[1]->setActive(false);
    h.rateOptions[2] =
        &rect(s, card, "RateReplyHigh", {at::bottom, {0, -80}, {560, 110}}, {.color = {0, 0, 0, 0}, .blocks = false});
    label(s, h.rateOptions[2], "RateReplyHighText", "Wonderful! Rate us in the store?", {at::top, {0, 2}, {540, 38}},
          {.fontSize = 24});
    h.rateLinkBtn =
        &engine::ui::outsideLink(button(s, h.rateOptions[2], "RateLinkBtn", "Rate now",
                                        {at::bottom, {-130, -4}, {220, 52}}, {.color = colors::go, .fontSize = 24}));
    // The closing buttons follow the replies in order: index 0 closes the low reply,
    // rateOptions[1], and index 1 the high one, rateOptions[2].
    h.rateNoThanksBtns[1] = &button(s, h.rateOptions[2], "RateHighClose", "Not now", {at::bottom, {130, -4}, {220, 52}},
                                    {.color = colors::neutral, .fontSize = 24});
    h.rateOptions[2]->setActive(false);
    rate.setActive(false);

    // A bare rectangle rather than a titled dialog, so it has neither shade nor title. It is also
    // absent from the panels that get the menu's button look, so its close button keeps the style
    // given here.
    h.adImg = &rect(s, c, "AdImg", {at::center, {0, 0}, {700, 400}}, {.color = colors::panelLight, .radius = 20});
    h.adCloseBtn = &button(s, h.adImg, "AdImgClose", "X", {at::topRight, {-30, 30}, {44, 44}},
                           {.color = colors::neutral, .fontSize = 24});
    h.adImg->setActive(false);
}

// Starts as an ordinary titled dialog, whose card is then placed again at the top with the same
// size of 580 by 300. The two sizes must agree, because the title's width is worked out from the
// first.
void buildRespawnPanel(Scene& s, LevelHud& h, GameObject* c) {
    GameObject* card = nullptr;
    GameObject& respawn = titledDialog(s, c, "RespawnPanel", "Crashed! Continue?", {580, 300}, card);
    // Up top, over the clock: the crash view keeps the bus and what struck it in the lower half.
    engine::RectTransform::place(*card->getComponent<engine::RectTransform>(), at::top, {0, 16}, {580, 300});
    h.RespawnPannel = &respawn;
    h.respawnBtn =
        &engine::ui::mainAction(button(s, card, "RespawnBtn", "Watch video: respawn",
                                       {at::bottom, {0, -108}, {460, 80}}, {.color = colors::go, .fontSize = 26}));
    // Keeps the component that countdownRing returns, where the double-coins offer keeps the
    // ring's object. Both use the same kStep, so the two rings move at one pace.
    h.respawnFill = countdownRing(s, *h.respawnBtn, colors::go, game::RingStep::kStep);
    h.respawnNoBtn = &button(s, card, "RespawnNoBtn", "No thanks", {at::bottom, {0, -34}, {200, 46}},
                             {.color = colors::neutral, .fontSize = 24});
    // The crash's jolt, splash or fall plays out before the offer covers it.
    content::ui::easeIn(respawn, card);
    respawn.setActive(false);
}

// Loading, the tutorial and the instructions.
void buildLoadingAndHelp(Scene& s, LevelHud& h, GameObject* c) {
    // The one pointer serves three dialogs in turn, as in the result panels. The loading screen
    // itself has no card and does not touch it.
    GameObject* card = nullptr;
    // The loading screen first: the panels a player must answer draw, and take taps, over it.
    // See-through: behind it the level to come stands ready, its name over it and a tip under it.
    h.loadingPannel = &fill(s, c, "LoadingPanel", {.color = {0.02f, 0.03f, 0.06f, 0.45f}, .bleed = true});
    // The screen behind is more than half see-through, so the title and tip cards get full opacity
    // to keep their text readable over the level.
    glm::vec4 band = colors::panel;
    band.a = 1.0f;
    GameObject& top =
        picture(s, h.loadingPannel, "LoadingTitleCard", {at::top, {0, 130}, {760, 124}}, {.color = band, .radius = 24});
    h.loadingTitleTxt =
        &label(s, &top, "LoadingLevelName", "", {at::top, {0, 10}, {720, 58}}, {.fontSize = 44, .bold = true});
    h.loadingTownTxt = &label(s, &top, "LoadingLevelTown", "", {at::bottom, {0, -12}, {720, 40}},
                              {.color = colors::gold, .fontSize = 30});
    GameObject& bottom = picture(s, h.loadingPannel, "LoadingTipCard", {at::bottom, {0, -40}, {1000, 150}},
                                 {.color = band, .radius = 24});
    label(s, &bottom, "LoadingText", "Loading...", {at::top, {0, 10}, {600, 50}}, {.fontSize = 36, .bold = true});
    // The bar takes its time from LoadLevel's own constant, so a change to the loading time
    // carries over without an edit here.
    progressBar(s, &bottom, "LoadingBar", {at::top, {0, 66}, {520, 22}}, game::LoadLevel::kLoadingSeconds,
                colors::gold);
    h.loadingTipTxt = &label(s, &bottom, "LoadingTip", "", {at::bottom, {0, -10}, {960, 40}}, {.fontSize = 26});
    h.loadingPannel->setActive(false);
    h.tutorialpanel = &titledDialog(s, c, "TutorialPanel", "How to drive", {840, 460}, card);
    // DriveHelp is given the two lines on steering and extra keys, and the texts set on them here
    // are their starting words. The two lines between them are handed to nobody and stay as
    // written.
    auto& help = card->addComponent<DriveHelp>();
    help.steering = &label(s, card, "TutorialText1", "Arrows or WASD drive the bus.", {at::top, {0, 130}, {800, 36}},
                           {.fontSize = 24});
    label(s, card, "TutorialText2", "Touch both stop markers: the bus halts and the doors open.",
          {at::top, {0, 176}, {800, 36}}, {.fontSize = 24});
    label(s, card, "TutorialText3", "Avoid traffic, people and water. Beat the clock!", {at::top, {0, 222}, {800, 36}},
          {.fontSize = 24});
    help.extras = &label(s, card, "ControlText", "Space: handbrake   C: camera   Esc: back",
                         {at::top, {0, 268}, {800, 36}}, {.color = colors::gold, .fontSize = 24});
    // Relies on help.extras having been set just above. The same label is then reachable as text
    // through DriveHelp and as an object through LevelHud.
    h.controlText = &help.extras->gameObject();
    h.tutorialCloseBtn =
        &engine::ui::mainAction(button(s, card, "TutorialCloseBtn", "Got it", {at::bottom, {0, -60}, {200, 64}},
                                       {.color = colors::go, .fontSize = 26}));
    h.tutorialpanel->setActive(false);

    h.instructionPanel = &titledDialog(s, c, "InstructionPanel", "Get ready", {600, 320}, card);
    h.instructionCloseBtn =
        &engine::ui::mainAction(button(s, card, "InstructionCloseBtn", "Start", {at::bottom, {0, -60}, {200, 64}},
                                       {.color = colors::go, .fontSize = 26}));
    h.instructionPanel->setActive(false);
    h.modeInstructionPanel = &titledDialog(s, c, "ModeInstructionPanel", "Weather ahead", {840, 460}, card);
    label(s, card, "ModeInstructionText", "Roads are slippery: brake early.", {at::top, {0, 140}, {560, 40}},
          {.fontSize = 26});
    h.modeInstructionCloseBtn =
        &engine::ui::mainAction(button(s, card, "ModeInstructionCloseBtn", "Drive", {at::bottom, {0, -60}, {200, 64}},
                                       {.color = colors::go, .fontSize = 26}));
    h.modeInstructionPanel->setActive(false);
}

// False when there is no LevelReplay at all, and false while one is recording a live run. Whatever
// other state it is in counts as replaying.
bool replaying() {
    const game::LevelReplay* r = game::LevelReplay::instance;
    return r && r->state() != game::LevelReplay::State::Recording;
}

// The loading panel shows the level to come, not the HUD dimmed through it. A replay owns the
// top of the screen with its own bar and answers the help panels by their recorded taps: those
// are cleared, not hidden, so every recorded tap still lands where it did.
void veilHud(Scene& s, const LevelHud& h, std::vector<GameObject*> driving) {
    // The timer box is named through the clock's parent because the list of driving objects holds
    // direct children of the canvas. Naming the clock itself would match nothing there.
    const std::vector<GameObject*> top = {h.clock->parent(), h.pauseBtn, h.cameraBtn, h.shareBtn};
    // These four get a veil with a wider condition below. Left in the driving list as well, they
    // would stand under two veils that disagree during a replay. The list was passed by value, so
    // trimming it leaves the caller's alone.
    std::erase_if(driving, [&](GameObject* g) { return std::find(top.begin(), top.end(), g) != top.end(); });
    // Copies the panel's pointer rather than capturing h. The condition lives on in a scene
    // component, while h refers to a local of buildLevelHud that is gone once the level runs.
    auto loading = [p = h.loadingPannel] { return p->isLive(); };
    // Puts each veil on a scene object of its own, outside the objects it fades. The three share
    // the name HudVeil, so a search by name cannot tell them apart.
    auto veil = [&s](std::vector<GameObject*> roots, std::function<bool()> when) {
        auto& v = s.create("HudVeil").addComponent<FadeWhile>();
        v.roots = std::move(roots);
        v.when = std::move(when);
    };
    veil(std::move(driving), loading);
    veil(top, [loading] { return loading() || replaying(); });
    // The help panels are veiled in a replay but not while loading, since they lie over the
    // loading screen and wait there for the player's answer.
    veil({h.tutorialpanel, h.instructionPanel, h.modeInstructionPanel}, replaying);
}

}  // namespace

// Returns plain pointers to objects that the scene holds, so the result may be copied freely but
// is of use only as long as those objects exist.
LevelHud buildLevelHud(Scene& s) {
    LevelHud h;
    h.canvas = &canvas(s, "LevelCanvas", 10);
    GameObject* c = h.canvas;
    buildTopBar(s, h, c);
    buildGear(s, h, c);
    buildDriveControls(s, h, c);
    buildSpeedo(s, h, c);
    buildRouteInfo(s, h, c);
    buildDriveExtras(s, h, c);
    // A copy taken at exactly this point: the canvas holds the driving widgets and no panels yet.
    // Taken later, the veil would also fade the panels, the loading screen among them; a new
    // readout must be built above this line to be veiled.
    const std::vector<GameObject*> driving(c->children().begin(), c->children().end());
    buildOutcomes(s, h, c);
    buildResultPanels(s, h, c);
    buildPausePanel(s, h, c);
    // Must follow buildResultPanels, because it attaches a component to h.completePanel.
    buildOfferPanels(s, h, c);
    buildRespawnPanel(s, h, c);
    // Comes last so that the loading screen covers the HUD, the results and the pause panel, while
    // the tutorial and instructions, built after it in the same call, lie on top.
    buildLoadingAndHelp(s, h, c);
    // The panels' buttons look like the menu's.
    for (GameObject* panel : {h.completePanel, h.failpanel, h.pausePanel, h.DoubleCoinsPannel[0], h.rateOptions[0],
                              h.RespawnPannel, h.tutorialpanel, h.instructionPanel, h.modeInstructionPanel})
        wearButtonLook(*panel);
    // What a thumb drives with; the clock, pause, camera and readouts stay.
    c->addComponent<ControlsFade>().roots = {h.controls,        h.forwardBtn->parent(), h.forward,
                                             h.reverse,         h.leftLightOnBtn,       h.LeftLightOffBtn,
                                             h.RightLightOnBtn, h.RightLightOffBtn,     h.recentreBtn};
    // Reads the loading and help panels, so it has to wait until buildLoadingAndHelp has filled
    // them in.
    veilHud(s, h, driving);
    addSceneFade(s);
    return h;
}

}  // namespace content
