#include "engine/res/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/json_reader.h"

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
    std::string file;
    return LoadJson(path, file);
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(std::string_view path, std::string& file) const {
    if (auto it = jsonCache.find(path); it != jsonCache.end()) {
        file = it->second.file;
        return it->second.value;
    }
    auto located = Locate(path, {".json"});
    if (!located) return nullptr;
    std::string name = located->string();
    // Read whole, in one go and without a stream's setting up: a level reads some eighty.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (!in) throw AssetError(name + ": cannot be read");
    std::string text;
    char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) text.append(chunk, got);
    if (std::ferror(in.get())) throw AssetError(name + ": read failed");
    auto value = std::make_shared<const nlohmann::json>(ParseJsonText(text, name));
    file = name;
    jsonCache.emplace(std::string(path), ParsedJson{value, std::move(name)});
    return value;
}

std::vector<std::string> Assets::LoadedJson() const {
    std::vector<std::string> paths;
    paths.reserve(jsonCache.size());
    for (const auto& [path, value] : jsonCache) paths.push_back(path);
    return paths;
}

std::filesystem::path Assets::DefaultRoot(const char* argv0) {
    if (const char* fromEnv = std::getenv("DEAD_END_ROAD_ASSETS"); fromEnv && *fromEnv) return fromEnv;
    std::error_code ec;
    // The kernel's name for the running program first: a game started from a menu or through
    // PATH has only its bare name in argv[0], which says nothing about where it lives.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && *argv0) exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
    if (!ec && !exe.empty()) {
        const std::filesystem::path dir = exe.parent_path();
        // Beside the executable (a copied build), one up (the build folder in the source
        // tree), then the installed layout: <prefix>/bin and <prefix>/share/dead-end-road/assets.
        for (const auto& candidate : {dir / "assets", dir.parent_path() / "assets",
                                      dir.parent_path() / "share" / "dead-end-road" / "assets"}) {
            if (std::filesystem::is_directory(candidate / "Scenes", ec)) return candidate;
        }
    }
    return DER_ASSETS_DIR;
}

namespace {

// Builds the value the parser reads, as nlohmann's own reader does, but refuses to open an
// array or object deeper than maxJsonDepth and keeps where a parse error happened: the
// library's reader throws a number that does not fit a double without saying where it is.
class JsonValueBuilder final : public nlohmann::json::json_sax_t {
public:
    explicit JsonValueBuilder(nlohmann::json& result) : root(result) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(nlohmann::json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(nlohmann::json::value_t::object); }
    bool key(string_t& name) override {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::value_t::array); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        // Positions count the characters read: a syntax error points at the last one of the
        // token it stopped at, a number that does not fit at the number's first character.
        if (error.id == 406) {
            errorOffset = position >= lastToken.size() ? position - lastToken.size() : 0;
            errorReason = "number " + lastToken + " does not fit a double";
        } else {
            errorOffset = position == 0 ? 0 : position - 1;
            errorReason = error.what();
            if (auto pos = errorReason.find("syntax error"); pos != std::string::npos)
                errorReason = errorReason.substr(pos);
        }
        return false;
    }

    bool TooDeep() const { return tooDeep; }
    std::size_t ErrorOffset() const { return errorOffset; }
    const std::string& ErrorReason() const { return errorReason; }

private:
    // The new value's place: the root, the next element of the open array, or the member
    // named by the last key of the open object (a key written twice keeps its last value).
    // Made in place: a file's values are moved into the tree once, and its keys not copied.
    template <class Value>
    nlohmann::json* Place(Value&& value) {
        if (open.empty()) {
            root = nlohmann::json(std::forward<Value>(value));
            return &root;
        }
        nlohmann::json& container = *open.back();
        if (container.is_array()) return &container.get_ref<nlohmann::json::array_t&>().emplace_back(std::forward<Value>(value));
        auto& members = container.get_ref<nlohmann::json::object_t&>();
        return &members.insert_or_assign(std::move(pendingKey), nlohmann::json(std::forward<Value>(value))).first->second;
    }
    template <class Value>
    bool Put(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }
    bool Open(nlohmann::json::value_t kind) {
        if (open.size() >= static_cast<std::size_t>(maxJsonDepth)) {
            tooDeep = true;
            return false;
        }
        open.push_back(Place(kind));
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    nlohmann::json& root;
    // The arrays and objects still open, outermost first. Each lives inside the one before,
    // which gains no element while it is open, so the pointers stay valid.
    std::vector<nlohmann::json*> open;
    string_t pendingKey;
    bool tooDeep = false;
    std::size_t errorOffset = 0;
    std::string errorReason;
};

// Where the bracket that opens nesting level `level` is, brackets inside strings not counted.
std::size_t OffsetOfNestingLevel(std::string_view text, int level) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == level) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// "line L, column C" of a byte offset, as an editor shows it: columns count characters, not
// the bytes of a UTF-8 sequence nor a carriage return.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
    return ParseJsonText(text, fileName, text, [](std::size_t offset) { return offset; });
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& fileName, std::string_view fileText,
                             const std::function<std::size_t(std::size_t)>& fileOffset) {
    nlohmann::json result;
    // Most texts are good JSON: read quickly, and again by the library's reader only to say
    // what is wrong.
    if (ReadJsonQuickly(text, result, maxJsonDepth)) return result;
    result = nullptr;
    JsonValueBuilder builder(result);
    if (nlohmann::json::sax_parse(text, &builder)) return result;
    if (builder.TooDeep()) {
        const std::size_t at = fileOffset(OffsetOfNestingLevel(text, maxJsonDepth + 1));
        throw AssetError(fileName + ": " + LineAndColumn(fileText, at) + ": arrays and objects nest deeper than " +
                         std::to_string(maxJsonDepth));
    }
    throw AssetError(fileName + ": " + LineAndColumn(fileText, fileOffset(builder.ErrorOffset())) + ": " +
                     builder.ErrorReason());
}

}  // namespace engine
