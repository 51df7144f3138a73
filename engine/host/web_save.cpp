#include "engine/host/web_save.h"

// The browser's save is built only by the web build; the desktop build compiles this file to
// nothing.
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include "engine/store/kv_store.h"

namespace engine {
namespace {

// Runs after each commit, while the store's files are whole: the page copies them from here.
void Committed(const std::filesystem::path&) {
    EM_ASM({
        if (Module.saveStorage) Module.saveStorage.committed();
    });
}

}  // namespace

std::filesystem::path WebSave::Folder() {
    const int size = EM_ASM_INT({ return lengthBytesUTF8(Module.saveStorage ? Module.saveStorage.folder : "/save") + 1; });
    std::string folder(static_cast<size_t>(size), '\0');
    EM_ASM({ stringToUTF8(Module.saveStorage ? Module.saveStorage.folder : "/save", $0, $1); }, folder.data(), size);
    folder.resize(static_cast<size_t>(size - 1));
    return folder;
}

bool WebSave::HeldHere() {
    return EM_ASM_INT({ return Module.saveStorage && Module.saveStorage.held ? 1 : 0; }) != 0;
}

std::string WebSave::InUseMessage(const std::filesystem::path& file) {
    return KeyValueStore::InUse(file) +
           ": the game is open in another tab or window of this browser. Play on there, or close it and reload this page.";
}

void WebSave::Follow() { KeyValueStore::SetCommitHook(&Committed); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
