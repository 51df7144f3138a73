// fuzz/fuzz_assets.h — a private assets folder for a fuzz target: every entry of the shipped
// assets folder is a link to the shipped one, so the game finds its templates, meshes and
// tables as usual, and the folders named when it is made are real folders of links, where an
// input can be written beside the shipped files ("Json/ZombieReference.json",
// "Scenes/FuzzCase.json") and the shipped file put back afterwards. The folder lives in the
// temporary folder for the life of the process; the shipped files are never written.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzAssets final {
public:
    // `ownFolders`: top-level folders ("Json") an input may be written into.
    explicit FuzzAssets(std::initializer_list<std::string_view> ownFolders);
    ~FuzzAssets();
    FuzzAssets(const FuzzAssets&) = delete;
    FuzzAssets& operator=(const FuzzAssets&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // The shipped assets folder the links point into.
    static std::filesystem::path Shipped();

    // Writes `text` as the file at `file` (relative to the root, inside one of the own folders),
    // in place of a shipped file of that name, if any.
    void Write(const std::string& file, std::string_view text) const;
    // Puts the shipped file at `file` back (or removes the file when nothing was shipped there).
    void Restore(const std::string& file) const;

private:
    std::filesystem::path root;
};

}  // namespace fuzz
