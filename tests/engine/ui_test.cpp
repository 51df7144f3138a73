// The UI toolkit: rectangles at two screen sizes, layout groups, hit testing and pointer
// routing, toggles, input fields and scroll views.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "engine/input/input.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

constexpr double frame = 1.0 / 60.0;

bool Near(glm::vec2 a, glm::vec2 b, float eps = 0.5f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Resize(540, 960); }
    void Resize(int w, int h) {
        world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    // Size is the size delta: with equal anchors it is the rectangle's size, with spread anchors
    // it is added to the span between them, so -40 across a full-width parent leaves it 40
    // narrower and {0, 0} fills it. Passing image = false is for objects that only hold others or
    // get a Text.
    SceneObject* Panel(SceneObject* parent, const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                       glm::vec2 position, glm::vec2 size, bool image = true) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchorMin(aMin);
        rect->SetAnchorMax(aMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        if (image) o->AddComponent<Image>();
        return o;
    }
    // Screen pixels, as the pointer events take. Some tests call it before any frame has run, so
    // WorldCorners has to work the place out by itself.
    glm::vec2 Centre(SceneObject* o) {
        auto c = o->GetComponent<RectTransform>()->WorldCorners();
        return (glm::vec2(c[0]) + glm::vec2(c[2])) / 2.0f;
    }
    // These three only hand in an event; the controls answer it in the next frame, so tests run
    // one after each step. A gesture has to keep the same id from press to release.
    void Press(glm::vec2 at, int id = -1) { input().InjectPointer(PointerEvent::Kind::Down, id, at); }
    void Drag(glm::vec2 at, int id = -1) { input().InjectPointer(PointerEvent::Kind::Move, id, at); }
    void Release(glm::vec2 at, int id = -1) { input().InjectPointer(PointerEvent::Kind::Up, id, at); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(frame);
    }
    Input& input() { return world.GetSystem<Input>(); }

    World world;
    // Uses world, so it must stay declared after it. Made before SetUp sets the screen size, and
    // the first root of the world, which world.Root(0) relies on below.
    SceneObject* canvasObject = [this] {
        SceneObject* c = world.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        GetUi(world);
        return c;
    }();
};

}  // namespace

TEST_F(UiTest, AnchorsAndPivotGiveTheExpectedScreenRectsAtTwoSizes) {
    // Pinned 40 units in from the top-right corner, 200 x 100, pivot at its own top-right.
    SceneObject* badge = Panel(canvasObject, "Badge", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    // Stretched along the bottom with 20 units each side, 150 high.
    SceneObject* bar = Panel(canvasObject, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 150});

    struct Case {
        int w, h;
    };
    // Twice the screen in both directions doubles the scale, from about 0.435 to 0.870, and the
    // rectangles keep their proportions.
    for (const Case& c : {Case{540, 960}, Case{1080, 1920}}) {
        Resize(c.w, c.h);
        Frames();
        const float s = world.Root(0)->GetComponent<Canvas>()->ScaleFactor();
        auto corners = badge->GetComponent<RectTransform>()->WorldCorners();
        // Corner 2 is the top right, corner 0 the bottom left. With the pivot on the pinned
        // corner, the near edges are 40 units in and the far ones 40 + 200 = 240 and 40 + 100 =
        // 140.
        EXPECT_TRUE(Near(glm::vec2(corners[2]), {c.w - 40 * s, c.h - 40 * s})) << c.w;
        EXPECT_TRUE(Near(glm::vec2(corners[0]), {c.w - 240 * s, c.h - 140 * s})) << c.w;
        auto barCorners = bar->GetComponent<RectTransform>()->WorldCorners();
        // The size delta of -40 is split evenly by the centred pivot, 20 units off at either side.
        EXPECT_TRUE(Near(glm::vec2(barCorners[0]), {20 * s, 0})) << c.w;
        EXPECT_TRUE(Near(glm::vec2(barCorners[2]), {c.w - 20 * s, 150 * s})) << c.w;
        EXPECT_TRUE(Near(badge->GetComponent<RectTransform>()->GetAnchoredPosition(), {-40, -40}))
            << "the anchored position holds when the screen changes";
    }
    // 1080 x 1920 against 1242 x 2208 scales by the same 0.8696 either way.
    EXPECT_NEAR(world.Root(0)->GetComponent<Canvas>()->ScaleFactor(), 1080.0f / 1242.0f, 1e-3f);
}

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    SceneObject* column = Panel(canvasObject, "Column", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {300, 1000});
    auto* vertical = column->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom. The numbers below follow from that: 300 - 10 - 10 leaves rows 280
    // wide, and the first starts 20 down.
    vertical->padding = {10, 10, 20, 0};
    vertical->spacing = 5;
    std::vector<SceneObject*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Panel(column, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40}));
        // The preferred height replaces the row's own 40, which makes the rows uneven and shows
        // that positions add up real heights.
        if (i == 1) rows.back()->AddComponent<LayoutElement>()->preferredHeight = 60;
    }
    rows.push_back(Panel(column, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40}));
    // An inactive child takes no height and no spacing, so the preferred height below counts three
    // rows.
    rows.back()->SetActive(false);
    Frames();
    auto top = [&](SceneObject* o) { return o->GetComponent<RectTransform>()->GetAnchoredPosition(); };
    // Pivot-centred rows, pinned to the top-left: x = left padding + half the stretched width.
    EXPECT_TRUE(Near(top(rows[0]), {10 + 140, -20 - 20}));
    EXPECT_TRUE(Near(top(rows[1]), {150, -20 - 40 - 5 - 30}));
    // Row tops lie 20, 65 and 130 down; adding half of the heights 40, 60 and 40 puts the centres
    // at 40, 95 and 150.
    EXPECT_TRUE(Near(top(rows[2]), {150, -20 - 40 - 5 - 60 - 5 - 20}));
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<RectTransform>()->Size().x, 280) << "stretched across";
    EXPECT_FLOAT_EQ(vertical->PreferredSize().y, 20 + 40 + 5 + 60 + 5 + 40);

    SceneObject* gridObject = Panel(canvasObject, "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 1000});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->gridSpacing = {10, 20};
    grid->constraintCount = 3;
    // With three columns, cells repeat every 100 + 10 across and 80 + 20 down. Cell 2 is at 5 +
    // 220 = 225; cell 4 is row 1, column 1, at 115 across and 107 down.
    grid->padding = {5, 0, 7, 0};
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Panel(gridObject, "Cell", {0, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 1}));
    Frames();
    EXPECT_TRUE(Near(top(cells[2]), {5 + 2 * 110, -7}));
    EXPECT_TRUE(Near(top(cells[4]), {5 + 110, -7 - 100})) << "the fifth cell starts the second row";
    EXPECT_TRUE(Near(grid->PreferredSize(), {5 + 320, 7 + 180}));

    SceneObject* rowObject = Panel(canvasObject, "RowGroup", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 50});
    auto* horizontal = rowObject->AddComponent<HorizontalLayoutGroup>();
    horizontal->spacing = 12;
    // Without expansion the children keep their own widths, so B starts right after A's 30 and the
    // spacing of 12, at 42.
    horizontal->childForceExpand = false;
    SceneObject* a = Panel(rowObject, "A", {0, 0}, {0, 0}, {0, 1}, {0, 0}, {30, 30});
    SceneObject* b = Panel(rowObject, "B", {0, 0}, {0, 0}, {0, 1}, {0, 0}, {40, 30});
    Frames();
    EXPECT_TRUE(Near(top(a), {0, 0}));
    EXPECT_TRUE(Near(top(b), {42, 0}));
}

TEST_F(UiTest, ContentSizeFittersKeepContentAsLongAsItsRows) {
    // A scroll view whose content is as long as its column of rows.
    SceneObject* view = Panel(canvasObject, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
    view->AddComponent<RectMask>();
    // Stretched to the view's width with no height of its own; the pivot at the top makes it grow
    // downwards as the fitter lengthens it.
    SceneObject* content = Panel(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, false);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding = {0, 0, 20, 20};
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    auto addRows = [&](int n) {
        for (int i = 0; i < n; ++i) Panel(content, "Row", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    };
    auto length = [&] { return content->GetComponent<RectTransform>()->Size().y; };
    addRows(5);
    Frames();
    // 580 for five rows: the spacing falls only between rows, four times, and the padding at both
    // ends.
    EXPECT_FLOAT_EQ(length(), 20 + 5 * 100 + 4 * 10 + 20);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->Size().x, 600) << "its width stays the anchors'";
    addRows(5);
    Frames();
    EXPECT_FLOAT_EQ(length(), 20 + 10 * 100 + 9 * 10 + 20);
    // The rows have centred pivots and are 100 high, so adding 50 gives the top edge: the tenth
    // row starts 1010 down.
    const float lastRowTop = content->Child(9)->GetComponent<RectTransform>()->GetAnchoredPosition().y + 50;
    EXPECT_FLOAT_EQ(lastRowTop, -(20 + 9 * 110)) << "the rows placed in the same frame";
    Frames();
    // 0 is the bottom. The content moves up by what does not fit in the view, 1130 - 800 = 330.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->GetAnchoredPosition().y, length() - 800, 0.5f)
        << "scrolled to the end of the last row";
    // A row switched off must shorten the content by its height and one gap, from 1130 to 1020.
    content->Child(0)->SetActive(false);
    Frames();
    EXPECT_FLOAT_EQ(length(), 20 + 9 * 100 + 8 * 10 + 20);

    // A row of icons as wide as they are, and a label as large as its text.
    SceneObject* bar = Panel(canvasObject, "Icons", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 80}, false);
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 5;
    row->childForceExpand = false;
    // Fitted on one axis only: the width starts at 0 and becomes 190, while the height of 80 is
    // not touched.
    bar->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float w : {40.0f, 60.0f, 80.0f}) Panel(bar, "Icon", {0, 0}, {0, 0}, {0, 1}, {0, 0}, {w, 40});
    SceneObject* label = Panel(canvasObject, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, false);
    auto* text = label->AddComponent<Text>();
    text->text = "Coins";
    auto* fit = label->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frames();
    EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->Size().x, 40 + 60 + 80 + 2 * 5);
    EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->Size().y, 80) << "the other axis is left alone";
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->Size().x, text->PreferredWidth());
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->Size().y, text->PreferredHeight());
}

TEST_F(UiTest, ButtonsShowTheirStateByTheirTransition) {
    SceneObject* b = Panel(canvasObject, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* button = b->AddComponent<Button>();
    // No fade, so a state's tint is there in full after one frame and can be compared closely.
    button->fadeDuration = 0;
    button->normalColor = {1, 1, 1, 1};
    button->highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->selectedColor = {0.7f, 0.7f, 0.7f, 1};
    button->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    Image* image = b->GetComponent<Image>();
    const glm::vec2 at = Centre(b), away{5, 5};
    Frames();
    struct Step {
        const char* what;
        std::function<void()> act;
        float tint;
    };
    // One running story, not separate cases: each step starts from the state the one before left.
    // The press at the corner stays held, so the drag that follows is a held pointer coming over
    // the button. Changing the order changes the expected tints.
    const std::vector<Step> steps = {
        {"normal", [] {}, 1},
        {"pressed", [&] { Press(at); }, 0.5f},
        {"selected once released", [&] { Release(at); }, 0.7f},
        {"a press elsewhere lets it go", [&] { Press(away); }, 1},
        {"hovered by a pointer held over it", [&] { Drag(at); }, 0.9f},
        {"disabled, times the multiplier",
         [&] {
             // The multiplier scales whichever state colour is shown: 0.3 becomes 0.33 disabled
             // and 0.9 becomes 0.99 hovered.
             button->colorMultiplier = 1.1f;
             button->SetInteractable(false);
         },
         0.3f * 1.1f},
        {"hovered again, times the multiplier", [&] { button->SetInteractable(true); }, 0.9f * 1.1f},
    };
    for (const Step& step : steps) {
        step.act();
        Frames();
        EXPECT_NEAR(image->tint.r, step.tint, 1e-4f) << step.what;
    }
    // Ends the press that began away from the button, so the next part starts with no pointer
    // held.
    Release(at);
    Frames();

    button->colorMultiplier = 1;
    button->SetInteractable(true);
    // The state still changes, as IsPressed() shows, but the tint is plain white instead of
    // pressedColor's 0.5.
    button->transition = Button::Transition::None;
    Press(at);
    Frames();
    EXPECT_EQ(image->tint, glm::vec4(1)) << "no transition: the graphic is left as it is";
    EXPECT_TRUE(button->IsPressed());
    Release(at);
    Frames();
}

namespace {

// Writes down the pointer events it gets in order, with the id on the press alone, so a test can
// compare a whole gesture with a short list.
class Clicker : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData& e) override { log.push_back("down " + std::to_string(e.pointerId)); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
};

}  // namespace

// Steady frames lay nothing out; whatever is set after them is in place in the next frame,
// however deep below the change it sits, and a tap lands on where things are now.
TEST_F(UiTest, ChangesAfterSteadyFramesAreLaidOutInTheNextFrame) {
    // A panel in the middle, a badge pinned inside its top-right corner, a label over the badge.
    SceneObject* panel = Panel(canvasObject, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Pivot and anchors at the same corner, so the badge's top right is the panel's whatever the
    // panel's size. The label fills the badge, which makes it a probe two levels below the change.
    SceneObject* badge = Panel(panel, "Badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    auto* badgeClicks = badge->AddComponent<Clicker>();
    SceneObject* label = Panel(badge, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The label covers the badge, so it must let the pointer through for the badge to be hit.
    label->GetComponent<Image>()->raycastTarget = false;
    auto* panelRect = panel->GetComponent<RectTransform>();
    auto corners = [](SceneObject* o) {
        const auto c = o->GetComponent<RectTransform>()->WorldCorners();
        return std::pair{glm::vec2(c[0]), glm::vec2(c[2])};  // bottom-left, top-right
    };
    // The label's corners in screen pixels, worked out from the panel's rectangle: its min
    // corner and size in canvas units around the screen's centre.
    auto expectLabel = [&](glm::vec2 panelMin, glm::vec2 panelSize, const char* what) {
        const float s = canvasObject->GetComponent<Canvas>()->ScaleFactor();
        const glm::vec2 centre = canvasObject->GetComponent<Canvas>()->ScreenSize() / 2.0f;
        // Only the panel's top-right corner matters, since badge and label hang from it. For the
        // first layout that is the centre plus 200 units both ways.
        const glm::vec2 topRight = centre + s * (panelMin + panelSize);
        const auto [lo, hi] = corners(label);
        EXPECT_TRUE(Near(hi, topRight)) << what << ": top-right " << hi.x << ", " << hi.y;
        EXPECT_TRUE(Near(lo, topRight - s * glm::vec2(100, 50))) << what << ": bottom-left " << lo.x << ", " << lo.y;
    };
    // Several frames, so that the changes below meet a layout that has settled.
    Frames(3);
    expectLabel({-200, -200}, {400, 400}, "first laid out");

    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec2 panelMin, panelSize;
        bool stretched = false;  // across the canvas, 600 wider than it, its pivot at the left end
    };
    // The cases build on each other. After the pivot moves to {0, 0} the panel reaches up and
    // right from the centre; stretched, its size delta of 600 is added to the canvas width, and
    // back in the middle it is 600 x 300 again.
    const Case cases[] = {
        {"the panel grows", [&] { panelRect->SetSizeDelta({600, 300}); }, {-300, -150}, {600, 300}},
        {"its pivot moves to its corner", [&] { panelRect->SetPivot({0, 0}); }, {0, 0}, {600, 300}},
        {"it stretches across the screen", [&] { panelRect->SetAnchors({0, 0.5f}, {1, 0.5f}); }, {}, {}, true},
        {"a taller screen", [&] { Resize(1080, 2400); }, {}, {}, true},
        {"back to the middle", [&] { panelRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }, {0, 0}, {600, 300}},
    };
    for (const Case& c : cases) {
        c.change();
        Frames();
        const float width = canvasObject->GetComponent<Canvas>()->Size().x;
        if (c.stretched) {
            expectLabel({-width / 2, 0}, {width + 600, 300}, c.what);
        } else {
            expectLabel(c.panelMin, c.panelSize, c.what);
        }
        // Quiet frames again, so the next change also follows a settled layout.
        Frames(2);
    }

    // The badge moves and a tap comes in the same frame: it lands where the badge is now.
    const float s = canvasObject->GetComponent<Canvas>()->ScaleFactor();
    const glm::vec2 centre = canvasObject->GetComponent<Canvas>()->ScreenSize() / 2.0f;
    const glm::vec2 wasAt = (corners(badge).first + corners(badge).second) / 2.0f;
    panelRect->SetSizeDelta({300, 300});
    // The panel's bottom-left stays at the centre and it is now 300 square; the middle of the 100
    // x 50 badge is 50 and 25 in from its top-right corner. Before, with a 600 wide panel, it was
    // 300 units further right, so the old and new places do not overlap.
    const glm::vec2 nowAt = centre + s * glm::vec2(300 - 50, 300 - 25);
    // Sent before the frame that lays out the new size, so hit testing has to see the badge's new
    // place and not the old one.
    Press(wasAt);
    Frames();
    Release(wasAt);
    Frames();
    EXPECT_TRUE(badgeClicks->log.empty()) << "nothing of the badge is where it was";
    Press(nowAt);
    Frames();
    Release(nowAt);
    Frames();
    EXPECT_EQ(badgeClicks->log, (std::vector<std::string>{"down -1", "up", "click"}));
}

// After steady frames, new text in a fitted label and a row added to a column are laid out
// in the next frame.
TEST_F(UiTest, TextAndRowsSetAfterSteadyFramesAreLaidOutInTheNextFrame) {
    SceneObject* label = Panel(canvasObject, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, false);
    auto* text = label->AddComponent<Text>();
    text->text = "Go";
    label->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    SceneObject* column = Panel(canvasObject, "Column", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 1000});
    column->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    for (int i = 0; i < 2; ++i) Panel(column, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40});
    Frames(3);
    const float shortWidth = label->GetComponent<RectTransform>()->Size().x;
    EXPECT_FLOAT_EQ(shortWidth, text->PreferredWidth());

    // The field is written directly, with no setter, and a row joins in the same frame; both have
    // to be noticed after the quiet frames.
    text->text = "Go further down the road";
    SceneObject* third = Panel(column, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40});
    Frames();
    EXPECT_GT(label->GetComponent<RectTransform>()->Size().x, shortWidth);
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->Size().x, text->PreferredWidth());
    // Half of the 300 width across; down, two rows of 40 + 10 and then half of the third's 40 make
    // 120.
    EXPECT_TRUE(Near(third->GetComponent<RectTransform>()->GetAnchoredPosition(), {150, -(2 * 50 + 20)}))
        << "below the two rows, stretched across the column";
}

TEST_F(UiTest, HitTestingPicksTheTopMostTargetAndRespectsASwitchedOffPanel) {
    SceneObject* back = Panel(canvasObject, "Back", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* backClicks = back->AddComponent<Clicker>();
    SceneObject* panel = Panel(canvasObject, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    SceneObject* button = Panel(panel, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* buttonClicks = button->AddComponent<Clicker>();
    SceneObject* label = Panel(button, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->GetComponent<Image>()->raycastTarget = false;
    Frames();

    const glm::vec2 centre = Centre(button);
    // The label lies on top but is no target, so the button under it is found.
    EXPECT_EQ(GetUi(world).Raycast(world, centre), button) << "the last drawn target under the point";
    EXPECT_EQ(GetUi(world).Raycast(world, {5, 5}), back);

    Press(centre);
    Frames();
    Release(centre);
    Frames();
    EXPECT_EQ(buttonClicks->log, (std::vector<std::string>{"down -1", "up", "click"}));
    EXPECT_TRUE(backClicks->log.empty());

    // The panel that holds the button switches its hit testing off: the press falls through.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Press(centre, 0);
    Frames();
    Release(centre, 0);
    Frames();
    EXPECT_EQ(backClicks->log, (std::vector<std::string>{"down 0", "up", "click"}));
    EXPECT_EQ(buttonClicks->log.size(), 3u);

    // Released somewhere else: the press ends without a click.
    panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    buttonClicks->log.clear();
    Press(centre);
    Frames();
    // The object pressed still hears the release when it happens elsewhere, but a click needs both
    // ends on it.
    Release({5, 5});
    Frames();
    EXPECT_EQ(buttonClicks->log, (std::vector<std::string>{"down -1", "up"}));
}

TEST_F(UiTest, ButtonsClickWhenInteractableAndTogglesFollowTheirGroup) {
    SceneObject* b = Panel(canvasObject, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    const glm::vec2 at = Centre(b);
    Press(at);
    Frames();
    // fadeDuration keeps its default here, so after one frame the tint is only known to be on its
    // way down from 1.
    EXPECT_LT(b->GetComponent<Image>()->tint.r, 1.0f) << "pressed tint fades in";
    Release(at);
    Frames();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Press(at);
    Frames();
    Release(at);
    Frames();
    EXPECT_EQ(clicks, 1);

    SceneObject* g = Panel(canvasObject, "Group", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, false);
    auto* group = g->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        SceneObject* t = Panel(canvasObject, "Toggle", {0, 0}, {0, 0}, {0, 0}, {i * 120.0f, 0}, {100, 100});
        auto* toggle = t->AddComponent<Toggle>();
        toggle->isOn = false;
        toggle->group = Ref<ToggleGroup>(group);
        // Registered by hand, as no frame runs before the toggles are set and the group must know
        // its members to switch the others off.
        group->Register(*toggle);
        toggles.push_back(toggle);
    }
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->IsOn()) << "one on at a time";
    EXPECT_TRUE(toggles[2]->IsOn());
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, InputFieldReportsEveryEdit) {
    SceneObject* f = Panel(canvasObject, "Field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    SceneObject* label = Panel(f, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
    auto* text = label->AddComponent<Text>();
    auto* field = f->AddComponent<InputField>();
    field->textComponent = Ref<Text>(text);
    field->digitsOnly = true;
    std::vector<std::string> edits, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { edits.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    Press(Centre(f));
    Frames();
    Release(Centre(f));
    Frames();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(input().TextInputActive()) << "focus starts text input";
    input().InjectText("9");
    Frames();
    // The x is dropped and both nines go in as one edit, so "9" becomes "999" with a single
    // report.
    input().InjectText("9x9");  // letters are refused in a number field
    Frames();
    input().InjectKey(Key::Backspace, true);
    Frames();
    input().InjectKey(Key::Backspace, false);
    // Enter changes nothing in the text, so it adds no edit: it ends editing with "99" and drops
    // the focus.
    input().InjectKey(Key::Enter, true);
    Frames();
    EXPECT_EQ(edits, (std::vector<std::string>{"9", "999", "99"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"99"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input().TextInputActive());
}

TEST_F(UiTest, AnInputFieldInsideAToggleTakesTheClickItself) {
    SceneObject* row = Panel(canvasObject, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto* toggle = row->AddComponent<Toggle>();
    // Starts off, so a click that reached the row would show as on.
    toggle->SetIsOn(false);
    SceneObject* f = Panel(row, "InputField", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 80});
    auto* field = f->AddComponent<InputField>();
    Frames();
    Press(Centre(f));
    Frames();
    Release(Centre(f));
    Frames();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(toggle->IsOn()) << "the row under it is not clicked";
}

TEST_F(UiTest, ScrollViewDragMovesContentAndInertiaDecaysByTheDecelerationRate) {
    SceneObject* view = Panel(canvasObject, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
    view->AddComponent<RectMask>();
    // 4000 long in a view of 800, hung from its top: that leaves 3200 units to scroll.
    SceneObject* content = Panel(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4000});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(content->GetComponent<RectTransform>());
    std::vector<glm::vec2> changes;
    scroll->onValueChanged.AddListener([&](glm::vec2 n) { changes.push_back(n); });
    Frames();
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

    const float s = canvasObject->GetComponent<Canvas>()->ScaleFactor();
    glm::vec2 at = Centre(view);
    Press(at);
    Frames();
    for (int i = 0; i < 10; ++i) {  // drag upwards: the content follows the finger
        at.y += 30;
        Drag(at);
        Frames();
    }
    const float moved = content->GetComponent<RectTransform>()->GetAnchoredPosition().y;
    // The pointer moves in pixels and the content in canvas units, hence the division by s. The
    // threshold is used up before the content follows, and one 30-pixel step is allowed for where
    // it is crossed.
    EXPECT_NEAR(moved, (300 - GetUi(world).dragThreshold) / s, 30 / s) << "about the drag's length, past the threshold";
    EXPECT_LT(scroll->GetVerticalNormalizedPosition(), 1.0f);
    EXPECT_FALSE(changes.empty());
    Release(at);
    Frames();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 0) << "it keeps gliding";
    // Sixty frames of 1/60 are one second, after which 0.135 of the speed is left.
    Frames(60);
    EXPECT_NEAR(scroll->Velocity().y, speed * 0.135f, speed * 0.02f) << "a second later the speed is down by the rate";
    EXPECT_GT(content->GetComponent<RectTransform>()->GetAnchoredPosition().y, moved);

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->GetAnchoredPosition().y, 3200, 0.5f) << "bottom reached";
    scroll->SetVerticalNormalizedPosition(2);  // clamped
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST(UiEventTest, ListenersLeaveByHandleAndWithTheirOwner) {
    World world;
    auto* panel = world.CreateObject("StorePanel")->AddComponent<engine::Image>();
    engine::UiEvent<int> clicked;
    std::vector<std::string> heard;
    const engine::UiListenerId first = clicked.AddListener([&](int n) { heard.push_back("first " + std::to_string(n)); });
    clicked.AddListener(*panel, [&](int n) { heard.push_back("panel " + std::to_string(n)); });
    // Declared first because the listener captures it by reference; the id is filled in when
    // AddListener returns, before Invoke uses it.
    engine::UiListenerId selfRemoving;
    selfRemoving = clicked.AddListener([&](int n) {
        heard.push_back("once " + std::to_string(n));
        // The listener leaves while Invoke is still going through the list, which the event has to
        // withstand.
        clicked.RemoveListener(selfRemoving);
    });
    clicked.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "panel 1", "once 1"}));

    EXPECT_TRUE(clicked.RemoveListener(first));
    EXPECT_FALSE(clicked.RemoveListener(first)) << "a handle removes its listener once";
    // The object goes at the end of the frame, so one has to run before its listener is gone.
    world.Destroy(&panel->Object());
    world.RunFrame(1.0 / 60);
    heard.clear();
    clicked.Invoke(2);
    EXPECT_TRUE(heard.empty()) << "the panel's listener went with the panel";
    // One left by handle, one removed itself and one went with its owner.
    EXPECT_EQ(clicked.ListenerCount(), 0u);
}

TEST(UiPartsTest, EveryKindTheUiPlansSaysItIsPartOfTheUiAndOthersDoNot) {
    engine::World world;
    SceneObject* o = world.CreateObject("Part");
    const std::vector<std::pair<const char*, engine::Component*>> parts = {
        {"RectTransform", o->AddComponent<engine::RectTransform>()},
        {"Image", o->AddComponent<engine::Image>()},
        {"Canvas", o->AddComponent<engine::Canvas>()},
        {"CanvasGroup", o->AddComponent<engine::CanvasGroup>()},
        {"RectMask", o->AddComponent<engine::RectMask>()},
        {"LayoutElement", o->AddComponent<engine::LayoutElement>()},
        {"VerticalLayoutGroup", o->AddComponent<engine::VerticalLayoutGroup>()},
        {"ContentSizeFitter", o->AddComponent<engine::ContentSizeFitter>()},
    };
    for (const auto& [kind, part] : parts) EXPECT_TRUE(part->PartOfUi()) << kind;
    EXPECT_FALSE(o->AddComponent<engine::Button>()->PartOfUi()) << "a control works through the parts it has";
}
