// The panel manager: panels made once from their templates, the hooks in order across show,
// close, show and a scene change, arguments read by type, a missing template.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/player_system.h"
#include "game/ui/ui_manager.h"

using game::PanelArgs;
using game::UIManager;
using game::UIPanelBehaviour;

namespace {

// Checks how UIManager makes, shows and closes panels by reading the trace their hooks leave in
// this one shared list. Each RecordingPanel type carries a name, which picks its template, names
// its object and prefixes its entries, so a single comparison covers both which panel ran and in
// what order. The tests call the static ShowPanel and ClosePanel, step frames where a hook or an
// animation needs them, and compare the list. The list outlives the fixtures, so SetUp empties it,
// and tests clear it between phases.
std::vector<std::string> hooks;

// Records every hook, and what it was shown with.
template <const char* Name>
class RecordingPanel : public UIPanelBehaviour {
public:
    // The manager works from this name: it appears in the created object's name and in the log
    // when no template is found.
    static constexpr const char* ClassName = Name;
    bool won = false;
    int level = 0;

protected:
    void Note(const std::string& hook) { hooks.push_back(std::string(Name) + "." + hook); }
    void OnAwake() override { Note("awake"); }
    void OnRegEvent() override { Note("reg"); }
    void OnBeginEnable() override { Note("enable"); }
    void OnBeginDisable() override { Note("disable"); }
    // The co_return makes this a coroutine although it waits for nothing. The tests see its entry
    // after a frame has run, not within ShowPanel.
    engine::Routine OnStart() override {
        Note("start");
        co_return;
    }
    void OnShow(const PanelArgs& args) override {
        // Each argument is read by place and type, with a default and the panel's name for the
        // log. The default level of -1 differs from the field's initial 0, so a test can tell a
        // defaulted argument from an OnShow that never ran.
        won = args.Get<bool>(0, false, Name);
        level = args.Get<int>(1, -1, Name);
        Note("show");
    }
    void OnUnregEvent() override { Note("unreg"); }
    void OnBeginDestroy() override { Note("destroy"); }
};

// Named arrays are needed because a string literal can't be a template argument; each array's
// address makes a distinct panel type.
constexpr char inventoryName[] = "InventoryPanel";
constexpr char shopName[] = "ShopPanel";
constexpr char missingName[] = "NoSuchPanel";
using InventoryPanel = RecordingPanel<inventoryName>;
using ShopPanel = RecordingPanel<shopName>;
using MissingPanel = RecordingPanel<missingName>;

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::PlayerSystem::ResetForTests();
        hooks.clear();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The manager sits on the canvas object, and the tests find the panels it makes as
        // children of that canvas.
        canvas->AddComponent<UIManager>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    // Templates are built from the assets, so the order of these members matters: `world` goes
    // first at destruction, then the templates, then the assets.
    engine::Assets assets{DER_TEST_FIXTURES "/game/ui"};
    engine::Templates templates{assets};
    engine::World world;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(UIManagerTest, APanelIsMadeOnceAndItsHooksRunInOrder) {
    InventoryPanel* first = UIManager::ShowPanel<InventoryPanel>(true, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hooks, (std::vector<std::string>{"InventoryPanel.awake", "InventoryPanel.reg", "InventoryPanel.enable",
                                               "InventoryPanel.show"}))
        << "shown within the call";
    EXPECT_TRUE(first->won);
    EXPECT_EQ(first->level, 7);
    EXPECT_EQ(&first->Object(), canvas->Find("InventoryPanel")) << "named after its class, under the UI root";

    // Cleared before any frame has run, so the next list begins with the "start" entry of the
    // coming frames. The second show then adds enable and show, but no second awake, reg or start.
    hooks.clear();
    Frames(2);
    UIManager::ClosePanel<InventoryPanel>();
    EXPECT_FALSE(first->Object().ActiveSelf());
    InventoryPanel* again = UIManager::ShowPanel<InventoryPanel>(false, 2);
    Frames(2);
    EXPECT_EQ(again, first) << "the same panel, found again by name";
    EXPECT_EQ(hooks, (std::vector<std::string>{"InventoryPanel.start", "InventoryPanel.disable",
                                               "InventoryPanel.enable", "InventoryPanel.show"}))
        << "OnStart runs once, on its first active frame";
    EXPECT_FALSE(again->won);
    size_t panels = 0;
    for (size_t i = 0; i < canvas->ChildCount(); ++i) panels += canvas->Child(i)->Name() == "InventoryPanel";
    EXPECT_EQ(panels, 1u);

    hooks.clear();
    // The request takes effect in the next frame. The empty callback puts nothing in the new
    // scene, so no new manager appears there. The panel is destroyed with the old scene, so
    // `first` must not be used from here on.
    world.RequestSceneLoad("Next", [](engine::World&) {});
    Frames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"InventoryPanel.disable", "InventoryPanel.unreg", "InventoryPanel.destroy"}));
    EXPECT_FALSE(UIManager::Current()) << "the manager went with its scene";
    EXPECT_EQ(UIManager::ShowPanel<InventoryPanel>(true), nullptr) << "no manager: nothing, silently";
}

TEST_F(UIManagerTest, TheLastShownIsOnTopAndClosingANeverOpenedPanelMakesIt) {
    // The new panel is enabled before it is disabled, but OnShow is not called, as nothing was
    // shown.
    UIManager::ClosePanel<ShopPanel>();
    EXPECT_EQ(hooks, (std::vector<std::string>{"ShopPanel.awake", "ShopPanel.reg", "ShopPanel.enable",
                                               "ShopPanel.disable"}))
        << "made (so it listens to events), then hidden";
    UIManager::ShowPanel<InventoryPanel>();
    UIManager::ShowPanel<ShopPanel>();
    // The last child of the root is the topmost panel, so showing a panel has to move it to the
    // end even when it is already open.
    EXPECT_EQ(canvas->Child(canvas->ChildCount() - 1)->Name(), "ShopPanel");
    EXPECT_TRUE(canvas->Find("InventoryPanel")->ActiveSelf()) << "the panel below stays open";
    UIManager::ShowPanel<InventoryPanel>();
    EXPECT_EQ(canvas->Child(canvas->ChildCount() - 1)->Name(), "InventoryPanel");
    // Made from its template, then fitted to the root: the template's offsets are reset.
    auto* rect = canvas->Find("InventoryPanel")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(0, 0));
}

TEST_F(UIManagerTest, ArgumentsOfTheWrongTypeOrMissingAreLoggedAndDefaulted) {
    engine::LogCapture log;
    // The int 1 is not converted to true: the type must match exactly. Argument 1 is still read,
    // so one bad argument does not spoil the others.
    InventoryPanel* panel = UIManager::ShowPanel<InventoryPanel>(1, 7);  // an int where a bool belongs
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->won);
    EXPECT_EQ(panel->level, 7);
    EXPECT_TRUE(log.Contains("InventoryPanel: argument 0 is of another type (wanted bool)")) << log.Text();
    // The level must fall to its default of -1; a 7 here would be left over from the showing
    // before.
    UIManager::ShowPanel<InventoryPanel>(true);
    EXPECT_EQ(panel->level, -1);
    EXPECT_TRUE(log.Contains("InventoryPanel: argument 1 is missing (wanted int)")) << log.Text();
}

TEST_F(UIManagerTest, AMissingTemplateIsLoggedAndNothingRuns) {
    engine::LogCapture log;
    EXPECT_EQ(UIManager::ShowPanel<MissingPanel>(true), nullptr);
    // Closing also tries to make the panel, so it too has to cope with the missing template.
    UIManager::ClosePanel<MissingPanel>();
    EXPECT_TRUE(log.Contains("CreateUI failed: NoSuchPanel"));
    EXPECT_TRUE(hooks.empty());
    EXPECT_EQ(canvas->Find("NoSuchPanel"), nullptr);
}

TEST_F(UIManagerTest, EveryShowingReplaysTheOpeningAnimationFaster) {
    InventoryPanel* panel = UIManager::ShowPanel<InventoryPanel>();
    auto* animator = panel->Object().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->GetSpeed(), UIPanelBehaviour::ShowAnimatorSpeed);
    // A 0.5 s clip at 1.6 times: done in under 0.32 s, when its event turns the animator off.
    Frames(21);
    EXPECT_FALSE(animator->Enabled()) << "the clip's last event calls OnCloseAnimator";
    EXPECT_FLOAT_EQ(canvas->Find("InventoryPanel/Frame")->GetTransform().LocalScale().x, 1.0f);
    // The panel is still open here, so showing it again must switch the animator back on and
    // restart the clip.
    UIManager::ShowPanel<InventoryPanel>();
    EXPECT_TRUE(animator->Enabled());
    // 0.05 s at 1.6 times is 0.08 s into the clip, early enough for the frame to be below full
    // size.
    Frames(3);
    EXPECT_LT(canvas->Find("InventoryPanel/Frame")->GetTransform().LocalScale().x, 1.0f) << "playing again";
}
