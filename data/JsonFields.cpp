/*
 * Turns text into JSON values, each parser adding one demand to the one before: ParseDocument
 * checks syntax and depth silently, Parse logs a refusal, and ParseObject also wants an object at
 * the top. ReadFloat then takes single numbers out of such an object.
 */
#include "data/JsonFields.h"

#include <spdlog/spdlog.h>

namespace Tavoro::JsonFields {

namespace {
// Checks the nesting before a document is built.
struct DepthCheck : TableReflection::IgnoreAll {
  int depth = 0;
  // Returning false stops the scan, so 64 nested brackets pass and the 65th ends it.
  bool Open() { return ++depth <= kMaxDepth; }
  bool Close() {
    --depth;
    return true;
  }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
};
}  // namespace

std::optional<Json> ParseDocument(const std::string& text) {
  DepthCheck check;
  // The text is read twice: this pass only counts brackets and checks syntax, so nesting that is
  // too deep is refused before the next line builds anything.
  if (!Json::sax_parse(text, &check)) return std::nullopt;
  // With exceptions switched off, a failed parse comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::optional<Json> Parse(const std::string& text, const std::string& what) {
  auto j = ParseDocument(text);
  if (!j) {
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

bool ReadFloat(const Json& obj, const char* key, float& out, const std::string& what) {
  auto it = obj.find(key);
  if (it == obj.end()) return false;
  const auto& codec = TableReflection::CodecFor<float>();
  std::string text;
  auto v = TableReflection::ScalarOf(*it, text);
  if (!codec.setScalar(&out, v)) {
    spdlog::warn("{}: \"{}\" is not {} ({}); it keeps its default", what, key, codec.expected, Brief(*it));
    return false;
  }
  return true;
}

}  // namespace Tavoro::JsonFields
