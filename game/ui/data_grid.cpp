/*
 * Turns a vector of data into a window of rows. SetData, scrolling, position resets and selection
 * go through UpdateView, which works out the window from m_startIndex, writes the padding, then
 * refills, makes or destroys rows. It relies on m_itemSpace and m_viewItemCount, measured in
 * OnCreated for a grid layout and in SetItemTemplate for a list, so SetItemRender belongs before
 * SetData. Lengths are counted in lines of ConstraintCount items, while m_startIndex counts items.
 * The selection lives in m_selectedData, apart from the rows, because a row changes its data as
 * the view scrolls.
 */
#include "game/ui/data_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/res/templates.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/content_size_fitter.h"
#include "game/core/mdebug.h"
#include "game/ui/ui_click_handler.h"

namespace game {
namespace {

// Rounds up so that a part-filled line counts as a whole one: 10 items at 3 a line give (10 + 2) /
// 3 = 4.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

void DataGrid::OnCreated() {
    engine::SceneObject& self = Object();
    m_toggleGroup = engine::Ref<engine::ToggleGroup>(self.GetComponent<engine::ToggleGroup>());
    if (auto* group = self.GetComponentInChildren<engine::LayoutGroup>(true)) {
        m_LayoutGroup = engine::Ref<engine::LayoutGroup>(group);
        m_content = engine::Ref<engine::RectTransform>(group->Object().GetComponent<engine::RectTransform>());
        // Looping mode overwrites the group's padding, so the template's own is kept here as the
        // base for each update.
        m_oldPadding = group->padding;
    }
    auto* scroll = self.GetComponentInParent<engine::ScrollRect>();
    if (!scroll) scroll = self.GetComponentInChildren<engine::ScrollRect>(true);
    if (!scroll || !m_LayoutGroup) {
        MDebug::LogError("scrollRect is null or verticalLayoutGroup is null");
        return;
    }
    m_scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    scroll->Object().SetLayer(engine::Layers::FromName("UI"));
    scroll->decelerationRate = 0.2f;
    m_tranScrollRect = engine::Ref<engine::RectTransform>(scroll->Object().GetComponent<engine::RectTransform>());
    m_isVertical = scroll->vertical;
    // A grid layout states its cell size, so the line length is known already; a list has to wait
    // for its row template in SetItemTemplate.
    if (auto* grid = dynamic_cast<engine::GridLayoutGroup*>(m_LayoutGroup.Get())) {
        m_itemSpace = static_cast<int>(m_isVertical ? grid->cellSize.y + grid->gridSpacing.y
                                                    : grid->cellSize.x + grid->gridSpacing.x);
        // A line cut by the view's edge still needs a row: a view of 1000 with lines of 300 gives
        // 3.33, so 4.
        m_viewItemCount = m_itemSpace > 0 ? static_cast<int>(std::ceil(ViewSpace() / m_itemSpace)) : 0;
    }
}

// useLoopItems is read here once, so it must be set before the first frame. Looping needs
// allowSwitchOff because the selected item can be outside the window, and then no row's toggle is
// on.
void DataGrid::OnFirstFrame() {
    if (useLoopItems)
        if (engine::ScrollRect* scroll = m_scrollRect.Get())
            scroll->onValueChanged.AddListener(*this, [this](glm::vec2 p) { OnScroll(p); });
    if (engine::ToggleGroup* group = m_toggleGroup.Get()) group->allowSwitchOff = useLoopItems;
}

void DataGrid::SetItemTemplate(engine::SceneObject* goItemRender) {
    m_goItemRender = engine::Ref<engine::SceneObject>(goItemRender);
    const auto* element = goItemRender ? goItemRender->GetComponent<engine::LayoutElement>() : nullptr;
    engine::LayoutGroup* group = m_LayoutGroup.Get();
    const bool list = dynamic_cast<engine::VerticalLayoutGroup*>(group) || dynamic_cast<engine::HorizontalLayoutGroup*>(group);
    if (!element || !list) return;
    // OnCreated may have found the layout group but no scroll view; the parents are searched once
    // more before anything is measured.
    if (!m_scrollRect) {
        if (auto* scroll = Object().GetComponentInParent<engine::ScrollRect>()) {
            m_scrollRect = engine::Ref<engine::ScrollRect>(scroll);
            m_tranScrollRect = engine::Ref<engine::RectTransform>(scroll->Object().GetComponent<engine::RectTransform>());
            m_isVertical = scroll->vertical;
        }
    }
    // The row's length along the scroll direction, spacing included, in whole units.
    const float length = m_isVertical ? element->preferredHeight : element->preferredWidth;
    // The spacing is cut to whole units before the sum is: a height of 100.5 with a spacing of
    // 10.7 gives 110.
    m_itemSpace = static_cast<int>(length + static_cast<float>(static_cast<int>(group->spacing)));
    m_viewItemCount = m_itemSpace > 0 ? static_cast<int>(std::ceil(ViewSpace() / m_itemSpace)) : 0;
}

// Items per line: 1 for a list, at least 1 for a grid, so the other methods can divide by it
// without a check.
int DataGrid::ConstraintCount() const {
    if (auto* grid = dynamic_cast<const engine::GridLayoutGroup*>(m_LayoutGroup.Get()))
        return std::max(1, grid->constraintCount > 0 ? grid->constraintCount : grid->Columns());
    return 1;
}
// Items kept beyond the m_viewItemCount lines: one full line plus the remainder of the last. The
// remainder makes the last window end exactly on the last item: 10 items, 3 a line and 1 line in
// view keep 4 + 3 = 7 rows, which from the last start, item 3, cover items 3 to 9.
int DataGrid::CacheCount() const { return ConstraintCount() + DataCount() % ConstraintCount(); }
int DataGrid::CacheUnitCount() const { return m_LayoutGroup ? CeilDiv(CacheCount(), ConstraintCount()) : 1; }
int DataGrid::DataUnitCount() const { return m_LayoutGroup ? CeilDiv(DataCount(), ConstraintCount()) : DataCount(); }

// The view's and the content's lengths along the scroll direction, in reference units.
float DataGrid::ViewSpace() const {
    const engine::RectTransform* view = m_tranScrollRect.Get();
    if (!view) return 0;
    return m_isVertical ? view->Size().y : view->Size().x;
}
float DataGrid::ContentSpace() const {
    const engine::RectTransform* content = m_content.Get();
    if (!content) return 0;
    return m_isVertical ? content->Size().y : content->Size().x;
}

// In looping mode m_startIndex survives a change of data, clamped to the new length if there is
// any; ResetScrollPosition moves it on purpose. With autoSelectFirst the callback runs only if the
// first object differs from the selected one. Empty data clears the selection and calls
// onItemSelected with an empty item, so listeners must accept one.
void DataGrid::SetData(std::vector<GridItem> data) {
    m_data = std::move(data);
    UpdateView();
    if (autoSelectFirst && !m_data.empty()) {
        if (!(m_data.front() == m_selectedData)) {
            m_selectedData = m_data.front();
            if (onItemSelected) onItemSelected(m_selectedData);
        }
        if (!m_items.empty())
            if (ItemRender* first = m_items.front().Get()) SetToggle(*first, true);
    } else if (m_data.empty()) {
        m_selectedData = {};
        if (onItemSelected) onItemSelected(m_selectedData);
    }
}

void DataGrid::SetToggle(ItemRender& row, bool on) const {
    if (auto* toggle = row.Object().GetComponent<engine::Toggle>()) toggle->SetIsOn(on);
}

void DataGrid::UpdateView() {
    const int C = ConstraintCount();
    const int N = DataCount();
    if (useLoopItems) {
        const int U = DataUnitCount();
        const int CU = CacheUnitCount();
        const int S = m_itemSpace;
        const int V = m_viewItemCount;
        if (N > 0) {
            int row = m_startIndex / C;
            // The upper bound is negative when all lines fit in the window, so the clamp to 0 has
            // to come last.
            row = std::max(0, std::min(row, U - V - CU));
            m_startIndex = row * C;
        }
        // The content keeps the length of every row; only the rows near the view exist.
        const int leading = (m_startIndex / C) * S;
        // Leading padding, window and trailing padding add up to the full length: 20 lines of 100
        // with 4 in view, 1 extra and start 5 give 500 before, 500 of rows and 1900 - 500 - 400 =
        // 1000 after.
        const int trailing = std::max(0, S * (U - CU) - leading - S * V);
        if (engine::LayoutGroup* group = m_LayoutGroup.Get()) {
            engine::Padding padding = m_oldPadding;
            if (m_isVertical) {
                padding.top = static_cast<float>(leading);
                padding.bottom = static_cast<float>(trailing);
            } else {
                padding.left = static_cast<float>(leading);
                padding.right = static_cast<float>(trailing);
            }
            group->padding = padding;
        }
    } else {
        m_startIndex = 0;
    }
    engine::SceneObject* rowTemplate = m_goItemRender.Get();
    engine::RectTransform* content = m_content.Get();
    // Without a template, row class or content no row is made; the data stays in m_data for a
    // later UpdateView.
    if (!rowTemplate || !m_itemRenderType || !content) return;

    const int K = useLoopItems ? std::min(CacheCount() + m_viewItemCount * C, N) : N;
    while (static_cast<int>(m_items.size()) > K) {
        if (ItemRender* row = m_items.back().Get()) GetWorld().Destroy(&row->Object());
        m_items.pop_back();
    }
    for (int k = 0; k < K; ++k) {
        const int d = m_startIndex + k;
        if (d < 0 || d >= N) continue;  // that row keeps what it showed
        const GridItem& item = m_data[static_cast<size_t>(d)];
        if (k < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(k)]) {
            ItemRender& row = *m_items[static_cast<size_t>(k)];
            row.SetData(item);
            // A reused row still has the toggle state of its former data, so it is set again from
            // the selection.
            if (useClickEvent || autoSelectFirst) SetToggle(row, item == m_selectedData);
            continue;
        }
        engine::SceneObject* object = engine::Instantiate(GetWorld(), *rowTemplate, &content->Object());
        object->SetName(rowTemplate->Name());
        object->SetActive(true);
        ItemRender* row = m_itemRenderType(*object);
        // Under hidden content the row is not created on attach: its controls are found now.
        if (!row->itemCreated) {
            // Set before the call so that a later OnCreated does not run OnCreateItem a second
            // time.
            row->itemCreated = true;
            row->OnCreateItem();
        }
        // On a new row OnSetData runs before m_owner is set, so its first call cannot use the
        // owner.
        row->SetData(item);
        row->m_owner = engine::Ref<DataGrid>(this);
        if (useClickEvent)
            UIClickHandler::Get(*object)->onPointerClick.AddListener(
                *this, [this](engine::SceneObject& target, engine::PointerEventData& e) { OnItemClick(target, e); });
        if (auto* toggle = object->GetComponent<engine::Toggle>(); toggle && m_toggleGroup) {
            // The toggle leaves the group it was copied with, so that it belongs to this grid's
            // group alone.
            if (engine::ToggleGroup* old = toggle->group.Get()) old->Unregister(*toggle);
            toggle->group = m_toggleGroup;
            m_toggleGroup->Register(*toggle);
            if (useLoopItems) toggle->transition = engine::Button::Transition::None;
        }
        // A slot whose row was destroyed elsewhere is refilled in place, which keeps slot k
        // showing item m_startIndex + k.
        if (k < static_cast<int>(m_items.size())) {
            m_items[static_cast<size_t>(k)] = engine::Ref<ItemRender>(row);
        } else {
            m_items.emplace_back(row);
        }
    }
}

void DataGrid::OnScroll(glm::vec2) {
    engine::ScrollRect* scroll = m_scrollRect.Get();
    if (!scroll || m_itemSpace <= 0) return;
    const float L = ContentSpace();
    const float W = ViewSpace();
    const float p = m_isVertical ? scroll->GetVerticalNormalizedPosition() : 1 - scroll->GetHorizontalNormalizedPosition();
    const float scrolled = L - (L - W) * p - W;
    const int row = static_cast<int>(std::floor(scrolled / static_cast<float>(m_itemSpace)));
    // Pulling the content past its start makes the line negative; it counts as the first.
    const int start = std::max(0, row * ConstraintCount());
    if (start != m_startIndex) {
        m_startIndex = start;
        UpdateView();
    }
}

// DataCount() lies one past the last index, so the index overload takes it as a move to the end.
// Both branches are ints, so the call does not come back here.
void DataGrid::ResetScrollPosition(bool top) { ResetScrollPosition(top ? 0 : DataCount()); }

void DataGrid::ResetScrollPosition(int index) {
    if (m_data.empty()) return;
    // The rows just assigned must have their length before a position along them means
    // anything (a panel resets its list in the frame it opens, before any layout ran).
    UpdateView();
    if (engine::RectTransform* content = m_content.Get())
        if (auto* fitter = content->Object().GetComponent<engine::ContentSizeFitter>()) fitter->Fit();
    const int C = ConstraintCount();
    const int U = DataUnitCount();
    const int maxRow = std::max(0, U - m_viewItemCount);
    const int row = std::clamp(index / C, 0, maxRow);
    const float W = ViewSpace();
    const float L = ContentSpace();
    float p = std::clamp(static_cast<float>(row * m_itemSpace) / std::max(W, L - W), 0.0f, 1.0f);
    if (engine::ScrollRect* scroll = m_scrollRect.Get()) {
        if (row != index / C) p = 1;  // past the last start row: all the way
        if (m_isVertical) {
            scroll->SetVerticalNormalizedPosition(1 - p);
        } else {
            scroll->SetHorizontalNormalizedPosition(p);
        }
    }
    // UpdateView may lower this start again in looping mode, so that the extra line also fits
    // before the end.
    m_startIndex = row * C;
    UpdateView();
}

void DataGrid::OnItemClick(engine::SceneObject& target, engine::PointerEventData&) {
    ItemRender* row = target.GetComponent<ItemRender>();
    if (!row) return;
    // A copy, since the callback may give the row other data.
    const GridItem data = row->renderData;
    // Looping mode lets toggles switch off, so a click on the selected row could clear its mark;
    // it is put back. The callback still runs for such a repeated click.
    if (useLoopItems && data == m_selectedData) SetToggle(*row, true);
    m_selectedData = data;
    if (onItemSelected) onItemSelected(m_selectedData);
}

void DataGrid::Select(int index) {
    if (index < 0 || index >= DataCount()) return;
    const GridItem& item = m_data[static_cast<size_t>(index)];
    if (!(item == m_selectedData)) {
        m_selectedData = item;
        if (onItemSelected) onItemSelected(m_selectedData);
    }
    UpdateView();
}

// An empty item clears the selection; one that is not in the data is ignored. Unlike the index
// overload, this calls onItemSelected even if the selection stays the same.
void DataGrid::Select(const GridItem& renderData) {
    if (renderData && std::find(m_data.begin(), m_data.end(), renderData) == m_data.end()) return;
    m_selectedData = renderData;
    if (onItemSelected) onItemSelected(m_selectedData);
    UpdateView();
}

// The index counts rows in m_items, not data; in looping mode the same row shows other items after
// a scroll.
void DataGrid::Enable(int index, bool isEnable) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    ItemRender* row = m_items[static_cast<size_t>(index)].Get();
    if (!row) return;
    auto* toggle = row->Object().GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->SetIsOn(isEnable);
    toggle->SetEnabled(isEnable);
    if (isEnable) {
        UIClickHandler::Get(row->Object())
            ->onPointerClick.AddListener(
                *this, [this](engine::SceneObject& target, engine::PointerEventData& e) { OnItemClick(target, e); });
    } else if (auto* clicks = row->Object().GetComponent<UIClickHandler>()) {
        clicks->RemoveAllHandler(true);
    }
}

// Drops each entry holding the same object, then goes through SetData, so with autoSelectFirst the
// selection moves to the first item left.
void DataGrid::Remove(const GridItem& item) {
    std::vector<GridItem> kept;
    for (const GridItem& d : m_data)
        if (!(d == item)) kept.push_back(d);
    SetData(std::move(kept));
}

float DataGrid::GetVerticalPos() const {
    return m_scrollRect ? m_scrollRect->GetVerticalNormalizedPosition() : 0;
}
void DataGrid::SetVerticalPos(float value) {
    if (m_scrollRect) m_scrollRect->SetVerticalNormalizedPosition(value);
}
float DataGrid::GetHorizonPos() const {
    return m_scrollRect ? m_scrollRect->GetHorizontalNormalizedPosition() : 0;
}
void DataGrid::SetHorizonPos(float value) {
    if (m_scrollRect) m_scrollRect->SetHorizontalNormalizedPosition(value);
}

}  // namespace game
