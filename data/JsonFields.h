#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TableReflection.h"

namespace Tavoro {

// Tolerant reading of content and stored records: a key that is missing leaves the field as it
// is; a key of the wrong type (or a number out of range) is logged once, naming the record, and
// also leaves the field as it is. Nothing here throws.
namespace JsonFields {

using Json = nlohmann::ordered_json;

// Parses text; logs "<what>: not JSON (...)" and gives none on a syntax error.
std::optional<Json> Parse(const std::string& text, const std::string& what);
// Parses text that must hold an object; logs and gives none otherwise.
std::optional<Json> ParseObject(const std::string& text, const std::string& what);

bool ReadInt(const Json& obj, const char* key, int& out, const std::string& what);
// true and false, or the integers 1 and 0 of older records (read as true only for 1).
bool ReadBool(const Json& obj, const char* key, bool& out, const std::string& what);
bool ReadString(const Json& obj, const char* key, std::string& out, const std::string& what);
bool ReadFloat(const Json& obj, const char* key, float& out, const std::string& what);
// The array under key, or none (logged when present but not an array).
const Json* FindArray(const Json& obj, const char* key, const std::string& what);
const Json* FindObject(const Json& obj, const char* key, const std::string& what);

// Converts one JSON value; false when it is not a number that fits an int.
bool ToInt(const Json& value, int& out);

// A short form of a value for log lines (long texts are cut).
std::string Brief(const Json& value);
std::string Brief(const std::string& text);

}  // namespace JsonFields
}  // namespace Tavoro
