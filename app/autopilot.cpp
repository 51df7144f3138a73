#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

using engine::PointerEvent;

constexpr int FireFinger = 1;
constexpr int StickFinger = 0;
// The fire finger stays down this many frames, then lifts for one.
constexpr int HoldFrames = 10;
// Steering starts past this far from the middle and stops inside the smaller band.
constexpr float DriftStart = 0.6f;
constexpr float DriftStop = 0.2f;
// How far the stick is dragged, as a share of the screen's width, per metre off the middle.
constexpr float DragPerMetre = 0.02f;
constexpr float MaxDrag = 0.08f;
// Seconds the result is left on screen before the run ends.
constexpr int AfterFrames = 180;
constexpr int SummaryCheckFrames = 15;
// A hint is followed once it has been on screen this long (it takes no gesture at first).
constexpr int HintReadFrames = 50;
// The move hint's drag: this many frames, this far each (screen pixels).
constexpr int DragFrames = 6;
constexpr float DragStepPixels = 12;
constexpr const char* ShootHint = "Canvas/GamePanel/Shoot";
constexpr const char* MoveHint = "Canvas/GamePanel/Move";

bool Shown(engine::World& world, const char* path) {
    engine::SceneObject* hint = world.Find(path);
    return hint && hint->ActiveInHierarchy();
}

constexpr const char* PlayButton = "Canvas/MainPanel/PlayButton";
// Frames the menu is looked at before Play is pressed, and between two presses.
constexpr int MenuReadFrames = 40;

// Where a UI object is on the screen: the middle of its rectangle.
glm::vec2 CentreOf(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return object.GetTransform().Position();
    auto corners = rect->WorldCorners();
    return glm::vec2(corners[0] + corners[2]) / 2.0f;
}

}  // namespace

void Autopilot::Fire(engine::World& world, glm::vec2 screen) {
    engine::Input& input = world.GetSystem<engine::Input>();
    const glm::vec2 at(screen.x * 0.75f, screen.y * 0.35f);
    if (fireHeld && frame % (HoldFrames + 1) == HoldFrames) {
        input.InjectPointer(PointerEvent::Kind::Up, FireFinger, at);
        fireHeld = false;
    } else if (!fireHeld) {
        input.InjectPointer(PointerEvent::Kind::Down, FireFinger, at);
        fireHeld = true;
    }
}

void Autopilot::Steer(engine::World& world, glm::vec2 screen) {
    engine::SceneObject* rig = world.Find("Player");
    if (!rig) return;
    engine::Input& input = world.GetSystem<engine::Input>();
    const float x = rig->GetTransform().Position().x;
    if (!stickHeld) {
        if (std::abs(x) < DriftStart) return;
        stickAt = {screen.x * 0.25f, screen.y * 0.3f};
        input.InjectPointer(PointerEvent::Kind::Down, StickFinger, stickAt);
        stickHeld = true;
        return;
    }
    if (std::abs(x) < DriftStop) {
        input.InjectPointer(PointerEvent::Kind::Up, StickFinger, stickAt);
        stickHeld = false;
        return;
    }
    const float drag = std::clamp(-x * DragPerMetre, -MaxDrag, MaxDrag) * screen.x;
    input.InjectPointer(PointerEvent::Kind::Move, StickFinger, stickAt + glm::vec2(drag, 0));
}

void Autopilot::LiftStick(engine::World& world) {
    if (!stickHeld) return;
    world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, StickFinger, stickAt);
    stickHeld = false;
}

bool Autopilot::FollowHint(engine::World& world, glm::vec2 screen) {
    const bool shoot = Shown(world, ShootHint);
    const bool move = Shown(world, MoveHint);
    if (!shoot && !move && gestureFrame < 0) {
        hintFrames = 0;
        return false;
    }
    engine::Input& input = world.GetSystem<engine::Input>();
    if (gestureFrame < 0) {
        if (++hintFrames < HintReadFrames) return true;
        LiftStick(world);
        gestureFrame = 0;
        // Shoot: a tap on the right half; move: a thumb down on the left half, then a drag.
        stickAt = shoot ? glm::vec2(screen.x * 0.75f, screen.y * 0.35f) : glm::vec2(screen.x * 0.25f, screen.y * 0.3f);
        input.InjectPointer(PointerEvent::Kind::Down, StickFinger, stickAt);
        stickHeld = true;
        return true;
    }
    ++gestureFrame;
    if (move && gestureFrame <= DragFrames) {
        input.InjectPointer(PointerEvent::Kind::Move, StickFinger, stickAt + glm::vec2(DragStepPixels * gestureFrame, 0));
        return true;
    }
    // The gesture is over: lift the thumb; a hint still shown is tried again after a while.
    LiftStick(world);
    gestureFrame = -1;
    hintFrames = 0;
    return true;
}

bool Autopilot::PressPlay(engine::World& world) {
    engine::SceneObject* play = world.Find(PlayButton);
    if (!play || !play->ActiveInHierarchy()) {
        menuFrames = 0;
        return false;
    }
    // Fingers off the battle's controls while the menu is up; then Play, as a tap.
    engine::Input& input = world.GetSystem<engine::Input>();
    if (fireHeld) {
        input.InjectPointer(PointerEvent::Kind::Up, FireFinger, {0, 0});
        fireHeld = false;
    }
    LiftStick(world);
    ++menuFrames;
    if (menuFrames == MenuReadFrames) input.InjectPointer(PointerEvent::Kind::Down, StickFinger, CentreOf(*play));
    if (menuFrames == MenuReadFrames + 1) {
        input.InjectPointer(PointerEvent::Kind::Up, StickFinger, CentreOf(*play));
        menuFrames = 0;
    }
    return true;
}

void Autopilot::BeforeFrame(engine::World& world) {
    ++frame;
    const glm::vec2 screen = world.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    if (PressPlay(world)) return;
    Fire(world, screen);
    if (FollowHint(world, screen)) return;
    Steer(world, screen);
}

bool Autopilot::Finished(engine::World& world) {
    if (overFrames >= 0) return ++overFrames >= AfterFrames;
    if (frame % SummaryCheckFrames != 0) return false;
    const nlohmann::json& summary = world.WriteSummary();
    const std::string state = summary.value("state", std::string());
    if (state == "won" || state == "lost") overFrames = 0;
    return false;
}

}  // namespace app
