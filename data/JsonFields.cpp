#include "data/JsonFields.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

namespace Tavoro::JsonFields {

namespace {
constexpr std::size_t kBriefLength = 120;

void WrongType(const std::string& what, const char* key, const char* expected, const Json& value) {
  spdlog::warn("{}: \"{}\" is not {} ({}); it keeps its default", what, key, expected, Brief(value));
}
}  // namespace

std::string Brief(const std::string& text) {
  if (text.size() <= kBriefLength) return text;
  return text.substr(0, kBriefLength) + "...";
}

std::string Brief(const Json& value) {
  return Brief(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<Json> Parse(const std::string& text, const std::string& what) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    spdlog::error("{}: not JSON ({})", what, text.empty() ? std::string("empty text") : Brief(text));
    return std::nullopt;
  }
  return j;
}

std::optional<Json> ParseObject(const std::string& text, const std::string& what) {
  auto j = Parse(text, what);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    spdlog::error("{}: the top level is not an object ({})", what, Brief(*j));
    return std::nullopt;
  }
  return j;
}

bool ToInt(const Json& value, int& out) {
  constexpr auto lo = std::numeric_limits<int>::min();
  constexpr auto hi = std::numeric_limits<int>::max();
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto v = value.get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_float()) {
    // Hand-edited tables sometimes write 20.0; a whole number in range is taken as meant.
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool ReadInt(const Json& obj, const char* key, int& out, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!ToInt(*it, out)) {
    WrongType(what, key, "a whole number in range", *it);
    return false;
  }
  return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (it->is_boolean()) {
    out = it->get<bool>();
    return true;
  }
  int n = 0;
  if (ToInt(*it, n)) {
    out = n == 1;
    return true;
  }
  WrongType(what, key, "true or false", *it);
  return false;
}

bool ReadString(const Json& obj, const char* key, std::string& out, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (it->is_null()) {
    out.clear();
    return true;
  }
  if (!it->is_string()) {
    WrongType(what, key, "a text", *it);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadFloat(const Json& obj, const char* key, float& out, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  if (!it->is_number()) {
    WrongType(what, key, "a number", *it);
    return false;
  }
  const double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    WrongType(what, key, "a number in range", *it);
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

const Json* FindArray(const Json& obj, const char* key, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) {
    WrongType(what, key, "a list", *it);
    return nullptr;
  }
  return &*it;
}

const Json* FindObject(const Json& obj, const char* key, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_object()) {
    WrongType(what, key, "a record", *it);
    return nullptr;
  }
  return &*it;
}

}  // namespace Tavoro::JsonFields
