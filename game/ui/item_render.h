// game/ui/item_render.h — the base of a data grid's row: the grid gives it a data object and
// the row shows it. A row finds its controls once, in OnCreateItem.
#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

class DataGrid;

// One data object of a grid, compared by identity; it knows its type, so a row reads it back
// only as what it is.
struct GridItem {
    std::shared_ptr<const void> object;
    std::type_index type = typeid(void);

    GridItem() = default;
    template <class T>
    GridItem(std::shared_ptr<T> item) : object(std::move(item)), type(typeid(std::remove_const_t<T>)) {}

    template <class T>
    std::shared_ptr<const T> As() const {
        if (type != typeid(T)) return nullptr;
        return std::static_pointer_cast<const T>(object);
    }
    explicit operator bool() const { return static_cast<bool>(object); }
    friend bool operator==(const GridItem& a, const GridItem& b) { return a.object == b.object; }
};

class ItemRender : public engine::Component {
public:
    GridItem renderData;
    engine::Ref<DataGrid> m_owner;

    // The row's creation step: it finds its controls here. Run when the row's object is made.
    virtual void OnCreateItem() = 0;
    void SetData(const GridItem& data) {
        renderData = data;
        OnSetData(data);
    }

protected:
    friend class DataGrid;
    virtual void OnSetData(const GridItem& data) = 0;
    void OnCreated() override {
        if (!itemCreated) {
            itemCreated = true;
            OnCreateItem();
        }
    }

private:
    bool itemCreated = false;
};

}  // namespace game
