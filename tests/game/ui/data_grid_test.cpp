// The recycling data grid, driven by pointer drags: a long list keeps only the rows that fit
// the view and one more, every row shows its own data, rows are clicked and selected.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_system.h"
#include "game/register_game.h"
#include "game/ui/data_grid.h"
#include "game/ui/ui_click_handler.h"

using engine::PointerEvent;
using engine::SceneObject;
using game::DataGrid;
using game::GridItem;

namespace {

// Scrolls a DataGrid with simulated finger drags and checks that a few row objects stand in for a
// long list. SetData hands the grid a list of items; the grid shows them in rows modelled on an
// inactive template, and each LevelRow writes its level's id into its label. Ids start at 1, so
// the text a row should show follows from StartIndex and the row's place among the live rows. The
// expected numbers rest on a view of 800 units and a row step of 160, which SetUp fixes.
constexpr double frame = 1.0 / 60.0;

struct Level {
    int id;
};

// A row that shows its level's number.
class LevelRow final : public game::ItemRender {
public:
    // Found in OnCreateItem and used unchecked in OnSetData, so a row template must have a "Label"
    // child with a Text.
    engine::Ref<engine::Text> label;
    void OnCreateItem() override { label = engine::Ref<engine::Text>(Object().Find<engine::Text>("Label")); }

protected:
    void OnSetData(const GridItem& data) override {
        // An item that holds no Level gives an empty result here, and the row then shows "?".
        auto level = data.As<Level>();
        label->SetText(level ? std::to_string(level->id) : "?");
    }
};

class DataGridTest : public ::testing::Test {
protected:
    // The registrations and the player reset come before the first object is made. The row
    // template is a child of the view and not of "Content", so RowObjects never counts it.
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        game::PlayerSystem::ResetForTests();
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // A view 800 units high in the middle of the screen, rows of 150 + 10 spacing: five rows show.
        view = Rect("StageList", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 800});
        view->AddComponent<engine::Image>();
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        // Anchored to the view's top edge with its pivot at its own top, so the content grows
        // downwards as rows or padding lengthen it.
        SceneObject* content = Rect("Content", view, {0, 1}, {1, 1}, {0, 0});
        content->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1});
        auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 10;
        content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = engine::Ref<engine::RectTransform>(content->GetComponent<engine::RectTransform>());
        rowTemplate = Rect("StageItem", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 150});
        rowTemplate->AddComponent<engine::Image>();
        // With the layout's spacing of 10 this gives the step of 160 behind the tests' numbers:
        // 800 / 160 = 5 rows in view.
        rowTemplate->AddComponent<engine::LayoutElement>()->preferredHeight = 150;
        SceneObject* label = Rect("Label", rowTemplate, {0, 0}, {1, 1}, {0, 0});
        label->AddComponent<engine::Text>();
        rowTemplate->SetActive(false);

        grid = view->AddComponent<DataGrid>();
        grid->useLoopItems = true;
        grid->SetItemRender<LevelRow>(rowTemplate);
        grid->onItemSelected = [this](const GridItem& item) {
            auto level = item.As<Level>();
            // An empty selection is recorded as 0, which can't be mistaken for a level because ids
            // start at 1.
            selections.push_back(level ? level->id : 0);
        };
        Frames(1);
    }
    SceneObject* Rect(const char* name, SceneObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 size) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->SetAnchorMin(aMin);
        r->SetAnchorMax(aMax);
        r->SetSizeDelta(size);
        return o;
    }
    // The item at index i has id i + 1; ExpectRowsShowTheirData relies on this.
    std::vector<GridItem> Levels(int count) {
        std::vector<GridItem> items;
        for (int i = 1; i <= count; ++i) items.emplace_back(std::make_shared<Level>(Level{i}));
        return items;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    glm::vec2 Centre(SceneObject* o) const {
        auto c = o->GetComponent<engine::RectTransform>()->WorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the middle of the rectangle.
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }
    // A finger drags the list by `pixels` upwards (positive: towards the later rows).
    void Drag(float pixels) {
        engine::Input& input = world.GetSystem<engine::Input>();
        glm::vec2 at = Centre(view);
        input.InjectPointer(PointerEvent::Kind::Down, 0, at);
        Frames(1);
        // The way is split into ten moves with a frame after each, so the list follows a moving
        // finger instead of one jump.
        for (int i = 0; i < 10; ++i) {
            at.y += pixels / 10;
            input.InjectPointer(PointerEvent::Kind::Move, 0, at);
            Frames(1);
        }
        Frames(5);  // stand still before letting go: no fling
        input.InjectPointer(PointerEvent::Kind::Up, 0, at);
        Frames(2);
    }
    // Every live row shows the data its place belongs to.
    void ExpectRowsShowTheirData() {
        // Live row k must show id StartIndex + k + 1: at start 94 the first row reads "95" and the
        // sixth "100". The cast holds because SetUp gives the grid LevelRow as its only row type.
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        const auto& rows = grid->ItemRenders();
        for (size_t k = 0; k < rows.size(); ++k) {
            ASSERT_TRUE(rows[k]);
            auto* row = static_cast<LevelRow*>(rows[k].Get());
            EXPECT_EQ(row->label->GetText(), std::to_string(grid->StartIndex() + static_cast<int>(k) + 1))
                << "row " << k << " at start " << grid->StartIndex();
        }
    }
    // Rows marked for destruction can still hang under "Content", so they are left out of the
    // count.
    size_t RowObjects() const {
        size_t n = 0;
        SceneObject* content = view->Find("Content");
        for (size_t i = 0; i < content->ChildCount(); ++i) n += !content->Child(i)->IsDestroying();
        return n;
    }

    engine::World world;
    SceneObject* view = nullptr;
    SceneObject* rowTemplate = nullptr;
    DataGrid* grid = nullptr;
    std::vector<int> selections;
};

}  // namespace

TEST_F(DataGridTest, AHundredRowsScrollThroughAFewRowObjects) {
    grid->SetData(Levels(100));
    Frames(2);
    EXPECT_EQ(grid->ViewItemCount(), 5) << "800 units of view, rows of 160";
    EXPECT_EQ(RowObjects(), 6u) << "what fits the view, and one more";
    EXPECT_EQ(selections, (std::vector<int>{1})) << "the first is selected on assignment";
    const float contentLength = view->Find("Content")->GetComponent<engine::RectTransform>()->Size().y;
    // 100 steps of 160 make 16000; the tolerance is a little more than one row, which leaves room
    // for details such as the missing gap after the last row.
    EXPECT_NEAR(contentLength, 100 * 160.0f, 200.0f) << "the content keeps the length of all rows";
    ExpectRowsShowTheirData();

    size_t most = RowObjects();
    int furthest = 0;
    // 94 is 100 rows less the 5 in view and the one extra. A drag of 400 is 2.5 steps when a pixel
    // is one unit, about 38 drags for the whole way, so the limit of 60 is there to end the loop
    // if the list stops moving.
    for (int i = 0; i < 60 && grid->StartIndex() < 94; ++i) {
        Drag(400);
        most = std::max(most, RowObjects());
        furthest = std::max(furthest, grid->StartIndex());
        ExpectRowsShowTheirData();
    }
    EXPECT_EQ(furthest, 94) << "the last start row shows rows 95 to 100";
    for (int i = 0; i < 60 && grid->StartIndex() > 0; ++i) {
        Drag(-400);
        // The peak is taken after each drag in both directions, so a row object made on the way
        // and removed later would still be noticed if it outlived the drag.
        most = std::max(most, RowObjects());
        ExpectRowsShowTheirData();
    }
    EXPECT_EQ(grid->StartIndex(), 0);
    EXPECT_LE(most, 6u) << "scrolling made no more rows";
}

TEST_F(DataGridTest, PaddingStandsInForTheRowsThatAreNotThere) {
    grid->SetData(Levels(20));
    grid->ResetScrollPosition(15);
    EXPECT_EQ(grid->StartIndex(), 14) << "as far as the content allows: 20 - 5 - 1";
    auto* layout = view->Find("Content")->GetComponent<engine::LayoutGroup>();
    // The 14 rows above the first live one are replaced by 14 * 160 = 2240 units of padding. The
    // six live rows, indices 14 to 19, reach the end of the list, so nothing is left to pad below.
    EXPECT_FLOAT_EQ(layout->padding.top, 14 * 160.0f);
    EXPECT_FLOAT_EQ(layout->padding.bottom, 0.0f);
    grid->ResetScrollPosition(true);
    EXPECT_EQ(grid->StartIndex(), 0);
    EXPECT_FLOAT_EQ(layout->padding.top, 0.0f);

    // A list shorter than the view: one row each, nothing to pad.
    grid->SetData(Levels(3));
    Frames(1);
    EXPECT_EQ(RowObjects(), 3u);
    EXPECT_FLOAT_EQ(layout->padding.bottom, 0.0f);
    ExpectRowsShowTheirData();
}

TEST_F(DataGridTest, ARowClickSelectsItsDataAndTheCooldownEnds) {
    grid->SetData(Levels(10));
    Frames(2);
    // The list is at its start, so the live row at index 2 holds level 3.
    auto* row = grid->ItemRenders()[2].Get();
    engine::Input& input = world.GetSystem<engine::Input>();
    // The centre is worked out anew for each event, so the tap still hits the row if the list has
    // moved.
    auto tap = [&](int finger = 0) {
        input.InjectPointer(PointerEvent::Kind::Down, finger, Centre(&row->Object()));
        input.InjectPointer(PointerEvent::Kind::Up, finger, Centre(&row->Object()));
        Frames(1);
    };
    tap();
    EXPECT_EQ(selections, (std::vector<int>{1, 3}));
    EXPECT_EQ(grid->SelectedData<Level>()->id, 3);
    tap();
    EXPECT_EQ(selections.size(), 2u) << "within the cooldown the row takes no click";
    // 62 frames are 1.03 s, just past the one-second cooldown.
    Frames(62);
    tap();
    EXPECT_EQ(selections.size(), 3u) << "a second after the last click it takes clicks again";
    grid->Select(GridItem());
    EXPECT_EQ(selections.back(), 0) << "an empty selection is raised too";
}
