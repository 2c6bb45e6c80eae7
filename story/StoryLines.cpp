/*
 * Turns the story lines' JSON into two tables and picks a level's line from them. Parse gives both
 * tables or nothing, stopping at the first fault. BeatOf makes the key that LineFor compares and
 * looks up, so the keys in the data must have the same form.
 */
#include "story/StoryLines.h"

#include <nlohmann/json.hpp>

namespace Tavoro {

std::optional<StoryLines> StoryLines::Parse(const std::string& text, std::string* problem) {
  auto fail = [&](const std::string& why) -> std::optional<StoryLines> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  // The `false` turns exceptions off: malformed text comes back as a discarded value, and valid
  // JSON such as `[1]` fails the object test.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  StoryLines lines;
  if (doc.contains("beats")) {
    if (!doc["beats"].is_object()) return fail("\"beats\" is not an object");
    for (const auto& [beat, line] : doc["beats"].items()) {
      if (!line.is_string()) return fail("the line of beat " + beat + " is not a text");
      lines.beats_[beat] = line.get<std::string>();
    }
  }
  if (doc.contains("miniStories")) {
    if (!doc["miniStories"].is_object()) return fail("\"miniStories\" is not an object");
    for (const auto& [name, list] : doc["miniStories"].items()) {
      if (!list.is_array()) return fail("mini story " + name + " is not a list");
      auto& out = lines.miniStories_[name];
      for (const auto& entry : list) {
        // The object test must come first, since value() throws on anything else; the null default
        // makes a missing key fail like a wrong type.
        if (!entry.is_object() || !entry.value("beat", nlohmann::json()).is_string() || !entry.value("line", nlohmann::json()).is_string())
          return fail("mini story " + name + " has an entry without a beat and a line");
        out.push_back({entry["beat"].get<std::string>(), entry["line"].get<std::string>()});
      }
    }
  }
  return lines;
}

std::string StoryLines::BeatOf(const std::string& nameAnim) {
  const size_t dash = nameAnim.find('-');
  const std::string key = nameAnim.substr(0, dash);
  // Searched only before the first dash, so "A_Hero-cook_x" gives "Hero:cook_x"; without a dash
  // "A_Hero" gives just "Hero".
  const size_t underscore = key.find('_');
  const std::string cast = underscore == std::string::npos ? key : key.substr(underscore + 1);
  if (dash == std::string::npos) return cast;
  const size_t next = nameAnim.find('-', dash + 1);
  return cast + ":" + nameAnim.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
}

std::string StoryLines::LineFor(const std::string& miniStory, int index, const std::string& beat) const {
  // An index outside the list, a different beat or an empty text falls through to the beat's own
  // line.
  if (auto it = miniStories_.find(miniStory); it != miniStories_.end() && index >= 0 && index < static_cast<int>(it->second.size()))
    if (const Line& line = it->second[static_cast<size_t>(index)]; line.beat == beat && !line.text.empty()) return line.text;
  auto it = beats_.find(beat);
  return it == beats_.end() ? std::string() : it->second;
}

}  // namespace Tavoro
