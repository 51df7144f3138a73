/*
 * Writes the log line for a panel argument that could not be read, with the wanted type's name in
 * readable form.
 */
#include "game/ui/panel_args.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "game/core/mdebug.h"

namespace game {
namespace {

// __cxa_demangle returns a malloc'd buffer, hence std::free; if it fails, the raw type name is
// used.
std::string Readable(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

void PanelArgs::Report(std::string_view panel, size_t index, const char* what, const std::type_info& wanted) {
    MDebug::LogError(std::string(panel) + ": argument " + std::to_string(index) + " " + what + " (wanted " +
                     Readable(wanted) + "); showing with the default");
}

}  // namespace game
