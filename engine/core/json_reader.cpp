/*
 * Parses JSON by recursive descent, with one cursor moving forward over the caller's text and
 * values built directly in the output. Value picks a reader from the first character, and Object
 * and Array call Value again for what they hold. Each reader leaves the cursor just past what it
 * took. The first false ends the whole read, with no recovery and no record of the cause.
 */
#include "engine/core/json_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

class QuickReader {
public:
    // Only pointers into the text are kept, so its buffer must outlive the reader. The text needs
    // no terminating zero, since reads are bounded by `end`.
    QuickReader(std::string_view text, int maxDepth)
        : at(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

    bool Read(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        // Anything left after the one value refuses the text: `1 2` stops at the 2 and gives
        // false.
        return at == end;
    }

private:
    void SkipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
    }

    // What follows the word is not checked here. In `truex` the word is taken, and the caller then
    // refuses the x, which is neither a comma, a closing bracket nor the end.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // `depth` counts the containers already open around this value. With maxDepth 1, `[1]` is
    // read, while the inner array of `[[1]]` arrives with depth 2 and is refused. This limit also
    // bounds the recursion, and so the stack used.
    bool Value(json& out, int depth) {
        if (at == end) return false;
        switch (*at) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = nullptr;
                return true;
            default: return Number(out);
        }
    }

    // Expects the cursor on the opening brace, which Value has already seen.
    bool Object(json& out, int depth) {
        if (depth > maxDepth) return false;
        ++at;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        SkipSpace();
        if (at != end && *at == '}') {
            ++at;
            return true;
        }
        while (true) {
            // A comma leads back here, where a key must start, so the trailing comma in `{"a":1,}`
            // is refused.
            if (at == end || *at != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (at == end || *at != ':') return false;
            ++at;
            SkipSpace();
            json value;
            if (!Value(value, depth)) return false;
            // A key written twice keeps its last value, as the library's reader has it. Keys
            // are often written in order: then each goes at the end without a search.
            members.insert_or_assign(members.end(), std::move(key), std::move(value));
            SkipSpace();
            if (at == end) return false;
            if (*at == ',') {
                ++at;
                SkipSpace();
                continue;
            }
            if (*at != '}') return false;
            ++at;
            return true;
        }
    }

    bool Array(json& out, int depth) {
        if (depth > maxDepth) return false;
        ++at;
        out = json::array();
        auto& elements = out.get_ref<json::array_t&>();
        SkipSpace();
        if (at != end && *at == ']') {
            ++at;
            return true;
        }
        while (true) {
            // The element is added as null and filled in place, which saves a move. Its reference
            // is used for this one call only, since the next emplace_back may move the elements.
            // After a trailing comma, Value meets the `]`, hands it to Number and gets false.
            if (!Value(elements.emplace_back(), depth)) return false;
            SkipSpace();
            if (at == end) return false;
            if (*at == ',') {
                ++at;
                SkipSpace();
                continue;
            }
            if (*at != ']') return false;
            ++at;
            return true;
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Code(std::uint32_t& code) {
        if (end - at < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(at[i]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        at += 4;
        return true;
    }

    // Each byte after the first carries six bits under the mark 0x80. For 0xE9, 0xC0 | 3 and 0x80
    // | 0x29 give the bytes C3 A9.
    static void PutUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A well-formed UTF-8 sequence starting at `at` (its first byte 0x80 or above), as RFC 3629
    // bounds it: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8() {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(at[i]); };
        const unsigned char first = byte(0);
        int length = 0;
        // Bounds for the second byte only, narrowed by some first bytes below; later bytes take
        // the full 0x80 to 0xBF. So ED A0 80, a surrogate, fails because 0xA0 is above 0x9F.
        unsigned char low = 0x80, high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) length = 2;
        else if (first == 0xE0) length = 3, low = 0xA0;
        else if ((first >= 0xE1 && first <= 0xEC) || first == 0xEE || first == 0xEF) length = 3;
        else if (first == 0xED) length = 3, high = 0x9F;
        else if (first == 0xF0) length = 4, low = 0x90;
        else if (first >= 0xF1 && first <= 0xF3) length = 4;
        else if (first == 0xF4) length = 4, high = 0x8F;
        else return false;
        // Must come before any byte past the first is read, as the text may end inside a sequence.
        if (end - at < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        at += length;
        return true;
    }

    bool String(std::string& out) {
        ++at;  // the opening quote
        const char* start = at;
        // Most strings hold no escape: taken whole.
        while (at != end && *at != '"' && *at != '\\') {
            // Plain char may be signed: without the cast, a byte such as 0xC3 would be negative
            // and be refused as a control character.
            const auto c = static_cast<unsigned char>(*at);
            if (c < 0x20) return false;
            if (c < 0x80) ++at;
            else if (!Utf8()) return false;
        }
        if (at == end) return false;
        out.assign(start, at);
        // The cursor is not at the end here, so it stands on a quote or a backslash. Each turn
        // takes one escape and the plain run after it, and the loop ends on the closing quote.
        while (*at == '\\') {
            ++at;
            if (at == end) return false;
            switch (*at++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!Code(code)) return false;
                    // A low surrogate is valid only as the second half of a pair, which is read
                    // below; alone it has no UTF-8 form.
                    if (code >= 0xDC00 && code <= 0xDFFF) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        std::uint32_t second = 0;
                        if (end - at < 2 || at[0] != '\\' || at[1] != 'u') return false;
                        at += 2;
                        if (!Code(second) || second < 0xDC00 || second > 0xDFFF) return false;
                        // Each half carries ten bits. For D83D DE00, 0x3D << 10 is 0xF400 and the
                        // second half adds 0x200, so the code is 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
                    }
                    PutUtf8(out, code);
                    break;
                }
                default: return false;
            }
            // Plain bytes are checked one by one but appended in a single copy. The run is empty
            // when two escapes stand side by side.
            const char* run = at;
            while (at != end && *at != '"' && *at != '\\') {
                const auto c = static_cast<unsigned char>(*at);
                if (c < 0x20) return false;
                if (c < 0x80) ++at;
                else if (!Utf8()) return false;
            }
            if (at == end) return false;
            out.append(run, at);
        }
        ++at;  // the closing quote
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // The library's kinds: a whole number without a sign is unsigned, with one signed, and
    // either becomes a double when it does not fit; a fraction or exponent makes a double.
    bool Number(json& out) {
        // Value sends every character it does not know here, so a stray letter or bracket is
        // refused by the first digit check.
        const char* start = at;
        const bool negative = *at == '-';
        if (negative) ++at;
        if (at == end || !Digit(*at)) return false;
        // A leading zero stands alone: `01` ends after the 0, and the caller refuses the 1 that is
        // left.
        if (*at == '0') ++at;
        else
            while (at != end && Digit(*at)) ++at;
        bool whole = true;
        if (at != end && *at == '.') {
            whole = false;
            ++at;
            if (at == end || !Digit(*at)) return false;
            while (at != end && Digit(*at)) ++at;
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            whole = false;
            ++at;
            if (at != end && (*at == '+' || *at == '-')) ++at;
            if (at == end || !Digit(*at)) return false;
            while (at != end && Digit(*at)) ++at;
        }
        if (whole) {
            if (negative) {
                std::int64_t value = 0;
                // from_chars reads the minus sign itself. When the number does not fit, control
                // falls through to the double below.
                if (auto [p, ec] = std::from_chars(start, at, value); ec == std::errc() && p == at) {
                    out = value;
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                // 18446744073709551615 still fits here; one more overflows and is read as a
                // double.
                if (auto [p, ec] = std::from_chars(start, at, value); ec == std::errc() && p == at) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0;
        if (!ReadDouble(start, at, value)) return false;
        out = value;
        return true;
    }

    // Out of range either way (1e309, or 1e-400, which the library rounds its own way): left to
    // the library's reader.
    static bool ReadDouble(const char* start, const char* stop, double& value) {
#if defined(__cpp_lib_to_chars)
        auto [p, ec] = std::from_chars(start, stop, value);
        return ec == std::errc() && p == stop && std::isfinite(value);
#else
        // A standard library without from_chars for doubles: strtod, which needs the number
        // alone and ended (numbers are short; a long one is left to the library).
        char text[64];
        const auto length = static_cast<size_t>(stop - start);
        // Leaves room for the terminating zero, so at most 63 characters are taken.
        if (length >= sizeof text) return false;
        std::memcpy(text, start, length);
        text[length] = '\0';
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an old value would look like
        // a failure.
        errno = 0;
        value = std::strtod(text, &end);
        return errno == 0 && end == text + length && std::isfinite(value);
#endif
    }

    const char* at;
    const char* end;
    int maxDepth;
};

}  // namespace

bool ReadJsonQuickly(std::string_view text, json& out, int maxDepth) {
    QuickReader reader(text, maxDepth);
    return reader.Read(out);
}

}  // namespace engine
