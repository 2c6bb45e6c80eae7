#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TableReflection.h"

namespace Tavoro {

// JSON documents of free shape (settings maps, address lists). Tables and records of fixed fields
// describe them instead and are read by TableReflection; these helpers follow its rules for
// single values. Nothing here throws.
namespace JsonFields {

using Json = nlohmann::ordered_json;

// Parses text; logs "<what>: not JSON (...)" and gives none on a syntax error or nesting deeper
// than kMaxDepth (a document that deep is no settings file, and building it would exhaust the stack).
constexpr int kMaxDepth = 64;
std::optional<Json> ParseDocument(const std::string& text);
std::optional<Json> Parse(const std::string& text, const std::string& what);
// Parses text that must hold an object; logs and gives none otherwise.
std::optional<Json> ParseObject(const std::string& text, const std::string& what);

// The number under key, when it is one that fits a float. A missing key gives false quietly; a
// value of the wrong kind is logged once, naming the record, and leaves out as it is.
bool ReadFloat(const Json& obj, const char* key, float& out, const std::string& what);

// A short form of a value for log lines (long texts are cut).
inline std::string Brief(const Json& value) { return TableReflection::Brief(value); }
inline std::string Brief(const std::string& text) { return TableReflection::Brief(text); }

}  // namespace JsonFields
}  // namespace Tavoro
