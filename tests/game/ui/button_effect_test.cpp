// The screens' button, driven by pointer events: the click sound, the squash, the action 0.3 s
// after the click, the next click taken 0.2 s after it.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/audio/audio_manager.h"
#include "game/core/player_system.h"
#include "game/ui/button_effect.h"

using engine::PointerEvent;
using game::ButtonEffect;

namespace {

// Puts one ButtonEffect in the middle of a canvas and drives it with injected pointer events and
// simulated frames of 1/60 s, so a time in a test is a number of frames. A test registers a
// listener that raises `actions`, taps, steps some frames and then reads the interactable flag,
// the scale and the number of click sounds. The frame inside Tap is the one that handles the
// click, so the frames stepped after it measure the time since the click.
constexpr double frame = 1.0 / 60.0;

class ButtonEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::PlayerSystem::ResetForTests();
        engine::SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* object = world.CreateObject("PlayButton", canvas);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 160});
        object->AddComponent<engine::Image>();
        button = object->AddComponent<ButtonEffect>();
        Frames(1);
    }
    // Down and Up are queued at the same point before a single frame runs, so the whole click is
    // handled in that frame.
    void Tap() {
        const glm::vec2 centre = world.ScreenSize() / 2.0f;
        world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Down, -1, centre);
        world.GetSystem<engine::Input>().InjectPointer(PointerEvent::Kind::Up, -1, centre);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    // A played click shows up as a child called "button" under the AudioManager object. Without
    // that object the count is 0.
    int Clicks() const {
        engine::SceneObject* audio = world.Find("AudioManager");
        int n = 0;
        if (audio)
            for (size_t i = 0; i < audio->ChildCount(); ++i) n += audio->Child(i)->Name() == "button";
        return n;
    }

    // Declared before `world` so that it is destroyed after it; members go in reverse order.
    engine::Assets assets{DER_ASSETS_DIR};
    engine::World world;
    ButtonEffect* button = nullptr;
    int actions = 0;
};

}  // namespace

TEST_F(ButtonEffectTest, TheActionRunsAfterThePressAnimationAndTheButtonIsFreeAgainSooner) {
    button->AddListener([this] { ++actions; });
    Tap();
    EXPECT_EQ(Clicks(), 1) << "the click sound plays";
    EXPECT_FALSE(button->IsInteractable());
    Frames(5);  // about 0.1 s into the squash
    const glm::vec3 squashed = button->GetTransform().LocalScale();
    EXPECT_GT(squashed.x, 1.05f);
    EXPECT_LT(squashed.y, 0.95f);
    // 5 + 8 = 13 frames, 0.217 s: past the 0.2 s block but short of the 0.3 s action.
    Frames(8);  // 0.22 s after the click
    EXPECT_TRUE(button->IsInteractable()) << "a new click is taken after 0.2 s";
    EXPECT_EQ(actions, 0) << "the action waits for the animation";
    Tap();      // a second click between 0.2 s and 0.3 s
    Frames(3);  // 0.28 s after the first
    EXPECT_EQ(actions, 0);
    Frames(2);  // 0.32 s
    EXPECT_EQ(actions, 1);
    // The second click came about 0.23 s after the first, so its own action is due near 0.53 s;
    // these frames reach 0.65 s.
    Frames(20);
    EXPECT_EQ(actions, 2) << "both clicks run the action";
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(button->targetGraphic->tint, glm::vec4(1)) << "the tints show nothing of their own";
}

TEST_F(ButtonEffectTest, WithoutTheEffectTheActionRunsAtOnceAndNothingIsBlocked) {
    // With false as the second argument the listener has already run by the end of the one frame
    // in Tap.
    button->AddListener([this] { ++actions; }, false);
    Tap();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1)) << "no squash";
}

TEST_F(ButtonEffectTest, HidingTheButtonMidSquashLeavesItWhereItWas) {
    button->AddListener([this] { ++actions; });
    Tap();
    Frames(3);
    button->Object().SetActive(false);
    const glm::vec3 stopped = button->GetTransform().LocalScale();
    EXPECT_NE(stopped, glm::vec3(1));
    // Half a second, longer than the animation would have needed, so a scale that still changed
    // while hidden would show here.
    Frames(30);
    EXPECT_EQ(button->GetTransform().LocalScale(), stopped);
}
