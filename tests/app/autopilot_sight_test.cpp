// The autopilot keeps the controls it found from frame to frame: a kept control that is
// destroyed, replaced, or left behind by a new scene's canvas must not be tapped, and one that
// appears where it found nothing before must be.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/autopilot.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

constexpr int TapFinger = 2;  // the finger the autopilot taps controls with
constexpr glm::vec2 First{100, 200};
constexpr glm::vec2 Second{400, 700};

// A screen with a canvas, and the autopilot looking at it.
struct Screen {
    Screen() {
        world.SetScreenSize({540, 960});
        GetUi(world);
        canvas = NewCanvas();
    }
    SceneObject* Rect(SceneObject* parent, const char* name, glm::vec2 centre) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({80, 40});
        rect->SetAnchoredPosition(centre);
        return o;
    }
    SceneObject* NewCanvas() {
        SceneObject* c = world.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        return c;
    }
    // A main menu whose Play button stands at `at`; returns the panel.
    SceneObject* Menu(SceneObject* canvas, glm::vec2 at) {
        SceneObject* panel = Rect(canvas, "MainPanel", {0, 0});
        Rect(panel, "PlayButton", at);
        return panel;
    }
    // The middle of a control on the screen, where a tap on it lands.
    static glm::vec2 Centre(SceneObject* o) {
        auto c = o->GetComponent<RectTransform>()->WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }
    // Where the autopilot's taps landed over the next `frames` frames.
    std::vector<glm::vec2> Taps(int frames) {
        std::vector<glm::vec2> at;
        for (int i = 0; i < frames; ++i) {
            pilot.BeforeFrame(world);
            world.RunFrame(1.0 / 60);
            for (const PointerEvent& e : world.GetSystem<Input>().FrameEvents())
                if (e.kind == PointerEvent::Kind::Down && e.pointerId == TapFinger) at.push_back(e.position);
        }
        return at;
    }

    World world;
    app::Autopilot pilot;
    SceneObject* canvas = nullptr;
};

TEST(AutopilotSightTest, TapsWhatStandsAtThePathNowAfterTheKeptControlGoes) {
    struct Case {
        const char* what;
        // Changes the menu after the first tap; returns the Play button left, if any.
        std::function<SceneObject*(Screen&, SceneObject* panel)> change;
    };
    const Case cases[] = {
        {"the button replaced",
         [](Screen& t, SceneObject* panel) {
             t.world.Destroy(panel->Find("PlayButton"));
             return t.Rect(panel, "PlayButton", Second);
         }},
        {"the panel replaced",
         [](Screen& t, SceneObject* panel) {
             t.world.Destroy(panel);
             return t.Menu(t.canvas, Second)->Find("PlayButton");
         }},
        {"a new scene's canvas",
         [](Screen& t, SceneObject*) {
             t.world.Destroy(t.canvas);
             t.canvas = t.NewCanvas();
             return t.Menu(t.canvas, Second)->Find("PlayButton");
         }},
        {"the button destroyed",
         [](Screen& t, SceneObject* panel) {
             t.world.Destroy(panel->Find("PlayButton"));
             return static_cast<SceneObject*>(nullptr);
         }},
        {"the panel destroyed",
         [](Screen& t, SceneObject* panel) {
             t.world.Destroy(panel);
             return static_cast<SceneObject*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        SceneObject* panel = screen.Menu(screen.canvas, First);
        std::vector<glm::vec2> taps = screen.Taps(60);
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps[0], Screen::Centre(panel->Find("PlayButton")));
        SceneObject* left = c.change(screen, panel);
        taps = screen.Taps(90);
        if (!left) {
            EXPECT_TRUE(taps.empty());
            continue;
        }
        ASSERT_FALSE(taps.empty());
        EXPECT_NE(Screen::Centre(left), First);
        for (glm::vec2 at : taps) EXPECT_EQ(at, Screen::Centre(left));
    }
}

TEST(AutopilotSightTest, FindsAControlThatAppearsWhereThereWasNone) {
    // Nothing to find at first, at two depths: no panel, then a panel without its button; each
    // made straight under its parent, with nothing moved in the tree.
    Screen screen;
    EXPECT_TRUE(screen.Taps(60).empty());
    SceneObject* panel = screen.Rect(screen.canvas, "MainPanel", {0, 0});
    EXPECT_TRUE(screen.Taps(60).empty());
    SceneObject* button = screen.Rect(panel, "PlayButton", First);
    const std::vector<glm::vec2> taps = screen.Taps(60);
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps[0], Screen::Centre(button));
}

}  // namespace
