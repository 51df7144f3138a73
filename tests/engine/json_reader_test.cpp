// The quick JSON reader makes what nlohmann's reader makes, number kinds included, and leaves
// every text it does not take to that reader.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"
#include "engine/res/assets.h"

namespace {

using nlohmann::json;

// The same value down to the kind of every number (the library's == takes 1 and 1u as equal,
// but a field reading an unsigned number checks its kind).
::testing::AssertionResult Same(const json& a, const json& b, const std::string& where = "") {
    // The library tells signed, unsigned and float numbers apart in type(), so 7 read as signed
    // and 7 read as unsigned part here, where == would pass them. Past this check both sides are
    // of one kind, which is why the branches below ask only a.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << where << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_array()) {
        // Sizes must match before the loop, since b[i] on a const array has no bounds check of its
        // own.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], where + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        // Keys are unique within an object, so equal sizes plus every key of a found in b means
        // both hold the same keys. Neither order nor a second pass from b matters.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": sizes differ";
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end()) return ::testing::AssertionFailure() << where << ": no '" << it.key() << "'";
            // Each level adds its key or index to where, so a mismatch deep down is reported with
            // its way there, such as "/a/2/c".
            if (auto r = Same(it.value(), *other, where + "/" + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // NaN is unequal to itself, so two NaNs would fail the comparison below. The type check has
    // already made b a float as well.
    if (a.is_number_float() && std::isnan(a.get<double>()) && std::isnan(b.get<double>()))
        return ::testing::AssertionSuccess();
    if (a != b) return ::testing::AssertionFailure() << where << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonReaderTest, ReadsWhatTheLibraryReads) {
    // The long integers sit on both sides of the 64-bit limits: 18446744073709551615 is the
    // largest unsigned value and one more turns into a float, as does one below
    // -9223372036854775808. The two extreme doubles are the smallest and largest finite positive
    // ones. For the repeated key "k" the library keeps the last value, [2], and the quick reader
    // has to agree.
    for (const char* text : {
             "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
             "-9223372036854775809", "1.5", "-0.0", "1e3", "1E+3", "2.5e-3", "0.1", "123456789.123456789e-5",
             "4.9e-324", "1.7976931348623157e308", "true", "false", "null", "\"\"", "[]", "{}", " \t\r\n[ 1 , 2 ] \n",
             R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u4e2d\ud83d\ude00")", "\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"",
             R"({ "b": 1, "a": [true, null, { "c": "d" }], "": 0 })", R"({ "k": 1, "k": [2] })",
             R"([[[[]]], {"x": {"y": {}}}])",
         }) {
        SCOPED_TRACE(text);
        json quick;
        // True means the quick reader took the text itself. Without that there is nothing in quick
        // worth comparing, so the test stops here.
        ASSERT_TRUE(engine::ReadJsonQuickly(text, quick, engine::maxJsonDepth));
        EXPECT_TRUE(Same(quick, json::parse(text)));
    }
}

TEST(JsonReaderTest, LeavesWhatItDoesNotTakeToTheLibrary) {
    // Bad JSON, which the library refuses too, and good JSON it leaves to the library (a byte
    // order mark, numbers out of a double's range), which then reads it as the library does.
    struct Case {
        std::string text;
        bool good;
    };
    // The byte strings are faulty UTF-8 in different ways: a sequence cut short, an overlong
    // slash, an encoded surrogate and a code point above U+10FFFF. 1e309 follows the grammar but
    // overflows a double, which the library refuses, while 1e-400 underflows to zero, which it
    // accepts. That is why one is marked bad and the other good.
    for (const Case& c : {
             Case{"", false}, Case{" ", false}, Case{"[1,]", false}, Case{"{\"a\" 1}", false}, Case{"{\"a\":1,}", false},
             Case{"[1 2]", false}, Case{"01", false}, Case{"1.", false}, Case{".5", false}, Case{"1e", false},
             Case{"-", false}, Case{"+1", false}, Case{"tru", false}, Case{"nul", false}, Case{"[1] 2", false},
             Case{"\"open", false}, Case{"\"tab\there\"", false}, Case{R"("\x")", false}, Case{R"("\u12G4")", false},
             Case{R"("\ud83d")", false}, Case{R"("\ude00")", false}, Case{R"("\ud83d\u0041")", false},
             Case{"\"\xc3\"", false}, Case{"\"\xc0\xaf\"", false}, Case{"\"\xed\xa0\x80\"", false},
             Case{"\"\xf4\x90\x80\x80\"", false}, Case{"{1: 2}", false}, Case{"[NaN]", false},
             Case{"\xef\xbb\xbf[1]", true}, Case{"1e309", false}, Case{"-1e309", false}, Case{"1e-400", true},
         }) {
        SCOPED_TRACE(c.text);
        json quick;
        // False covers both bad text and text merely left alone; only ParseJsonText below tells
        // the two apart.
        EXPECT_FALSE(engine::ReadJsonQuickly(c.text, quick, engine::maxJsonDepth));
        if (c.good) {
            EXPECT_TRUE(Same(engine::ParseJsonText(c.text, "Case.json"), json::parse(c.text)));
        } else {
            // A refusal by the library has to come out as the engine's AssetError, not as the
            // library's own exception.
            EXPECT_THROW(engine::ParseJsonText(c.text, "Case.json"), engine::AssetError);
        }
    }
    // Nesting stops at the depth asked for, and the limit itself reads.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    json quick;
    EXPECT_TRUE(engine::ReadJsonQuickly(nested(4), quick, 4));
    EXPECT_FALSE(engine::ReadJsonQuickly(nested(5), quick, 4));
    // Objects count towards the limit as arrays do: the outer one and those under a, b, c and d
    // make five levels against four.
    EXPECT_FALSE(engine::ReadJsonQuickly("{\"a\":{\"b\":{\"c\":{\"d\":{}}}}}", quick, 4));
}

TEST(JsonReaderTest, EveryShippedJsonFileReadsAsTheLibraryReadsIt) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DER_ASSETS_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands the reader the bytes as they are on disk, with no line-ending
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        json quick;
        // It is not enough that a shipped file is valid: the quick reader must take it without
        // falling back to the library.
        ASSERT_TRUE(engine::ReadJsonQuickly(text.str(), quick, engine::maxJsonDepth));
        EXPECT_TRUE(Same(quick, json::parse(text.str())));
        ++files;
    }
    // A wrong or nearly empty folder would let the loop pass without testing much, so at least 101
    // files must have been read.
    EXPECT_GT(files, 100u);
}

}  // namespace
