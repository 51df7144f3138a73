// The small widgets of the screens: the shaking icon, the pulsing text, the radial countdown
// and the underline of a link.
#include <gtest/gtest.h>

#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/player_system.h"
#include "game/ui/circle_timer.h"
#include "game/ui/flash_text.h"
#include "game/ui/link_button.h"
#include "game/register_game.h"
#include "game/ui/shake_ui_object.h"
#include "game/ui/text_spacing.h"

namespace {

// Runs each small widget alone on a canvas for a set time and compares what can be seen of it,
// such as rotation, colour, fill or glyph positions, with what its timing and settings demand. Ui
// makes an object with a rectangle, the test adds the widget, and RunFor turns seconds into whole
// frames of 1/60 s. The link test needs no frames: it calls CreateLink and reads the underline
// straight away.
constexpr double frame = 1.0 / 60.0;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        game::PlayerSystem::ResetForTests();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Without a parent the object goes straight under the canvas. Each object gets a RectTransform
    // of 300 by 100, which a test may resize.
    engine::SceneObject* Ui(const char* name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
        o->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
        return o;
    }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A plain cast could turn a quotient such as
        // 41.999 into 41 frames instead of 42.
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5); ++i) world.RunFrame(frame);
    }
    // Declared before `world` so that it outlives it.
    engine::Assets assets{DER_ASSETS_DIR};
    engine::World world;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(WidgetsTest, AnIconShakesForSevenTenthsOfASecondEveryTwoSeconds) {
    engine::SceneObject* icon = Ui("WeaponImage");
    icon->AddComponent<game::ShakeUIObject>();
    // The length of the difference from the identity quaternion is about half the angle in
    // radians, so 0.01 means a turn of roughly 1.1 degrees.
    auto turned = [&] { return glm::length(icon->GetTransform().LocalRotation() - glm::quat(1, 0, 0, 0)) > 0.01f; };
    RunFor(0.25);
    EXPECT_TRUE(turned()) << "the first shake starts after 0.1 s";
    // Now at 0.95 s; the first shake ran from 0.1 s to 0.8 s.
    RunFor(0.7);
    EXPECT_FALSE(turned()) << "back at rest after 0.7 s of shaking";
    // Now at 2.15 s, just inside the second shake, which starts at 2.1 s.
    RunFor(1.2);
    EXPECT_TRUE(turned()) << "and again two seconds after the first";
}

TEST_F(WidgetsTest, AFlashingTextFirstFadesTowardsTransparentThenBack) {
    engine::SceneObject* label = Ui("Tip");
    auto* text = label->AddComponent<engine::Text>();
    text->SetColor({1, 0.8f, 0.2f, 0.7f});  // between the turning points
    label->AddComponent<game::FlashText>()->flashSpeed = 3;
    RunFor(0.1);
    EXPECT_LT(text->GetColor().a, 0.7f) << "towards transparent black first";
    float lowest = 1;
    bool rose = false;
    for (int i = 0; i < 240; ++i) {
        world.RunFrame(frame);
        const float a = text->GetColor().a;
        if (a < lowest) lowest = a;
        // A rise counts only after the alpha has been below 0.5, and by more than 0.05, so a tiny
        // wobble on the way down does not pass for the turn.
        if (lowest < 0.5f && a > lowest + 0.05f) rose = true;
    }
    EXPECT_LT(lowest, 0.5f);
    EXPECT_TRUE(rose) << "below 0.5 it turns back towards its colour";
}

TEST_F(WidgetsTest, ACircleTimerRunsDownAndHidesItsParentAndRestartsWhenEnabled) {
    engine::SceneObject* button = Ui("RPGButton");
    engine::SceneObject* ring = Ui("Timer", button);
    auto* image = ring->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    auto* timer = ring->AddComponent<game::CircleTimer>();
    // Set after the component was added, so the ring is switched off and on below to make the
    // timer start again from this value.
    timer->totalTime = 1;
    ring->SetActive(false);
    ring->SetActive(true);  // enabling starts it from its total time
    RunFor(0.5);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
    // 1.1 s in all, past the total time of 1 s.
    RunFor(0.6);
    EXPECT_FALSE(button->ActiveSelf()) << "out of time: the parent hides";
    // The ring was hidden along with its parent, so showing the parent enables the timer again.
    // After 0.1 s about 0.9 of the ring should be left.
    button->SetActive(true);
    RunFor(0.1);
    EXPECT_GT(image->fillAmount, 0.8f) << "shown again, it starts over";
}

TEST_F(WidgetsTest, ALinkIsUnderlinedWithAsManyUnderscoresAsFitItsWidth) {
    engine::SceneObject* label = Ui("Privacy");
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Privacy Policy");
    text->fontSize = 40;
    auto* link = label->AddComponent<game::LinkButton>();
    link->CreateLink(text);
    ASSERT_TRUE(link->underline);
    EXPECT_EQ(&link->underline->Object(), label->Find("Underline"));
    const std::string& line = link->underline->GetText();
    EXPECT_EQ(line.find_first_not_of('_'), std::string::npos);
    EXPECT_GT(line.size(), 3u);
    // The text's width divided by the number of underscores is about the width of one, so the line
    // may miss the text's width by one underscore plus a unit.
    EXPECT_NEAR(link->underline->PreferredWidth(), text->PreferredWidth(), text->PreferredWidth() / line.size() + 1);

    engine::SceneObject* dot = Ui("Dot");
    auto* narrow = dot->AddComponent<engine::Text>();
    narrow->SetText(".");
    narrow->fontSize = 40;
    auto* small = dot->AddComponent<game::LinkButton>();
    small->CreateLink(narrow);
    EXPECT_EQ(small->underline->GetText(), "_") << "a text narrower than half an underscore still gets one";
}

TEST_F(WidgetsTest, TextSpacingMovesEachCharacterByItsPlaceInItsLine) {
    engine::SceneObject* label = Ui("Spread");
    // Wide enough for the text and, with wrapping off below, broken only at the newline. Another
    // break would restart the character places and change the expected shifts.
    label->GetComponent<engine::RectTransform>()->SetSizeDelta({1000, 300});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("AB CD\nEF");
    text->wrap = false;
    RunFor(2 * frame);
    // A copy, because the spacing changes the text's own glyphs, which are read again below by
    // reference.
    const std::vector<engine::TextGlyph> plain = text->Glyphs();
    ASSERT_EQ(plain.size(), 6u) << "the space draws nothing";

    label->AddComponent<game::TextSpacing>()->_textSpacing = 10;
    RunFor(2 * frame);
    const std::vector<engine::TextGlyph>& spread = text->Glyphs();
    ASSERT_EQ(spread.size(), plain.size());
    // The shift is 10 times a character's index in its line: C is at index 3 of "AB CD", hence 30,
    // and E starts again at 0 after the newline. The list has six entries because the space has no
    // glyph.
    const float expected[] = {0, 10, 30, 40, 0, 10};  // A B _ C D | E F: the space keeps its place
    for (size_t i = 0; i < spread.size(); ++i) {
        EXPECT_NEAR(spread[i].corners[0].x - plain[i].corners[0].x, expected[i], 1e-3f) << "glyph " << i;
        EXPECT_FLOAT_EQ(spread[i].corners[0].y, plain[i].corners[0].y);
    }
}
