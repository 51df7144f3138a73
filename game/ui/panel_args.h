// game/ui/panel_args.h — the arguments a panel is shown with (ShowPanel<SettlementPanel>(true)):
// a short list of typed values. A panel reads each by position and type; one that is missing
// or of another type is logged, naming the panel and the position, and the panel shows with
// its default instead.
#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace game {

class PanelArgs {
public:
    PanelArgs() = default;
    template <class... Values>
        requires(sizeof...(Values) > 0 && !(sizeof...(Values) == 1 && (std::is_same_v<std::decay_t<Values>, PanelArgs> && ...)))
    explicit PanelArgs(Values&&... values) {
        (this->values.emplace_back(std::forward<Values>(values)), ...);
    }

    size_t Count() const { return values.size(); }
    bool Empty() const { return values.empty(); }
    // Whether the argument at `index` is there and is a T.
    template <class T>
    bool Is(size_t index) const {
        return index < values.size() && values[index].type() == typeid(T);
    }
    // The argument at `index` as a T; `fallback`, with an error in the log naming `panel` and
    // the position, when it is missing or of another type.
    template <class T>
    T Get(size_t index, T fallback, std::string_view panel) const {
        if (index >= values.size()) {
            Report(panel, index, "is missing", typeid(T));
            return fallback;
        }
        if (const T* value = std::any_cast<T>(&values[index])) return *value;
        Report(panel, index, "is of another type", typeid(T));
        return fallback;
    }

private:
    static void Report(std::string_view panel, size_t index, const char* what, const std::type_info& wanted);
    std::vector<std::any> values;
};

}  // namespace game
