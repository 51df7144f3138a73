// app/demo/panel_showcase.h — the panel framework at work without the game: a director on the
// scene's Canvas whose buttons open a small notice and a list of a hundred levels in a
// recycling data grid, beside each of the small widgets (./play --scene PanelShowcase).
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/data_grid.h"
#include "game/ui/item_render.h"
#include "game/ui/ui_panel_behaviour.h"

namespace app {

void RegisterPanelShowcase();

// On the Canvas: attaches the scene's UIManager and binds the buttons.
class PanelShowcase final : public engine::Component {
public:
    // What the showcase opens by itself, for a picture of it: "" (nothing), "NoticePanel" or
    // "LevelListPanel", and the list row to scroll to.
    std::string openAtStart;
    int scrollToRow = 0;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
};

// A small dialog with a message and a close button.
class NoticePanel final : public game::UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "NoticePanel";

protected:
    void OnAwake() override;
    void OnShow(const game::PanelArgs& args) override;

private:
    engine::Ref<engine::Text> message;
};

// One level of the showcase's list.
struct ShowcaseLevel {
    int number = 0;
    int stars = 0;
};

// A row of the list: the level's number and its stars.
class ShowcaseLevelRow final : public game::ItemRender {
public:
    void OnCreateItem() override;

protected:
    void OnSetData(const game::GridItem& data) override;

private:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> stars;
};

// A dialog with a hundred levels in a recycling grid; a click on a row shows which.
class LevelListPanel final : public game::UIPanelBehaviour {
public:
    static constexpr const char* ClassName = "LevelListPanel";
    game::DataGrid* Grid() const { return grid.Get(); }

protected:
    void OnAwake() override;
    void OnShow(const game::PanelArgs& args) override;

private:
    engine::Ref<game::DataGrid> grid;
    engine::Ref<engine::Text> chosen;
    std::vector<game::GridItem> levels;
};

}  // namespace app
