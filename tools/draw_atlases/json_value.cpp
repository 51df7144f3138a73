/*
 * Reads JSON text into a tree of JsonValue by recursive descent. Document reads one value and
 * refuses anything after it; Value looks at the next character and calls itself for nested items,
 * or String and Number for the leaves. All of them share one position, at, that moves forward as
 * text is consumed. Errors are thrown with that position, so a caller gets a complete tree or an
 * exception.
 */
#include "json_value.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace atlas {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    JsonValue Document() {
        JsonValue value = Value();
        SkipSpace();
        if (at != text.size()) Fail("text after the document");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at));
    }

    void SkipSpace() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }

    // Skips space even when it then returns false, so callers may find the position moved up to
    // the next token.
    bool Take(char c) {
        SkipSpace();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) Fail(std::string("expected '") + c + "'");
    }

    // Does not check what follows the word: in [truex] the word is taken and the missing ']' is
    // reported at the x.
    bool TakeWord(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    JsonValue Value() {
        SkipSpace();
        if (at >= text.size()) Fail("unexpected end");
        JsonValue v;
        const char c = text[at];
        if (c == '{') {
            v.kind = JsonValue::Kind::Object;
            ++at;
            if (Take('}')) return v;
            do {
                SkipSpace();
                std::string key = String();
                Expect(':');
                // Duplicate keys are all kept, in document order; Field returns the first.
                v.fields.emplace_back(std::move(key), Value());
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            v.kind = JsonValue::Kind::Array;
            // An empty array is handled up front, because after this each '[' or ',' must be
            // followed by a value. That is why [1,] fails.
            ++at;
            if (Take(']')) return v;
            do v.items.push_back(Value());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = String();
        } else if (TakeWord("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
        } else if (TakeWord("false")) {
            v.kind = JsonValue::Kind::Bool;
        } else if (TakeWord("null")) {
            v.kind = JsonValue::Kind::Null;
        } else {
            // Whatever is left must be a number; Number reports "expected a value" for stray
            // characters.
            v.kind = JsonValue::Kind::Number;
            v.number = Number();
        }
        return v;
    }

    std::string String() {
        // Does not skip space itself, so callers must stand on the opening quote.
        if (at >= text.size() || text[at] != '"') Fail("expected a string");
        ++at;
        std::string out;
        while (true) {
            if (at >= text.size()) Fail("unterminated string");
            const char c = text[at++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                // Other bytes are copied as they are, so UTF-8 in the input passes through.
                out += c;
                continue;
            }
            if (at >= text.size()) Fail("unterminated escape");
            const char e = text[at++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (at + 4 > text.size()) Fail("short \\u escape");
                    unsigned code = 0;
                    const auto result = std::from_chars(text.data() + at, text.data() + at + 4, code, 16);
                    // All four digits must be used: from_chars stops early at a non-hex character.
                    if (result.ptr != text.data() + at + 4) Fail("bad \\u escape");
                    at += 4;
                    // Sprite names are ASCII; anything wider is kept as UTF-8 of the BMP point.
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        // Two bytes: 00E9 becomes C3 A9.
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        // Three bytes: 20AC becomes E2 82 AC.
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default: Fail("unknown escape");
            }
        }
    }

    double Number() {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        // Gathers any run of number characters without checking their order; from_chars then has
        // to consume the whole run, which rejects 1.2.3 or a lone minus.
        while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.' ||
                                    text[at] == 'e' || text[at] == 'E' || text[at] == '+' || text[at] == '-'))
            ++at;
        double value = 0.0;
        const auto result = std::from_chars(text.data() + start, text.data() + at, value);
        if (start == at || result.ptr != text.data() + at) {
            // Steps back so the error names the start of the bad token.
            at = start;
            Fail("expected a value");
        }
        return value;
    }

    std::string_view text;
    std::size_t at = 0;
};

}  // namespace

// A linear search, null when the key is absent. The pointer leads into this value's own fields, so
// it lasts only while they are unchanged.
const JsonValue* JsonValue::Field(const std::string& key) const {
    for (const auto& [name, value] : fields)
        if (name == key) return &value;
    return nullptr;
}

JsonValue ParseJson(std::string_view text) { return Parser(text).Document(); }

}  // namespace atlas
