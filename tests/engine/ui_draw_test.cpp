// What the UI draws into the overlay: quads kept from frame to frame follow every change to
// what they were made from, graphics draw in tree order, canvas groups fade what is below
// them, texts measure and space their glyphs, and text mesh modifiers move them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_modifier.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Starts inside out, so the first corner met sets both min and max; with no corner at all Size()
// comes out negative instead of zero.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 Size() const { return max - min; }
};

Box Bounds(const std::vector<OverlayQuad>& quads) {
    Box b;
    for (const OverlayQuad& q : quads)
        for (const glm::vec2& c : q.corners) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
    return b;
}

class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override { world.SetScreenSize({540, 960}); }
    // A rectangle centred in its parent.
    SceneObject* Rect(SceneObject* parent, const char* name, glm::vec2 size, glm::vec2 position = {0, 0}) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return o;
    }
    Image* Solid(SceneObject* parent, const char* name, glm::vec4 color, glm::vec2 size = {100, 100}) {
        auto* image = Rect(parent, name, size)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    void Frame() { world.RunFrame(1.0 / 60); }
    // A reference to the overlay's own list, so what it shows changes with the next Frame(); tests
    // that compare two frames copy what they need first.
    const std::vector<OverlayQuad>& Quads() { return GetRenderWorld(world).overlay.quads; }
    // A mask tells a glyph's quad from an image's solid one. The result is a copy and outlives
    // later frames.
    std::vector<OverlayQuad> GlyphQuads() {
        std::vector<OverlayQuad> glyphs;
        for (const OverlayQuad& q : Quads())
            if (q.mask) glyphs.push_back(q);
        return glyphs;
    }
    // The colours of the solid quads, in drawing order (one letter per colour).
    std::string Order() {
        // Red is tested before green and green before blue, so test colours need one strong
        // channel; a quad with none above 0.5 shows up as '?'.
        std::string order;
        for (const OverlayQuad& q : Quads()) order += q.color.r > 0.5f ? 'R' : q.color.g > 0.5f ? 'G' : q.color.b > 0.5f ? 'B' : '?';
        return order;
    }
    // Pixels per canvas unit. Sizes and positions are set in canvas units while quads hold pixels,
    // so expected distances are multiplied by it.
    float Scale() { return canvasObject->GetComponent<Canvas>()->ScaleFactor(); }

    World world;
    // The initialiser uses world, so world has to stay declared above it. It runs before SetUp,
    // which means the canvas exists before the screen size is set.
    SceneObject* canvasObject = [this] {
        SceneObject* c = world.CreateObject("Canvas");
        c->AddComponent<Canvas>();
        return c;
    }();
};

const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

}  // namespace

TEST_F(UiDrawTest, TextQuadsFollowItsTextSizeSpacingRectangleAndPlace) {
    SceneObject* panel = Rect(canvasObject, "Panel", {1000, 600});
    SceneObject* label = Rect(panel, "Label", {1000, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleLeft;
    Frame();
    ASSERT_EQ(GlyphQuads().size(), 5u);
    const std::vector<OverlayQuad> hello = GlyphQuads();
    const float s = Scale();

    Frame();
    EXPECT_EQ(Bounds(GlyphQuads()).min, Bounds(hello).min) << "a steady frame draws the same";

    text->SetText("Hello there");
    Frame();
    EXPECT_EQ(GlyphQuads().size(), 10u) << "a quad for each glyph; the space draws none";
    const Box wide = Bounds(GlyphQuads());

    // The label itself is not touched: its kept quads have to notice that an ancestor moved. 100
    // canvas units become 100 * s pixels.
    panel->GetTransform().SetLocalPosition(panel->GetTransform().LocalPosition() + glm::vec3(100, 0, 0));
    Frame();
    EXPECT_NEAR(Bounds(GlyphQuads()).min.x - wide.min.x, 100 * s, 0.01f) << "moving the parent moves the glyphs";

    // The space has no quad but still counts as a character: 11 characters leave 10 gaps, each 10
    // units wide, so the text grows by 100 units.
    text->letterSpacing = 10;
    Frame();
    EXPECT_NEAR(Bounds(GlyphQuads()).Size().x - wide.Size().x, 10 * 10 * s, 0.01f) << "ten gaps between eleven characters";
    // Back to zero, since the next width is compared with wide, measured without spacing.
    text->letterSpacing = 0;

    text->fontSize = 120;
    Frame();
    EXPECT_NEAR(Bounds(GlyphQuads()).Size().x, 2 * wide.Size().x, 0.5f);

    RectTransform* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetSizeDelta({450, labelRect->SizeDelta().y});  // "Hello there" no longer fits on one line
    Frame();
    const float lineHeight = Font::Default()->LineHeight(120) * s;
    EXPECT_GT(Bounds(GlyphQuads()).Size().y, lineHeight) << "wrapped onto a second line";
    EXPECT_LT(Bounds(GlyphQuads()).Size().x, 450 * s);

    // Written straight to the field, with no setter to announce it, and with no change of layout:
    // the kept quads have to pick up the colour alone.
    text->color = {0.2f, 0.4f, 0.6f, 0.5f};
    Frame();
    EXPECT_EQ(GlyphQuads().front().color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(UiDrawTest, AnImagesQuadFollowsItsRectangleFillAndParentsScale) {
    SceneObject* panel = Rect(canvasObject, "Panel", {800, 800});
    Image* image = Solid(panel, "Bar", red, {400, 100});
    Frame();
    ASSERT_EQ(Quads().size(), 1u);
    const float s = Scale();
    const glm::vec2 centre(270, 480);
    EXPECT_NEAR(Bounds(Quads()).min.x, centre.x - 200 * s, 0.01f);

    // The bar's own size stays 400; the panel's scale doubles it to 800, so its left edge goes
    // from 200 to 400 units off the centre.
    panel->GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_NEAR(Bounds(Quads()).min.x, centre.x - 400 * s, 0.01f);

    // 200 units at the parent's scale of 2 draw 400 wide, hence 200 to the left of the centre
    // again.
    image->Rect()->SetSizeDelta({200, 100});
    Frame();
    EXPECT_NEAR(Bounds(Quads()).min.x, centre.x - 200 * s, 0.01f);

    image->type = Image::Type::Filled;
    image->fillAmount = 0.3f;
    // Origin 1 fills from the far end, which the quad carries as fillFromEnd. The method is left
    // at its default, horizontal.
    image->fillOrigin = 1;
    Frame();
    EXPECT_EQ(Quads().at(0).fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(Quads().at(0).fillAmount, 0.3f);
    EXPECT_TRUE(Quads().at(0).fillFromEnd);
    image->fillAmount = 0.8f;
    Frame();
    EXPECT_FLOAT_EQ(Quads().at(0).fillAmount, 0.8f);
}

TEST_F(UiDrawTest, GraphicsDrawInTreeOrderWhateverOrderTheyCameIn) {
    Image* a = Solid(canvasObject, "A", red);
    SceneObject* b = &Solid(canvasObject, "B", green)->Object();
    // Made last but put under A, so creation order (A, B, C) and tree order (A, C, B) differ.
    SceneObject* c = &Solid(&a->Object(), "C", blue)->Object();
    Frame();
    EXPECT_EQ(Order(), "RBG") << "a parent, then its children, then the next sibling";
    EXPECT_EQ(GetUi(world).GraphicCount(), 3u);

    a->Object().SetActive(false);  // leaves the list and joins it again at the end
    a->Object().SetActive(true);
    Frame();
    EXPECT_EQ(Order(), "RBG");

    b->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(Order(), "GRB");
    c->SetParent(b);
    Frame();
    EXPECT_EQ(Order(), "GBR");

    // Only moves that touch a UI tree make the UI plan again: not a crate put on a shelf.
    const uint64_t moves = SceneObject::UiHierarchyChanges();
    SceneObject* crate = world.CreateObject("Crate");
    SceneObject* shelf = world.CreateObject("Shelf");
    crate->SetParent(shelf);
    crate->SetAsFirstSibling();
    EXPECT_EQ(SceneObject::UiHierarchyChanges(), moves);
    // Both moves count, as the canvas tree is the new parent in one and the old parent in the
    // other.
    crate->SetParent(b);  // a plain object into the canvas, and out again
    crate->SetParent(shelf);
    EXPECT_EQ(SceneObject::UiHierarchyChanges(), moves + 2);

    // Only the Image is switched off and its object stays active; with A's red gone, the R seen
    // below can come only from the backdrop.
    a->SetEnabled(false);
    Frame();
    EXPECT_EQ(Order(), "GB");
    EXPECT_EQ(GetUi(world).GraphicCount(), 2u);

    // A canvas drawn before this one, by root order.
    SceneObject* back = world.CreateObject("Back");
    back->AddComponent<Canvas>();
    Solid(back, "Backdrop", red);
    back->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(Order(), "RGB");

    world.Destroy(b);  // b and c go at the end of the frame and are not drawn after
    Frame();
    EXPECT_EQ(Order(), "R");
    EXPECT_EQ(GetUi(world).GraphicCount(), 1u);
}

TEST_F(UiDrawTest, CanvasGroupsMultiplyTheAlphaOfEverythingBelowThem) {
    SceneObject* outer = Rect(canvasObject, "Outer", {800, 800});
    SceneObject* inner = Rect(outer, "Inner", {600, 600});
    Image* image = Solid(inner, "Image", {1, 0, 0, 0.8f});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    Frame();
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_FLOAT_EQ(Quads()[0].color.a, 0.8f * 0.5f * 0.5f);

    // A disabled group no longer counts, leaving 0.8 * 0.5 = 0.4 from the image and the outer
    // group.
    innerGroup->SetEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(Quads()[0].color.a, 0.8f * 0.5f);

    // At zero the quad is left out altogether, not drawn with an alpha of 0.
    outerGroup->SetAlpha(0);
    Frame();
    EXPECT_TRUE(Quads().empty()) << "nothing drawn under a group faded out";
    outerGroup->SetAlpha(1);
    image->color.a = 1;
    Frame();
    EXPECT_FLOAT_EQ(Quads().at(0).color.a, 1.0f);
}

// A headless run's null renderer looks at no picture: the UI is laid out (taps land where they
// should) but no overlay is built; a renderer that draws brings the overlay back.
TEST_F(UiDrawTest, UnderTheNullRendererTheUiIsLaidOutButNotDrawn) {
    SceneObject* panel = Rect(canvasObject, "Panel", {400, 400});
    // Spread over the whole canvas, with the size delta of 400 added on top: 1080 + 400 * 0.8696,
    // about 1428 pixels on the second screen.
    panel->GetComponent<RectTransform>()->SetAnchorMin({0, 0});
    panel->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    Solid(panel, "A", red);
    world.InstallSystem(std::make_unique<NullRenderer>());
    Frame();
    EXPECT_TRUE(Quads().empty());
    world.SetScreenSize({1080, 1920});
    Frame();
    const auto corners = panel->GetComponent<RectTransform>()->WorldCorners();
    EXPECT_NEAR(corners[2].x - corners[0].x, 1080 + 400 * Scale(), 1) << "still laid out for the new screen";
    world.RemoveSystem<NullRenderer>();
    GetRenderWorld(world).pictureWanted = true;  // as a drawing renderer says each frame
    Frame();
    EXPECT_EQ(Order(), "R");
}

TEST(TextMeasureTest, PreferredWidthIsTheWidestLineUnwrapped) {
    World world;
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = world.CreateObject("Label", canvas);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta({50, 50});  // far narrower than the text: wrapping does not change the preferred width
    auto* text = o->AddComponent<Text>();
    const Font& font = *Font::Default();
    // Sets the fields and measures at once, with no frame between, so PreferredWidth has to work
    // from the current values rather than from an earlier layout.
    auto width = [&](const std::string& s, float size, float spacing = 0) {
        text->text = s;
        text->fontSize = size;
        text->letterSpacing = spacing;
        return text->PreferredWidth();
    };
    const float play = width("Play", 64);
    EXPECT_FLOAT_EQ(play, font.Measure("Play", 64));
    EXPECT_FLOAT_EQ(width("Play", 128), 2 * play) << "in proportion to the size";
    EXPECT_FLOAT_EQ(width("Play", 64, 5), play + 3 * 5) << "spacing between four characters";
    // é takes two bytes in UTF-8; counting bytes would give four gaps and 20 units of spacing
    // instead of 15.
    EXPECT_FLOAT_EQ(width("Café", 64, 5), font.Measure("Café", 64) + 3 * 5) << "é is one character";
    EXPECT_FLOAT_EQ(width("Level\nComplete", 64), std::max(font.Measure("Level", 64), font.Measure("Complete", 64)));
    EXPECT_FLOAT_EQ(width("", 64), 0);
    text->wrap = false;
    EXPECT_FLOAT_EQ(width("Play", 64), play);

    text->wrap = true;
    text->text = "Play again";
    // One unit too narrow for the whole text, so it breaks at the space into two lines.
    rect->SetSizeDelta({font.Measure("Play again", 64) - 1, 50});
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * font.LineHeight(64)) << "wrapped at the rectangle's width";
    text->wrap = false;
    EXPECT_FLOAT_EQ(text->PreferredHeight(), font.LineHeight(64));
}

namespace {

// Lifts every other glyph and tints it: the shape of the game's text mesh modifier.
class Lift final : public TextMeshModifier {
public:
    float height = 10;
    int calls = 0;
    // Counts before the early return, so calls grows by one for every glyph it is given, lifted or
    // not. Glyphs with an odd index move, by a height in canvas units that the tests scale to
    // pixels.
    void ModifyGlyph(const Text&, TextGlyph& glyph) override {
        ++calls;
        if (glyph.index % 2 == 0) return;
        for (glm::vec2& c : glyph.corners) c.y += height;
        glyph.color = {1, 0.5f, 0.5f, 1};
    }
};

}  // namespace

TEST_F(UiDrawTest, ATextMeshModifierMovesAndColoursGlyphsOnlyWhenTheTextChangesOrItAsks) {
    SceneObject* label = Rect(canvasObject, "Label", {800, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "WAVE";
    Frame();
    const std::vector<OverlayQuad> plain = GlyphQuads();
    ASSERT_EQ(plain.size(), 4u);

    auto* lift = label->AddComponent<Lift>();
    Frame();
    const float s = Scale();
    std::vector<OverlayQuad> lifted = GlyphQuads();
    for (size_t i = 0; i < lifted.size(); ++i) {
        // In WAVE the glyphs 1 and 3, A and E, rise by 10 * s pixels while W and V stay.
        EXPECT_NEAR(lifted[i].corners[0].y - plain[i].corners[0].y, i % 2 ? 10 * s : 0, 1e-3f) << i;
        EXPECT_EQ(lifted[i].color.g, i % 2 ? 0.5f : 1.0f) << i;
    }
    EXPECT_EQ(lift->calls, 4);

    Frame();
    Frame();
    EXPECT_EQ(lift->calls, 4) << "steady frames keep the modified glyphs";

    // The text cannot see a change to the modifier's own field, so Refresh() asks for the pass
    // again.
    lift->height = 20;
    lift->Refresh();
    Frame();
    EXPECT_EQ(lift->calls, 8);
    // 20 above the plain glyphs, not 30: the modifier starts from the laid-out corners, not from
    // those it moved before.
    EXPECT_NEAR(GlyphQuads()[1].corners[0].y - plain[1].corners[0].y, 20 * s, 1e-3f);

    text->SetText("WAVES");
    Frame();
    EXPECT_EQ(lift->calls, 13) << "laid out again, modified again";

    lift->SetEnabled(false);
    Frame();
    EXPECT_NEAR(GlyphQuads()[1].corners[0].y, plain[1].corners[0].y, 1e-3f) << "back as laid out";
    EXPECT_EQ(lift->calls, 13);
}
