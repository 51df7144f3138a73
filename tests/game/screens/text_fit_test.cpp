// Every text of every screen fits the rectangle it is drawn in, at both phone shapes (540 x 960
// and the tall 1080 x 2400): the panel templates and the scenes' own canvases as shipped, and the
// screens the game fills at run time with their longest content from the tables (the armory's
// properties and prices for every gun at every level, the daily missions at their targets, the
// HUD at the last level, the settings with a save folder far from the usual place). Widths and heights come from the engine's own text layout
// (Text::DrawnSize), so a text that wraps counts by its wrapped lines, as the screen draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/screens/daily_mission_panel.h"
#include "game/screens/game_panel.h"
#include "game/screens/settings_panel.h"
#include "game/screens/store_panel.h"
#include "game/ui/ui_manager.h"
#include "support/screen_fixture.h"

using game::GlobalConfig;
using game::PlayerSystem;
using game::UIManager;

namespace {

// Half a reference unit of slack: measuring sums floats.
constexpr float Slack = 0.5f;
// The most coins a player realistically holds: the whole campaign's rewards many times over.
constexpr int MostCoins = 999999;

struct Phone {
    const char* name;
    glm::vec2 pixels;
};
const Phone Phones[] = {{"540x960", {540, 960}}, {"1080x2400", {1080, 2400}}};
void PrintTo(const Phone& phone, std::ostream* out) { *out << phone.name; }

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::SceneObject* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// Every text under `root` (shown or not: a hidden label is shown some time) that does not fit
// its rectangle, one line each.
std::vector<std::string> Overflows(const engine::SceneObject& root) {
    std::vector<std::string> found;
    std::vector<const engine::SceneObject*> open{&root};
    while (!open.empty()) {
        const engine::SceneObject* object = open.back();
        open.pop_back();
        for (size_t i = 0; i < object->ChildCount(); ++i) open.push_back(object->Child(i));
        const auto* text = object->GetComponent<engine::Text>();
        const auto* rect = object->GetComponent<engine::RectTransform>();
        if (!text || !rect || text->GetText().empty()) continue;
        const glm::vec2 drawn = text->DrawnSize(), room = rect->Size();
        if (drawn.x <= room.x + Slack && drawn.y <= room.y + Slack) continue;
        std::ostringstream line;
        line << PathOf(*object) << ": \"" << text->GetText() << "\" takes " << drawn.x << " x " << drawn.y
             << " in a rectangle of " << room.x << " x " << room.y;
        found.push_back(line.str());
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// A scene's canvas as the UI toolkit lays it out: its game components (directors, showcases)
// left out, since they only act once the scene runs.
void KeepUiComponents(nlohmann::json& node) {
    static const std::set<std::string> ui = {
        "RectTransform", "Canvas",      "Text",         "Image",           "RawImage",          "Button",
        "Toggle",        "Slider",      "InputField",   "ScrollRect",      "RectMask",          "CanvasGroup",
        "LayoutElement", "ContentSizeFitter",           "VerticalLayoutGroup", "HorizontalLayoutGroup",
        "GridLayoutGroup", "TextMeshModifier"};
    if (node.contains("components")) {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& c : node["components"])
            if (ui.count(c.value("type", ""))) kept.push_back(c);
        node["components"] = kept;
    }
    if (node.contains("children"))
        for (auto& child : node["children"]) KeepUiComponents(child);
}

class TextFitTest : public testing_support::ScreenFixture, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        canvas = MakeCanvas();
        world->SetScreenSize(GetParam().pixels);
        PlayerSystem::SetCoin(MostCoins);
    }
    // Lets the UI lay itself out for the phone.
    void LayOut() { Frames(2); }
    void ExpectFits(const engine::SceneObject& root, const std::string& what) {
        const std::vector<std::string> overflows = Overflows(root);
        EXPECT_TRUE(overflows.empty()) << what << " at " << GetParam().name << ":" << Lines(overflows);
    }

    engine::SceneObject* canvas = nullptr;
};

TEST_P(TextFitTest, EveryPanelTemplateAsShipped) {
    const std::filesystem::path folder = std::filesystem::path(DER_ASSETS_DIR) / "Prefabs/UI";
    int panels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "Prefabs/UI/" + entry.path().stem().string();
        engine::SceneObject* panel = engine::InstantiateResource(*world, path, canvas);
        ASSERT_NE(panel, nullptr) << path;
        // Laid out as the panel manager lays a panel: stretched over the canvas.
        if (auto* rect = panel->GetComponent<engine::RectTransform>(); rect && rect->AnchorMin() == glm::vec2(0) &&
                                                                       rect->AnchorMax() == glm::vec2(1)) {
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        LayOut();
        ExpectFits(*panel, path);
        world->Destroy(panel);
        Frames(1);
        ++panels;
    }
    EXPECT_GE(panels, 10) << "the panel templates are read from " << folder;
}

TEST_P(TextFitTest, EverySceneCanvas) {
    const std::filesystem::path folder = std::filesystem::path(DER_ASSETS_DIR) / "Scenes";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "BuildList") continue;
        const std::string file = "Scenes/" + entry.path().filename().string();
        nlohmann::json scene = ReadJson(entry.path());
        for (nlohmann::json node : scene.value("objects", nlohmann::json::array())) {
            bool isCanvas = false;
            for (const auto& c : node.value("components", nlohmann::json::array())) isCanvas |= c.value("type", "") == "Canvas";
            if (!isCanvas || node.contains("template")) continue;
            KeepUiComponents(node);
            engine::SceneObject* root = engine::InstantiateNode(*world, node, nullptr, file);
            LayOut();
            ExpectFits(*root, file);
            world->Destroy(root);
            Frames(1);
        }
    }
}

TEST_P(TextFitTest, TheArmoryForEveryGunAtEveryLevel) {
    PlayerSystem::CurrentLevel = 20;
    PlayerSystem::IsCompleteUpgradeGunGuide = true;
    const auto guns = GlobalConfig::GetWeaponList();
    ASSERT_FALSE(guns.empty());
    PlayerSystem::SetWeaponLevel(guns.front()->ID, 1);
    PlayerSystem::SetEquippedWeaponID(guns.front()->ID);
    game::StorePanel* panel = UIManager::ShowPanel<game::StorePanel>();
    ASSERT_NE(panel, nullptr);
    LayOut();
    int shown = 0;
    for (const auto& weapon : guns) {
        for (int level = 1; GlobalConfig::GetWeaponLevelReference(weapon->ID, level); ++level) {
            PlayerSystem::SetWeaponLevel(weapon->ID, level);
            panel->ShowGunMessage(weapon->ID);
            LayOut();
            ExpectFits(panel->Object(), weapon->Name + " at level " + std::to_string(level));
            ++shown;
        }
        // Not owned: its name and, with its fragments complete, GET IT.
        PlayerSystem::SetWeaponLevel(weapon->ID, 0);
        panel->ShowGunMessage(weapon->ID);
        LayOut();
        ExpectFits(panel->Object(), weapon->Name + " not owned");
    }
    EXPECT_GE(shown, 10);
}

TEST_P(TextFitTest, TheDailyMissionsAtTheirTargets) {
    const auto missions = GlobalConfig::GetDailyMissionList();
    ASSERT_GE(missions.size(), 3u);
    // Every mission in some day's draw of three, each at its target (CLAIM shown).
    for (size_t first = 0; first < missions.size(); first += 3) {
        std::string ids;
        for (size_t k = 0; k < 3; ++k) {
            const auto& mission = missions[(first + k) % missions.size()];
            if (k) ids += ',';
            ids += std::to_string(mission->ID);
            for (int i = 0; i < mission->Count; ++i) PlayerSystem::SetDailyMission(mission->ID);
        }
        PlayerSystem::SetDailyMissionIDs(ids);
        UIManager::ClosePanel<game::DailyMissionPanel>();
        Frames(1);
        game::DailyMissionPanel* panel = UIManager::ShowPanel<game::DailyMissionPanel>();
        ASSERT_NE(panel, nullptr);
        LayOut();
        ExpectFits(panel->Object(), "the daily missions " + ids);
    }
}

TEST_P(TextFitTest, TheHudAtTheLastLevel) {
    PlayerSystem::CurrentLevel = 20;
    game::GamePanel* panel = UIManager::ShowPanel<game::GamePanel>();
    ASSERT_NE(panel, nullptr);
    LayOut();
    // The largest counts a battle shows: the biggest magazine and the most spare rounds of any
    // gun at any level, and a long battle's kills.
    int magazine = 0, spare = 0;
    for (const auto& weapon : GlobalConfig::GetWeaponList())
        for (int level = 0; auto row = GlobalConfig::GetWeaponLevelReference(weapon->ID, level); ++level) {
            magazine = std::max(magazine, row->BulletCount);
            spare = std::max(spare, row->CarryBulletCount);
        }
    ASSERT_GT(magazine, 0);
    if (auto* bullets = panel->Object().Find<engine::Text>("Bullet/Text"))
        bullets->SetText(std::to_string(magazine) + "/" + std::to_string(spare));
    if (auto* kills = panel->Object().Find<engine::Text>("KillCount/Text")) kills->SetText("999");
    LayOut();
    ExpectFits(panel->Object(), "the HUD at level 20");
}

TEST_P(TextFitTest, TheSettingsWithADeepSaveFolder) {
    // A save kept well away from the usual place (--data-dir): the folder's line is cut to fit.
    const std::filesystem::path deep = dataDir / "players-with-rather-long-names" / "saved-games-of-every-kind" /
                                       "dead-end-road-on-this-computer";
    std::filesystem::create_directories(deep);
    store.reset();
    store = std::make_unique<engine::KeyValueStore>(deep / "save.db");
    game::SettingsPanel* panel = UIManager::ShowPanel<game::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    LayOut();
    ExpectFits(panel->Object(), "the settings");
    const std::string shown = panel->Object().Find<engine::Text>("SaveFolder")->GetText();
    EXPECT_EQ(shown.rfind("Saves: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 13), "this-computer") << shown;
}

INSTANTIATE_TEST_SUITE_P(Phones, TextFitTest, ::testing::ValuesIn(Phones),
                         [](const auto& info) { return std::string(info.param.name[0] == '5' ? "Small" : "Tall"); });

}  // namespace
