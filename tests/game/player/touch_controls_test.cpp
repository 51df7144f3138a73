// The touch stick and the fire area, through the UI's pointer routing and the keyboard.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/player/joystick.h"
#include "game/player/shoot.h"
#include "support/game_fixture.h"

using engine::PointerEvent;
using game::Joystick;
using game::PlayerSystem;

namespace {

// Records what PlayerSystem raises, in order. A shot entry is true for a press and false for a
// release, so one press and release reads {true, false}.
struct Listener {
    std::vector<bool> shots;
    int pointUps = 0;
    void PlayerSystem_EventShoot(bool s) { shots.push_back(s); }
    void PlayerSystem_EventPointUp() { ++pointUps; }
};

class TouchControlsTest : public testing_support::GameFixture {
protected:
    // Builds the smallest canvas the controls work on. The fire rect spans the whole canvas and
    // the stick just its left half, so a touch at x 100 lies over both and one at x 400 over the
    // fire rect alone.
    void SetUp() override {
        GameFixture::SetUp();
        PlayerSystem::EventShoot.Subscribe(&listener, &Listener::PlayerSystem_EventShoot);
        PlayerSystem::EventPointUp.Subscribe(&listener, &Listener::PlayerSystem_EventPointUp);
        // The flag is static and two tests below switch it off, so it is set again before every
        // test.
        PlayerSystem::IsCanGuideShoot = true;
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* fire = Rect(canvas, "Shoot", {0, 0}, {1, 1});
        fire->AddComponent<game::Shoot>();
        engine::SceneObject* stick = Rect(canvas, "Joystick", {0, 0}, {0.5f, 1});
        // Both anchors meet in one point, so the size delta is the full size. Half of 200 is 100,
        // the reach the drags below are measured against.
        engine::SceneObject* back = Rect(stick, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
        Rect(back, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
        Rect(back, "Direction", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
        // Added after Background, Handle and Direction exist, so the component finds them in place
        // when it starts.
        joystick = stick->AddComponent<Joystick>();
        joystick->OnValueChanged.AddListener([this](glm::vec2 v) { values.push_back(v); });
        Frames(1);
    }
    // Anchors are fractions of the parent. With the default zero size delta the rect fills exactly
    // the span between them. The image is fully transparent, with alpha 0.
    engine::SceneObject* Rect(engine::SceneObject* parent, const char* name, glm::vec2 aMin, glm::vec2 aMax,
                              glm::vec2 size = {0, 0}) {
        engine::SceneObject* o = world->CreateObject(name, parent);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->SetAnchorMin(aMin);
        r->SetAnchorMax(aMax);
        r->SetSizeDelta(size);
        o->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        return o;
    }
    // Injects one event and runs a frame so that it is handled before the caller checks anything.
    // While a finger holds the stick, that frame also adds an entry to `values`. Ids from 0 are
    // fingers; the negative ones used below are mouse buttons.
    void Pointer(PointerEvent::Kind kind, int id, glm::vec2 at) {
        world->GetSystem<engine::Input>().InjectPointer(kind, id, at);
        Frames(1);
    }
    // The offset from the centre of Background, because the handle is anchored there; zero is the
    // rest position.
    glm::vec2 Handle() { return glm::vec2(world->Find("Canvas/Joystick/Background/Handle")->GetTransform().LocalPosition()); }
    // Reads the object's own flag and not its parents', so a shown child of a hidden parent still
    // counts as shown.
    bool Shown(const char* path) { return world->Find(path)->ActiveSelf(); }

    Listener listener;
    engine::SceneObject* canvas = nullptr;
    Joystick* joystick = nullptr;
    std::vector<glm::vec2> values;
};

}  // namespace

TEST_F(TouchControlsTest, TheStickShowsUnderTheThumbFollowsTheDragAndClampsAtItsRadius) {
    EXPECT_FALSE(Shown("Canvas/Joystick/Background")) << "hidden until pressed";
    Pointer(PointerEvent::Kind::Down, 0, {100, 300});
    EXPECT_TRUE(joystick->IsDraging());
    EXPECT_TRUE(Shown("Canvas/Joystick/Background"));
    const glm::vec3 at = world->Find("Canvas/Joystick/Background")->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 100);
    EXPECT_FLOAT_EQ(at.y, 300);

    Pointer(PointerEvent::Kind::Move, 0, {160, 300});
    // 160 - 100 = 60, still inside the reach of 100, so the handle sits right under the finger.
    EXPECT_FLOAT_EQ(Handle().x, 60);
    EXPECT_TRUE(Shown("Canvas/Joystick/Background/Direction"));
    EXPECT_NEAR(values.back().x, 0.6f, 1e-4f) << "the value is the handle over the reach";
    Pointer(PointerEvent::Kind::Move, 0, {100, 100});  // far below: clamped to the rim
    // The finger is 200 below the press point, twice the reach, so the offset is cut to length 100
    // and keeps its direction.
    EXPECT_NEAR(glm::length(Handle()), 100, 1e-3f);
    EXPECT_NEAR(world->Find("Canvas/Joystick/Background/Direction")->GetTransform().LocalEulerAngles().z, 270, 0.1f)
        << "-90 degrees, pointing down";
    // No pointer event arrives in these five frames, so the five new entries come from the
    // per-frame report and not from movement.
    const size_t reported = values.size();
    Frames(5);
    EXPECT_EQ(values.size(), reported + 5) << "reported every frame while held";
    EXPECT_LE(glm::length(values.back()), 1.0f + 1e-5f);

    // A second finger on the left half changes nothing; the holding finger's release ends it.
    Pointer(PointerEvent::Kind::Down, 1, {50, 500});
    EXPECT_EQ(joystick->fingerId, 0);
    Pointer(PointerEvent::Kind::Up, 1, {50, 500});
    // Finger 1 going up must not count as the stick's release; the count reaches 1 when finger 0
    // lifts.
    EXPECT_EQ(listener.pointUps, 0);
    Pointer(PointerEvent::Kind::Up, 0, {100, 100});
    EXPECT_FALSE(joystick->IsDraging());
    EXPECT_EQ(listener.pointUps, 1);
    EXPECT_EQ(Handle(), glm::vec2(0));
    EXPECT_FALSE(Shown("Canvas/Joystick/Background"));
    // Counted after the release frame, so whatever that frame itself reported is not mistaken for
    // a later report.
    const size_t afterRelease = values.size();
    Frames(3);
    EXPECT_EQ(values.size(), afterRelease) << "nothing while no finger holds it";
}

TEST_F(TouchControlsTest, FireAreaRaisesShootAndOtherButtonsAndGatesAreRespected) {
    Pointer(PointerEvent::Kind::Down, -1, {400, 300});
    Pointer(PointerEvent::Kind::Up, -1, {400, 300});
    EXPECT_EQ(listener.shots, (std::vector<bool>{true, false}));

    Pointer(PointerEvent::Kind::Down, -2, {400, 300});  // the right mouse button
    Pointer(PointerEvent::Kind::Up, -2, {400, 300});
    Pointer(PointerEvent::Kind::Down, -2, {100, 300});
    // Still the two entries of the first press and release: the right button fires nothing on the
    // right half and does not grab the stick on the left.
    EXPECT_EQ(listener.shots.size(), 2u);
    EXPECT_FALSE(joystick->IsDraging());
    Pointer(PointerEvent::Kind::Up, -2, {100, 300});

    // Before the tutorial releases the controls the stick stays put.
    PlayerSystem::IsCanGuideShoot = false;
    Pointer(PointerEvent::Kind::Down, 0, {100, 300});
    EXPECT_FALSE(joystick->IsDraging());
    EXPECT_FALSE(Shown("Canvas/Joystick/Background"));
    Pointer(PointerEvent::Kind::Up, 0, {100, 300});
}

TEST_F(TouchControlsTest, APressAtExactlyHalfWidthCountsForBothHalves) {
    engine::PointerEventData press;
    press.pointerId = 0;
    // The handlers are called directly, so the result rests on their own check of the half and not
    // on which rect the pointer routing would pick. Both checks must include the middle itself.
    press.position = {270, 300};  // half of 540
    joystick->OnPointerDown(press);
    world->Find("Canvas/Shoot")->GetComponent<game::Shoot>()->OnPointerDown(press);
    EXPECT_TRUE(joystick->IsDraging());
    EXPECT_EQ(listener.shots, (std::vector<bool>{true}));
}

TEST_F(TouchControlsTest, HorizontalOnlyStickIgnoresVerticalDrags) {
    joystick->activatedAxis = game::Direction::Horizontal;
    Pointer(PointerEvent::Kind::Down, 0, {100, 300});
    // A drag of 80 straight up has no horizontal part. With nothing left of it the handle stays
    // centred, the value is zero and the direction arrow stays hidden.
    Pointer(PointerEvent::Kind::Move, 0, {100, 380});
    EXPECT_EQ(Handle(), glm::vec2(0));
    EXPECT_EQ(values.back(), glm::vec2(0));
    EXPECT_FALSE(Shown("Canvas/Joystick/Background/Direction"));
}

TEST_F(TouchControlsTest, KeysSteerAndFireLikeATouchAndObeyTheTutorialGate) {
    engine::Input& input = world->GetSystem<engine::Input>();
    input.InjectKey(engine::Key::D, true);
    Frames(3);
    // A held key counts as full tilt, the same value a drag right to the rim gives.
    EXPECT_EQ(values.back(), glm::vec2(1, 0));
    input.InjectKey(engine::Key::D, false);
    Frames(1);
    EXPECT_EQ(listener.pointUps, 1) << "letting go of the keys is the stick's release";

    input.InjectKey(engine::Key::Space, true);
    // Space is held for two frames, yet the list below has a single true: the shot is raised on
    // the change and not repeated per frame.
    Frames(2);
    input.InjectKey(engine::Key::Space, false);
    Frames(1);
    EXPECT_EQ(listener.shots, (std::vector<bool>{true, false}));

    PlayerSystem::IsCanGuideShoot = false;
    // Drops the reports of the D key, so an empty list afterwards proves that Left got nothing
    // through.
    values.clear();
    input.InjectKey(engine::Key::Left, true);
    Frames(3);
    EXPECT_TRUE(values.empty());
}
