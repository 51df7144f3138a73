// game/ui/data_grid.h — a list or grid of rows in a scroll view, one row per data object. In
// looping mode it keeps only the rows that fit the view and a row more: as the view scrolls
// it gives the same rows other data and pads the layout group, so the rows sit where the
// visible data belongs and the content keeps the length of all the data. The armory's weapon
// list and the stage map's levels are data grids.
//
//   grid->SetItemRender<StageItem>(rowTemplate);
//   grid->useLoopItems = true;
//   grid->SetData(levels);            // GridItem per data object
//   grid->onItemSelected = [](const GridItem& level) { ... };
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/item_render.h"

namespace game {

class DataGrid final : public engine::Component {
public:
    using OnDataGridItemSelect = std::function<void(const GridItem& renderData)>;

    bool useLoopItems = false;
    bool useClickEvent = true;
    bool autoSelectFirst = true;
    OnDataGridItemSelect onItemSelected;
    // The reference screen the UI is laid out for.
    glm::vec2 Resolution{1242, 2208};

    // The row template and the row class (a class derived from ItemRender).
    template <class T>
        requires std::derived_from<T, ItemRender>
    void SetItemRender(engine::SceneObject* goItemRender) {
        m_itemRenderType = [](engine::SceneObject& o) -> ItemRender* { return o.AddComponent<T>(); };
        SetItemTemplate(goItemRender);
    }

    const std::vector<GridItem>& Data() const { return m_data; }
    void SetData(std::vector<GridItem> data);
    // Shows the data from the current start row on the rows.
    void UpdateView();
    // To the first data object (top) or towards the last.
    void ResetScrollPosition(bool top = true);
    // So that the row holding data index `index` comes first, as far as the content allows.
    void ResetScrollPosition(int index);
    void Select(int index);
    void Select(const GridItem& renderData);
    // Row `index`'s toggle on or off, and its clicks with it.
    void Enable(int index, bool isEnable = true);
    void Remove(const GridItem& item);
    template <class T>
    std::shared_ptr<const T> SelectedData() const {
        return m_selectedData.As<T>();
    }
    const GridItem& Selected() const { return m_selectedData; }
    const std::vector<engine::Ref<ItemRender>>& ItemRenders() const { return m_items; }
    float GetVerticalPos() const;
    void SetVerticalPos(float value);
    float GetHorizonPos() const;
    void SetHorizonPos(float value);
    int StartIndex() const { return m_startIndex; }
    int ItemSpace() const { return m_itemSpace; }
    int ViewItemCount() const { return m_viewItemCount; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void SetItemTemplate(engine::SceneObject* goItemRender);
    void OnScroll(glm::vec2 position);
    void OnItemClick(engine::SceneObject& target, engine::PointerEventData& eventData);
    int ConstraintCount() const;
    int DataCount() const { return static_cast<int>(m_data.size()); }
    int CacheCount() const;
    int CacheUnitCount() const;
    int DataUnitCount() const;
    float ViewSpace() const;
    float ContentSpace() const;
    void SetToggle(ItemRender& row, bool on) const;

    engine::Ref<engine::RectTransform> m_content;
    engine::Ref<engine::ToggleGroup> m_toggleGroup;
    std::vector<GridItem> m_data;
    engine::Ref<engine::SceneObject> m_goItemRender;
    std::function<ItemRender*(engine::SceneObject&)> m_itemRenderType;
    std::vector<engine::Ref<ItemRender>> m_items;
    GridItem m_selectedData;
    engine::Ref<engine::LayoutGroup> m_LayoutGroup;
    engine::Padding m_oldPadding;
    engine::Ref<engine::ScrollRect> m_scrollRect;
    engine::Ref<engine::RectTransform> m_tranScrollRect;
    int m_itemSpace = 0;
    int m_viewItemCount = 0;
    bool m_isVertical = true;
    int m_startIndex = 0;
};

}  // namespace game
