#include "engine/res/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// A resource path is relative, uses '/' and never climbs out of the assets folder.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

Assets::Assets(std::filesystem::path rootFolder) : root(std::move(rootFolder)), previous(current) {
    current = this;
}

Assets::~Assets() {
    if (current == this) current = previous;
}

std::optional<std::filesystem::path> Assets::Locate(std::string_view path,
                                                    std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = root / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Assets::LoadText(std::string_view path) const {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw AssetError(file->string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AssetError(file->string() + ": read failed");
    return text.str();
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(std::string_view path) const {
    if (auto it = jsonCache.find(path); it != jsonCache.end()) return it->second;
    auto file = Locate(path, {".json"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw AssetError(file->string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    auto value = std::make_shared<const nlohmann::json>(ParseJsonText(text.str(), file->string()));
    jsonCache.emplace(std::string(path), value);
    return value;
}

std::filesystem::path Assets::DefaultRoot(const char* argv0) {
    if (const char* fromEnv = std::getenv("DEAD_END_ROAD_ASSETS"); fromEnv && *fromEnv) return fromEnv;
    std::error_code ec;
    if (argv0 && *argv0) {
        auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
        if (!ec) {
            for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"}) {
                if (std::filesystem::is_directory(dir / "Scenes", ec)) return dir;
            }
        }
    }
    return DER_ASSETS_DIR;
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t offset = e.byte == 0 ? 0 : e.byte - 1;
        if (offset > text.size()) offset = text.size();
        int line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = e.what();
        if (auto pos = reason.find("syntax error"); pos != std::string::npos) reason = reason.substr(pos);
        throw AssetError(fileName + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + reason);
    }
}

}  // namespace engine
