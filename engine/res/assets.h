// engine/res/assets.h — resources addressed by path under the assets folder, as the game
// names them ("Json/WeaponReference", "Prefabs/UI/GamePanel", "Scenes/5"). A path names a
// file without its extension; the known extensions are tried in order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A resource that cannot be read or parsed. The message names the file and what is wrong.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    explicit Assets(std::filesystem::path root);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The process-wide resources (set by whoever created them last; empty otherwise).
    static Assets* Current() { return current; }

    const std::filesystem::path& Root() const { return root; }

    // The file behind a resource path, or nothing when no file matches. Paths that try to
    // leave the assets folder ("..", absolute paths) never match.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions = {
                                                    ".json", ".txt", ""}) const;
    bool Exists(std::string_view path) const { return Locate(path).has_value(); }

    // Whole text of a resource; nothing when it does not exist; AssetError when unreadable.
    std::optional<std::string> LoadText(std::string_view path) const;
    // Parsed JSON of a resource (cached); nullptr when it does not exist. A parse error is an
    // AssetError naming the file, the line and the column.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path) const;
    // The same, and the file it was read from put in `file` (left as it is when there is none).
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path, std::string& file) const;
    // The resource paths LoadJson has parsed so far, in path order (what a load opened).
    std::vector<std::string> LoadedJson() const;

    // The assets folder to use: DEAD_END_ROAD_ASSETS, else one found from the executable's
    // own place (assets/ beside it or one folder up, or ../share/dead-end-road/assets where it
    // is installed), else the source tree's folder the build was configured with.
    static std::filesystem::path DefaultRoot(const char* argv0 = nullptr);

private:
    std::filesystem::path root;
    struct ParsedJson {
        std::shared_ptr<const nlohmann::json> value;
        std::string file;
    };
    mutable std::map<std::string, ParsedJson, std::less<>> jsonCache;
    Assets* previous = nullptr;
    static inline Assets* current = nullptr;
};

// How deep arrays and objects may nest in any JSON the game reads. Real content nests about
// twenty deep; the limit keeps every walk over a value that recurses (copying it, expanding
// templates, setting fields) far from the end of the stack, sanitizer builds included.
inline constexpr int maxJsonDepth = 128;

// Parses JSON text; on failure throws AssetError "<file>: line L, column C: <reason>". Text
// that is not JSON, a number too large for a double (1e309) and values nested deeper than
// maxJsonDepth all fail that way.
nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName);

// The same for a text made from a file's text by dropping characters (the configuration tables
// drop their line breaks before parsing): `fileOffset` turns an offset in `text` into the offset
// in `fileText`, so the line and column are those of the file as written.
nlohmann::json ParseJsonText(std::string_view text, const std::string& fileName, std::string_view fileText,
                             const std::function<std::size_t(std::size_t)>& fileOffset);

}  // namespace engine
