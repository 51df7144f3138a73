// engine/core/json_reader.h — a quick reader of JSON text straight into a nlohmann::json value.
// The library's own reader goes through a general lexer, one character at a time, and copies
// every token; loading a level reads close to a megabyte of templates, so most of a cold load
// was spent there. This one reads the same grammar in one pass over the text and makes the
// same value: numbers of the same kinds (unsigned, signed, floating, as the library picks
// them), a key written twice keeping its last value, strings checked as UTF-8.
//
// It does not explain faults: for anything it does not take (bad JSON, a number out of range,
// values nested deeper than asked, a byte-order mark) it answers false, and the caller reads
// the text again with the library's reader, which says where and what is wrong.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reads `text` (one JSON value, with white space around it) into `out`; false when the text is
// not one this reader takes, `out` then holding nothing of use. Arrays and objects may nest at
// most `maxDepth` deep.
bool ReadJsonQuickly(std::string_view text, nlohmann::json& out, int maxDepth);

}  // namespace engine
