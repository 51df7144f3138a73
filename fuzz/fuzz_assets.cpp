/*
 * Mirrors the shipped assets folder as a tree of symbolic links, one tree per process id, and
 * swaps single files in it for an input and back. The constructor lays out the tree, Write puts a
 * real file where a link was, Restore links the shipped file again, and the destructor removes the
 * tree.
 */
#include "fuzz/fuzz_assets.h"

#include <unistd.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace fuzz {

// Has to be an absolute path: a relative link target would be resolved from the folder the link
// lies in.
std::filesystem::path FuzzAssets::Shipped() { return DER_ASSETS_DIR; }

FuzzAssets::FuzzAssets(std::initializer_list<std::string_view> ownFolders)
    : root(std::filesystem::temp_directory_path() / ("der-fuzz-assets-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    const std::set<std::string, std::less<>> own(ownFolders.begin(), ownFolders.end());
    // Clears what an earlier process with the same id may have left; remove_all deletes links
    // without following them.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const fs::directory_entry& entry : fs::directory_iterator(Shipped())) {
        const std::string name = entry.path().filename().string();
        if (!own.contains(name)) {
            fs::create_directory_symlink(entry.path(), root / name);
            continue;
        }
        fs::create_directory(root / name);
        // The iterator gives a folder before its contents, so a link's parent folder exists by the
        // time it is made.
        for (const fs::directory_entry& inside : fs::recursive_directory_iterator(entry.path())) {
            const fs::path target = root / name / fs::relative(inside.path(), entry.path());
            if (inside.is_directory()) fs::create_directories(target);
            else fs::create_symlink(inside.path(), target);
        }
    }
    // A folder the shipped assets lack (a place for inputs of their own).
    for (std::string_view name : ownFolders) fs::create_directories(root / name);
}

FuzzAssets::~FuzzAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// The file must lie in an own folder: elsewhere the folder itself is a link, and the remove would
// reach the shipped file.
void FuzzAssets::Write(const std::string& file, std::string_view text) const {
    const std::filesystem::path path = root / file;
    std::filesystem::remove(path);  // a link to a shipped file: written through, it would change it
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

void FuzzAssets::Restore(const std::string& file) const {
    const std::filesystem::path path = root / file;
    std::filesystem::remove(path);
    const std::filesystem::path shipped = Shipped() / file;
    if (std::filesystem::exists(shipped)) std::filesystem::create_symlink(shipped, path);
}

}  // namespace fuzz
