// engine/host/web_save.h — the save in a browser: its folder lives in the browser's IndexedDB
// (emscripten's IDBFS), which the page (web/save_storage.js) mounts and loads before the game
// starts, and copies back after every commit the store makes. The page also takes the save's
// lock for the tab's life, so a second tab on the same save is refused as a second desktop game
// is: file locks do nothing in a browser.
//
// Order at start: Folder() and HeldHere() answer what the page found before main ran; Follow()
// then hands each commit of the store to the page.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class WebSave {
public:
    // The folder the page mounted from IndexedDB for the save ("/save" unless the page's
    // data-dir parameter names another).
    static std::filesystem::path Folder();
    // True when this tab holds the save's lock; false when another tab or window of the browser
    // has the game open on the same save.
    static bool HeldHere();
    // What the page says when another tab holds the save: the desktop's words, and what to do.
    static std::string InUseMessage(const std::filesystem::path& file);
    // From now on every commit of the store is copied to IndexedDB (one copy at a time; commits
    // made meanwhile are copied right after it).
    static void Follow();
};

}  // namespace engine
