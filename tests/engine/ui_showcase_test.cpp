// The UI showcase scene, headless: every control built from templates works by pointer, and
// what it draws holds still when nothing changes and follows what moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/input/input.h"
#include "engine/register_engine.h"
#include "engine/render/render_world.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

class UiShowcaseTest : public ::testing::Test {
protected:
    // The component types are registered before the scene that uses them is loaded. The frame
    // after loading lays the controls out, so the tests can read their corners straight away.
    void SetUp() override {
        RegisterEngineComponents();
        world.GetSystem<Input>();
        ASSERT_TRUE(scenes.LoadSceneNow("UiShowcase"));
        Frames();
    }
    // Midway between the bottom-left and top-right corners, in screen pixels. The path must name
    // an object with a RectTransform; a miss is not caught here.
    glm::vec2 Centre(const char* path) {
        auto c = world.Find(path)->GetComponent<RectTransform>()->WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }
    // Press and release go in separate frames, so the controls pass through a pressed state as
    // under a real finger.
    void Tap(glm::vec2 at) {
        Input& input = world.GetSystem<Input>();
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames();
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    // Declaration order matters: templates is built on assets, and scenes on the three before it,
    // so it is made last and destroyed first.
    Assets assets{DER_ASSETS_DIR};
    Templates templates{assets};
    World world;
    SceneManager scenes{world, assets, templates};
};

TEST_F(UiShowcaseTest, ControlsFromTemplatesAnswerTheirPointers) {
    int plays = 0, locked = 0;
    world.Find("Canvas/PlayButton")->GetComponent<Button>()->onClick.AddListener([&] { ++plays; });
    world.Find("Canvas/LockedButton")->GetComponent<Button>()->onClick.AddListener([&] { ++locked; });
    Tap(Centre("Canvas/PlayButton/Text"));  // the label is no target: the button takes it
    Tap(Centre("Canvas/LockedButton"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(locked, 0);

    auto* easy = world.Find("Canvas/Modes/Easy")->GetComponent<Toggle>();
    auto* hard = world.Find("Canvas/Modes/Hard")->GetComponent<Toggle>();
    EXPECT_TRUE(easy->IsOn());
    Tap(Centre("Canvas/Modes/Hard"));
    EXPECT_TRUE(hard->IsOn());
    EXPECT_FALSE(easy->IsOn()) << "the group keeps one on";
    EXPECT_FALSE(world.Find("Canvas/Modes/Easy/Check")->GetComponent<Image>()->Enabled());

    auto* slider = world.Find("Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.65f);
    auto corners = world.Find("Canvas/Volume")->GetComponent<RectTransform>()->WorldCorners();
    // A quarter of the way along the slider at mid-height: the value jumps to the point tapped,
    // and the fill's right anchor follows it.
    Tap({corners[0].x + (corners[2].x - corners[0].x) * 0.25f, (corners[0].y + corners[2].y) / 2});
    EXPECT_NEAR(slider->GetValue(), 0.25f, 0.01f);
    EXPECT_NEAR(world.Find("Canvas/Volume/Fill")->GetComponent<RectTransform>()->AnchorMax().x, 0.25f, 0.01f);

    auto* field = world.Find("Canvas/NameField")->GetComponent<InputField>();
    Tap(Centre("Canvas/NameField"));
    world.GetSystem<Input>().InjectText("Ada");
    Frames();
    EXPECT_EQ(field->GetText(), "Ada");
    EXPECT_FALSE(world.Find("Canvas/NameField/Placeholder")->GetComponent<Graphic>()->Enabled());

    auto* list = world.Find("Canvas/List")->GetComponent<ScrollRect>();
    Input& input = world.GetSystem<Input>();
    glm::vec2 at = Centre("Canvas/List");
    input.InjectPointer(PointerEvent::Kind::Down, 1, at);
    Frames();
    // Eight steps of 25 pixels, 200 upwards in all, spread over frames like a real drag. 1 is the
    // top of the list, so less than 1 means it scrolled.
    for (int i = 0; i < 8; ++i) {
        at.y += 25;
        input.InjectPointer(PointerEvent::Kind::Move, 1, at);
        Frames();
    }
    input.InjectPointer(PointerEvent::Kind::Up, 1, at);
    Frames();
    EXPECT_LT(list->GetVerticalNormalizedPosition(), 1.0f) << "the list scrolled";
}

TEST_F(UiShowcaseTest, ASteadyFrameDrawsTheSameAndScrollingMovesTheRowsDrawn) {
    // Bound to the overlay's live list, while corners() returns a copy; that lets one frame be
    // compared with the next.
    const auto& quads = GetRenderWorld(world).overlay.quads;
    auto corners = [&] {
        std::vector<glm::vec2> all;
        for (const OverlayQuad& q : quads) all.insert(all.end(), std::begin(q.corners), std::end(q.corners));
        return all;
    };
    Frames();
    const std::vector<glm::vec2> steady = corners();
    // More than 400 corners is more than 100 quads, so the comparison cannot pass on an empty
    // scene.
    ASSERT_GT(steady.size(), 400u);
    Frames();
    EXPECT_EQ(corners(), steady);

    // The rows' glyphs, clipped to the list: the highest is the first row's.
    auto rowsTop = [&] {
        float top = -1e9f;
        for (const OverlayQuad& q : quads)
            if (q.mask && q.clip) top = std::max(top, q.corners[2].y);
        return top;
    };
    auto* content = world.Find("Canvas/List/Content")->GetComponent<RectTransform>();
    const float topBefore = rowsTop(), contentBefore = content->GetAnchoredPosition().y;
    world.Find("Canvas/List")->GetComponent<ScrollRect>()->SetVerticalNormalizedPosition(0.5f);
    Frames();
    const float scale = world.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor();
    const float moved = content->GetAnchoredPosition().y - contentBefore;
    // Makes sure the content really travelled; otherwise the next check could pass with nothing
    // moved.
    EXPECT_GT(moved, 100);
    // Content moves in canvas units and quads in pixels, hence the scale. For this to hold, the
    // first row's glyphs must stay in the list with unclipped corners after moving up.
    EXPECT_NEAR(rowsTop() - topBefore, moved * scale, 0.01f) << "glyphs three levels below the content follow it";
}
