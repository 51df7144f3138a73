/*
 * Wires a canvas to two panels that show the panel framework at work. The director makes sure a
 * UIManager is there, then on its first frame hooks up the buttons and opens the panel openAtStart
 * names. Both panels look up their widgets in OnAwake and fill them in OnShow, so OnShow relies on
 * what OnAwake stored. The list panel hands its levels to a data grid, whose rows are
 * ShowcaseLevelRow items.
 */
#include "app/demo/panel_showcase.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "game/ui/button_effect.h"
#include "game/ui/link_button.h"
#include "game/ui/ui_manager.h"

namespace app {

void RegisterPanelShowcase() {
    engine::ComponentRegistry::Global()
        .Register<PanelShowcase>("PanelShowcase")
        .Field("openAtStart", &PanelShowcase::openAtStart)
        .Field("scrollToRow", &PanelShowcase::scrollToRow);
}

void PanelShowcase::OnCreated() {
    // A manager already on this object is kept, so a second one is not added beside it.
    if (!Object().GetComponent<game::UIManager>()) Object().AddComponent<game::UIManager>();
}

void PanelShowcase::OnFirstFrame() {
    if (auto* notice = Object().Find<game::ButtonEffect>("Buttons/NoticeButton"))
        notice->AddListener([] { game::UIManager::ShowPanel<NoticePanel>(std::string("Panels open on top of the others, and close without losing what they hold.")); });
    if (auto* list = Object().Find<game::ButtonEffect>("Buttons/ListButton"))
        list->AddListener([] { game::UIManager::ShowPanel<LevelListPanel>(); });
    if (auto* link = Object().Find<game::LinkButton>("Widgets/Link"))
        link->CreateLink(Object().Find<engine::Text>("Widgets/Link"));
    if (openAtStart == NoticePanel::ClassName) game::UIManager::ShowPanel<NoticePanel>();
    // LevelListPanel::OnShow resets the scroll position itself, so the jump to scrollToRow has to
    // come after it or it would be lost.
    if (openAtStart == LevelListPanel::ClassName)
        if (auto* panel = game::UIManager::ShowPanel<LevelListPanel>())
            if (game::DataGrid* grid = panel->Grid()) grid->ResetScrollPosition(scrollToRow);
}

void NoticePanel::OnAwake() {
    message = engine::Ref<engine::Text>(t->Object().Find<engine::Text>("Frame/Message"));
    if (auto* close = t->Object().Find<game::ButtonEffect>("Frame/CloseButton"))
        close->AddListener([] { game::UIManager::ClosePanel<NoticePanel>(); });
}

void NoticePanel::OnShow(const game::PanelArgs& args) {
    // The notice button passes its text as argument 0; opening through openAtStart passes none,
    // which is what the default text is for.
    if (engine::Text* text = message.Get())
        text->SetText(args.Get<std::string>(0, "A panel is a screen of the game.", ClassName));
}

void ShowcaseLevelRow::OnCreateItem() {
    title = engine::Ref<engine::Text>(Object().Find<engine::Text>("Title"));
    stars = engine::Ref<engine::Text>(Object().Find<engine::Text>("Stars"));
}

void ShowcaseLevelRow::OnSetData(const game::GridItem& data) {
    auto level = data.As<ShowcaseLevel>();
    if (!level) return;
    if (engine::Text* t = title.Get()) t->SetText("Level " + std::to_string(level->number));
    // The count must not be negative: the cast to size_t would turn it into a huge string length.
    // OnAwake of the list panel keeps it within 0 to 3.
    if (engine::Text* s = stars.Get()) s->SetText(std::string(static_cast<size_t>(level->stars), '*'));
}

void LevelListPanel::OnAwake() {
    engine::SceneObject& self = t->Object();
    engine::SceneObject* list = self.Find("Frame/List");
    chosen = engine::Ref<engine::Text>(self.Find<engine::Text>("Frame/Chosen"));
    if (auto* close = self.Find<game::ButtonEffect>("Frame/CloseButton"))
        close->AddListener([] { game::UIManager::ClosePanel<LevelListPanel>(); });
    // Without the list, grid stays empty and no levels are built; OnShow then does nothing.
    if (!list) return;
    game::DataGrid* g = list->AddComponent<game::DataGrid>();
    g->useLoopItems = true;
    g->SetItemRender<ShowcaseLevelRow>(self.Find("Frame/List/Row"));
    g->onItemSelected = [this](const game::GridItem& item) {
        auto level = item.As<ShowcaseLevel>();
        if (engine::Text* c = chosen.Get()) c->SetText(level ? "Level " + std::to_string(level->number) + " chosen" : "");
    };
    grid = engine::Ref<game::DataGrid>(g);
    // The stars run 3, 2, 1, 0 and repeat: level 1 gives 7 % 4 = 3, level 4 gives 28 % 4 = 0.
    for (int i = 1; i <= 100; ++i) levels.emplace_back(std::make_shared<ShowcaseLevel>(ShowcaseLevel{i, (i * 7) % 4}));
}

void LevelListPanel::OnShow(const game::PanelArgs&) {
    if (game::DataGrid* g = grid.Get()) {
        g->SetData(levels);
        g->ResetScrollPosition(true);
    }
}

}  // namespace app
