/*
 * Checks and repairs the JSON tables in an assets directory, collecting its findings as lines in a
 * Report. Check loads the chapter table, the level files and the reward tables and treats each
 * line as a problem, while its second form adds the story names judged against a vocabulary file.
 * The editing operations load one table, run a fill or rename rule of the data classes on it, and
 * save it only when asked to write and something changed. Both sides share those rules: a check
 * runs the same operation in memory and expects it to report no change.
 */
#include "tools/content/ContentTool.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "data/AdmobData.h"
#include "data/ChapterDataJson.h"
#include "data/DailyGiftData.h"
#include "data/DataWord.h"
#include "data/ExtraWordRewardData.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/RatioScreenData.h"
#include "data/SpinRewardData.h"

namespace Tavoro::Content {

namespace {
// The message in CheckLevel spells this number out as text, so change both together.
constexpr std::size_t kMaxPoolLetters = 15;

std::filesystem::path ChapterFile(const std::filesystem::path& assets) { return assets / "ChapterDataJson.json"; }
std::filesystem::path LevelFile(const std::filesystem::path& assets, int level) {
  return assets / "Lvls" / ("Level" + std::to_string(level) + ".json");
}
std::filesystem::path TableFile(const std::filesystem::path& assets, const char* name) { return assets / (std::string(name) + ".json"); }

// Binary mode keeps line ends as "\n" on each platform, so a saved table does not differ only by
// where it was written.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string Dump(const JsonFields::Json& j) { return j.dump(2) + "\n"; }

ChapterData::LevelTextSource LevelSource(const std::filesystem::path& assets) {
  // assets is captured by value, so the returned function stays valid after the caller's path is
  // gone. A missing level file comes back as an empty optional and the chapter operation decides
  // what to make of it.
  return [assets](int level) { return ReadText(LevelFile(assets, level)); };
}

// A returned table has a non-null chapterData, which is why callers dereference it without a test.
// On failure the reason is already in r and ok is false, so callers only have to stop.
std::optional<ChapterDataJson> LoadChapters(const std::filesystem::path& assets, Report& r) {
  auto text = ReadText(ChapterFile(assets));
  if (!text) {
    r.lines.push_back("ChapterDataJson.json is missing");
    r.ok = false;
    return std::nullopt;
  }
  auto table = ChapterDataJson::Parse(*text, "ChapterDataJson");
  if (!table || !table->chapterData) {
    r.lines.push_back("ChapterDataJson.json holds no chapter table");
    r.ok = false;
    return std::nullopt;
  }
  return table;
}

// r.lines doubles as the list of changes: when it is empty the table already follows the rule and
// the file is left alone. Call this after the changes are added to r. With write false the lines
// remain as a preview of what would change.
void Save(const std::filesystem::path& file, const JsonFields::Json& j, bool write, Report& r) {
  if (!write || r.lines.empty()) return;
  if (!WriteText(file, Dump(j))) {
    r.lines.push_back("cannot write " + file.string());
    r.ok = false;
  } else {
    r.lines.push_back("wrote " + file.filename().string());
  }
}

// Null means missing or not parseable, already noted in r, so a caller can skip its content checks
// without adding a line.
template <class Table>
std::shared_ptr<Table> LoadTable(const std::filesystem::path& assets, const char* name, Report& r) {
  auto text = ReadText(TableFile(assets, name));
  std::shared_ptr<Table> table = text ? Table::Parse(*text, name) : nullptr;
  if (!table) {
    r.lines.push_back(std::string(name) + ".json is missing or not a table");
    r.ok = false;
  }
  return table;
}

// op edits the table in place through the reference and returns one line per change. ToJson runs
// after it and therefore holds the edited values.
template <class Op>
Report ChapterOperation(const std::filesystem::path& assets, bool write, Op op) {
  Report r;
  auto table = LoadChapters(assets, r);
  if (!table) return r;
  r.lines = op(*table->chapterData);
  Save(ChapterFile(assets), table->ToJson(), write, r);
  return r;
}

// Appends problems and keeps going, so one run lists several faults of a level. A level without a
// key word is not reported here; only the spelling test is skipped.
void CheckLevel(int level, const DataWord& d, std::vector<std::string>& out) {
  const std::string lvl = "lvl" + std::to_string(level);
  if (d.arrayLetters.size() > kMaxPoolLetters)
    out.push_back(lvl + " has " + std::to_string(d.arrayLetters.size()) + " pool letters (at most 15)");
  for (const auto& w : d.words) {
    if (w.word.empty()) out.push_back(lvl + " has an empty word");
    // The loop variable is unsigned because isupper is undefined for negative char values. The
    // break gives one line per word, however many capitals it has.
    for (unsigned char ch : w.word)
      if (std::isupper(ch)) {
        out.push_back(lvl + " word \"" + w.word + "\" is not lower case");
        break;
      }
  }
  int keys = 0;
  for (const auto& w : d.words) keys += w.MainKeyWord() ? 1 : 0;
  if (keys > 1) out.push_back(lvl + " has " + std::to_string(keys) + " key words");
  const Word* key = d.GetMainKeyWord();
  if (!key) return;
  // A multiset, because each pool letter can be used once: the key "tree" needs two entries "e",
  // and a pool of t, r, e fails at the second one.
  std::multiset<std::string> pool(d.arrayLetters.begin(), d.arrayLetters.end());
  for (char ch : key->word) {
    auto it = pool.find(std::string(1, ch));
    if (it == pool.end()) {
      out.push_back(lvl + " pool cannot spell the key word \"" + key->word + "\"");
      break;
    }
    // Erasing by iterator removes a single copy. Erasing by value would drop each equal letter and
    // make words with double letters fail.
    pool.erase(it);
  }
}

// The fill operations change the loaded table, but nothing is saved here: a non-empty result only
// shows that the shipped values differ from the rule. A table that fails to load is reported by
// LoadTable and its block is skipped, so one bad file does not hide problems in the others.
void CheckTables(const std::filesystem::path& assets, std::size_t extraWordsInGame, Report& r) {
  auto add = [&](std::string line) { r.lines.push_back(std::move(line)); };
  if (auto medals = LoadTable<MedalData>(assets, "MedalData", r)) {
    if (medals->medalConfigs.size() < 2) add("MedalData needs at least two steps");
    if (!medals->SetMedalConfigData().empty()) add("MedalData does not follow the medal fill rule");
  }
  if (auto rage = LoadTable<RagePointData>(assets, "RagePointData", r)) {
    if (rage->ragePointList().empty()) add("RagePointData has no step");
    if (!rage->SetRagePoint().empty()) add("RagePointData does not follow the rage fill rule");
  }
  if (auto extra = LoadTable<ExtraWordRewardData>(assets, "ExtraWordRewardData", r)) {
    if (!extra->SetExtraWordData().empty()) add("ExtraWordRewardData does not follow the tier fill rule");
    // Summed in long long so that large tiers cannot overflow an int.
    long long words = 0;
    for (const auto& t : extra->extraWords) words += t.numberWord;
    // A player can find each extra word once, so tiers covering them all never run out.
    if (words < static_cast<long long>(extraWordsInGame))
      add("ExtraWordRewardData tiers cover " + std::to_string(words) + " words, the levels hold " + std::to_string(extraWordsInGame));
  }
  if (auto gifts = LoadTable<DailyGiftData>(assets, "DailyGiftData", r)) {
    if (gifts->weeksGift.size() < 4) add("DailyGiftData has fewer than four weeks");
    // insert(...).second is false for an id already seen, so the second and later weeks with the
    // same WeekID are reported, not the first.
    std::set<int> ids;
    for (const auto& w : gifts->weeksGift) {
      if (!ids.insert(w.WeekID).second) add("DailyGiftData WeekID " + std::to_string(w.WeekID) + " is used twice");
      if (w.dailyGifts.size() != 7) add("DailyGiftData week " + std::to_string(w.WeekID) + " has not seven days");
      for (const auto& d : w.dailyGifts)
        for (const auto& g : d.gifts)
          if (g.Number() <= 0) add("DailyGiftData day " + std::to_string(d.dayID) + " has a gift of no amount");
    }
    if (!gifts->SetIdForDailyGiftData().empty()) add("DailyGiftData days are not numbered 1, 2, 3, ...");
  }
  if (auto spin = LoadTable<SpinRewardData>(assets, "SpinRewardData", r)) {
    if (spin->spinReward.size() != 6) add("SpinRewardData has " + std::to_string(spin->spinReward.size()) + " sectors (6 needed)");
    if (spin->TotalPercent() != 100) add("SpinRewardData chances sum to " + std::to_string(spin->TotalPercent()));
    for (const auto& s : spin->spinReward)
      if (s.amount <= 0) add("SpinRewardData has a sector paying nothing");
  }
  if (auto ratio = LoadTable<RatioScreenData>(assets, "RatioScreenData", r)) {
    if (ratio->ratioScreen.empty()) add("RatioScreenData has no screen shape");
  }
  if (auto ads = LoadTable<AdmobData>(assets, "AdmobData", r)) {
    for (const auto* id : {&ads->AppAdmobId, &ads->bannerIdAndroid, &ads->bannerIdIos, &ads->interstitialIdAndroid,
                           &ads->interstitialIdIos, &ads->rewardedVideoIdAndroid, &ads->rewardedVideoIdIos})
      if (id->empty()) add("AdmobData has an empty identifier");
  }
}
}  // namespace

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Only a file that cannot be opened gives nullopt. An empty file gives an empty string, and the
  // parser then has to refuse it.
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Unlike in the editing operations, a line here is a problem, so the final step turns a non-empty
// list into ok = false. The helpers that only add lines rely on that.
Report Check(const std::filesystem::path& assets) {
  Report r;
  std::set<std::string> extraWords;
  if (auto table = LoadChapters(assets, r)) {
    ChapterData& chapters = *table->chapterData;
    if (chapters.chapters.empty()) r.lines.push_back("ChapterDataJson has no chapter");
    // The three operations rewrite the table they are called on, so they run on a copy, one after
    // the other. The later checks read the table as it was loaded.
    ChapterData copy = chapters;
    if (!copy.SetLevelForDataWord().empty()) r.lines.push_back("levels are not numbered 1, 2, 3, ... in table order");
    if (!copy.ChangeAnimNameToNewWay().empty()) r.lines.push_back("some animation names have a '.' in their animation part");
    if (!copy.SetHintToLevel30(LevelSource(assets)).empty()) r.lines.push_back("some amoutHint values do not follow the hint rule");
    for (auto& line : chapters.CheckDataExtraWordMainWordInLevel(LevelSource(assets))) r.lines.push_back(line);
    const int last = chapters.LastLevel();
    for (int level = 1; level <= last; ++level) {
      auto text = ReadText(LevelFile(assets, level));
      if (!text) continue;  // reported above
      auto d = DataWord::Parse(*text, "Lvls/Level" + std::to_string(level));
      if (!d) continue;
      CheckLevel(level, *d, r.lines);
      // A set over all levels: a word that is an extra in two levels counts once, matching the
      // rule that a player finds each extra word once. Its size is what the reward tiers have to
      // cover.
      for (const auto& w : d->words)
        if (!w.MainKeyWord()) extraWords.insert(w.word);
    }
    // Looks one step past the table: with 40 as the last level, an existing Level41.json is
    // reported. Files further on are not searched for.
    if (std::filesystem::exists(LevelFile(assets, last + 1)))
      r.lines.push_back("Lvls/Level" + std::to_string(last + 1) + " is not in the chapter table");
  }
  CheckTables(assets, extraWords.size(), r);
  if (!r.lines.empty()) r.ok = false;
  return r;
}

namespace {
// An absent key, a value that is no array or an entry that is no string adds nothing and does not
// throw. contains() has to come before j[key], because reading a missing key of a const object is
// not allowed.
std::vector<std::string> StringsOf(const JsonFields::Json& j, const char* key) {
  std::vector<std::string> out;
  if (j.is_object() && j.contains(key) && j[key].is_array())
    for (const auto& v : j[key])
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// The fallback also stands in for a value of the wrong type, not just for a missing key.
std::string StringOf(const JsonFields::Json& j, const char* key, const std::string& fallback) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> SplitDash(const std::string& name) {
  // Starts with one empty part, so the result is never empty and callers may read parts[0]
  // unchecked. "a-b" gives two parts, "a--b" three with an empty middle, and "" a single empty
  // one.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '-') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// An object of a story template: its name, and for a story object the states of its animator
// controller and the skins of its skeleton.
struct StoryObject {
  // controller and skeleton are resource paths relative to the assets directory, without the
  // ".json" that ReadJsonResource adds.
  std::string name, controller, skeleton;
  bool isStory = false;
  std::set<std::string> states, skins;
};

std::optional<JsonFields::Json> ReadJsonResource(const std::filesystem::path& assets, const std::string& path) {
  auto text = ReadText(assets / (path + ".json"));
  if (!text) return std::nullopt;
  // With exceptions turned off, broken JSON comes back as a discarded value, so a missing and a
  // malformed file look the same to the caller.
  auto j = JsonFields::Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Walks the template tree depth first, adding a parent before its children. Objects without a name
// are not listed, but their children are still visited.
void CollectObjects(const std::filesystem::path& assets, const std::string& where, const JsonFields::Json& node,
                    std::vector<StoryObject>& out, std::vector<std::string>& problems) {
  if (!node.is_object()) return;
  StoryObject o;
  o.name = node.value("name", std::string());
  if (node.contains("components") && node["components"].is_array())
    for (const auto& c : node["components"]) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", std::string());
      if (type == "AnimCompleteStory") o.isStory = true;
      if (type == "Animator") o.controller = c.value("controller", std::string());
      if (type == "SkeletonAnimation") o.skeleton = c.value("skeletonData", std::string());
    }
  // Done after the component loop because an Animator may be listed before the component that
  // marks the object as a story object. An empty path is not tried, which would look for a file
  // named just ".json".
  if (o.isStory) {
    if (auto ctrl = o.controller.empty() ? std::nullopt : ReadJsonResource(assets, o.controller)) {
      auto addStates = [&](const JsonFields::Json& layer) {
        if (layer.contains("states") && layer["states"].is_object())
          for (auto it = layer["states"].begin(); it != layer["states"].end(); ++it) o.states.insert(it.key());
      };
      // States may sit at the top of the controller or inside its layers. Both end up in one set,
      // so a state counts as present whichever layer holds it.
      addStates(*ctrl);
      if (ctrl->contains("layers") && (*ctrl)["layers"].is_array())
        for (const auto& layer : (*ctrl)["layers"]) addStates(layer);
    } else {
      problems.push_back(where + " object " + o.name + " has no readable animator controller \"" + o.controller + "\"");
    }
    if (auto skel = o.skeleton.empty() ? std::nullopt : ReadJsonResource(assets, o.skeleton)) {
      if (skel->contains("skins") && (*skel)["skins"].is_object())
        for (auto it = (*skel)["skins"].begin(); it != (*skel)["skins"].end(); ++it) o.skins.insert(it.key());
    } else {
      problems.push_back(where + " object " + o.name + " has no readable skeleton \"" + o.skeleton + "\"");
    }
  }
  if (!o.name.empty()) out.push_back(std::move(o));
  if (node.contains("children") && node["children"].is_array())
    for (const auto& child : node["children"]) CollectObjects(assets, where, child, out, problems);
}

// True when a picture of that resource path exists, whatever its file type.
bool PictureExists(const std::filesystem::path& assets, const std::string& path) {
  const auto file = assets / path;
  std::error_code ec;
  // Compares names without extension, so path "Image/chapter/x" is met by x.png as well as x.jpg.
  // The error code turns a missing directory into an empty listing, and so into false.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
    if (entry.path().stem() == file.filename()) return true;
  return false;
}

// Longest names that still pass: 22 is accepted and 23 reported for a chapter, 24 and 25 for a
// mini story.
constexpr std::size_t kMaxChapterName = 22;
constexpr std::size_t kMaxMiniStoryName = 24;
}  // namespace

// Works in two passes. The first goes through the table, compares names and pictures with the
// vocabulary, and notes which object plays which state and skin. The second opens the templates of
// the noted objects and looks for those states and skins in the controllers and skeletons they
// refer to.
std::vector<std::string> CheckStoryNames(const std::filesystem::path& assets, const ChapterData& table,
                                         const JsonFields::Json& vocabulary) {
  std::vector<std::string> out;
  const std::string bgTemplate = StringOf(vocabulary, "backgroundTemplate", "AnimMiniStory1");
  const std::string bgState = StringOf(vocabulary, "backgroundState", "scenebackground");
  const auto places = StringsOf(vocabulary, "places");
  const auto pictures = StringsOf(vocabulary, "chapterPictures");
  // object is the part of an animation name before the first dash, built as template + "_" + name.
  // The template is kept separately because it is also the file name under Prefabs.
  struct Cast {
    std::string object, templateName;
    std::vector<std::string> states, skins;
  };
  std::vector<Cast> cast;
  if (vocabulary.contains("cast") && vocabulary["cast"].is_array())
    for (const auto& c : vocabulary["cast"]) {
      const std::string tmpl = StringOf(c, "template", "");
      cast.push_back({tmpl + "_" + StringOf(c, "name", ""), tmpl, StringsOf(c, "states"), StringsOf(c, "skins")});
    }
  // Stops here, since with an empty list each name that depends on it would be reported and bury
  // the real cause.
  if (places.empty() || cast.empty() || pictures.empty()) {
    out.push_back("story vocabulary lists no places, cast or chapter pictures");
    return out;
  }

  // Object key -> template it lives in, for every name the table plays.
  std::map<std::string, std::string> objectsUsed;
  // Object key -> the (state, skin) pairs played on it ("" without a skin).
  std::map<std::string, std::set<std::pair<std::string, std::string>>> played;
  // Two shapes are accepted. A background is "<template>_<place>-<state>", with the defaults
  // "AnimMiniStory1_<place>-scenebackground". A character is "<object>-<state>", plus "-<skin>"
  // exactly when its cast entry lists skins. An empty name means nothing is played and passes.
  auto checkAnim = [&](int level, const std::string& field, const std::string& name) {
    if (name.empty()) return;
    const std::string where = "lvl" + std::to_string(level) + " " + field + " \"" + name + "\" ";
    const auto parts = SplitDash(name);
    if (field == "nameAnimBg") {
      const std::string prefix = bgTemplate + "_";
      // rfind with position 0 only tests the start of the string, so this strips the prefix when
      // it is there and otherwise leaves place empty.
      const std::string place = parts[0].rfind(prefix, 0) == 0 ? parts[0].substr(prefix.size()) : "";
      if (parts.size() != 2 || !Has(places, place) || parts[1] != bgState)
        out.push_back(where + "is not " + prefix + "<place>-" + bgState + " with a listed place");
      else
        objectsUsed[parts[0]] = bgTemplate, played[parts[0]].insert({parts[1], ""});
      return;
    }
    auto it = std::find_if(cast.begin(), cast.end(), [&](const Cast& c) { return c.object == parts[0]; });
    if (it == cast.end()) {
      out.push_back(where + "names no listed story character");
      return;
    }
    const bool skinned = !it->skins.empty();
    if (parts.size() != (skinned ? 3u : 2u)) {
      out.push_back(where + (skinned ? "needs a state and a skin" : "needs a state and no skin"));
      return;
    }
    if (!Has(it->states, parts[1])) out.push_back(where + "plays a state " + it->object + " does not have");
    if (skinned && !Has(it->skins, parts[2])) out.push_back(where + "wears a skin " + it->object + " does not have");
    // Noted even when the state or skin was just reported, so the template is still searched for
    // it. Names of the wrong shape have returned by now, which is why parts[1] and parts[2] can be
    // read.
    objectsUsed[parts[0]] = it->templateName;
    played[parts[0]].insert({parts[1], skinned ? parts[2] : ""});
  };

  // One set serves chapters and mini stories together, so a mini story cannot reuse a chapter's
  // name either. Names are compared in lower case: "Park" and "park" clash.
  std::set<std::string> names;
  auto checkName = [&](const std::string& what, const std::string& name, std::size_t limit) {
    if (name.empty()) out.push_back(what + " has no display name");
    if (name.size() > limit)
      out.push_back(what + " name \"" + name + "\" is longer than " + std::to_string(limit) + " characters");
    if (!names.insert(Lower(name)).second) out.push_back(what + " name \"" + name + "\" is used more than once");
  };
  // Without these directories only the form of the picture names is checked, so the table can be
  // checked on its own and not one missing file per entry is reported.
  const bool chapterPictures = std::filesystem::is_directory(assets / "Image" / "chapter");
  const bool storyPictures = std::filesystem::is_directory(assets / "Image" / "ministory");
  for (std::size_t ci = 0; ci < table.chapters.size(); ++ci) {
    const Chapter& c = table.chapters[ci];
    const std::string what = "chapter " + std::to_string(ci + 1);
    checkName(what, c.nameChapter, kMaxChapterName);
    const std::string chapterPrefix = "Image/chapter/";
    const std::string theme = c.nameBgChapter.rfind(chapterPrefix, 0) == 0 ? c.nameBgChapter.substr(chapterPrefix.size()) : "";
    if (!Has(pictures, theme))
      out.push_back(what + " picture \"" + c.nameBgChapter + "\" is not " + chapterPrefix + "<listed theme>");
    else if (chapterPictures && !PictureExists(assets, c.nameBgChapter))
      out.push_back(what + " picture \"" + c.nameBgChapter + "\" has no file");
    for (std::size_t mi = 0; mi < c.miniStories.size(); ++mi) {
      const MiniStory& m = c.miniStories[mi];
      const std::string mwhat = what + " mini story " + std::to_string(mi + 1);
      checkName(mwhat, m.nameStory, kMaxMiniStoryName);
      const std::string storyPrefix = "Image/ministory/";
      const std::string place = m.nameBgMiniStory.rfind(storyPrefix, 0) == 0 ? m.nameBgMiniStory.substr(storyPrefix.size()) : "";
      // Places keep their capitals in animation names, but picture paths use lower case: a place
      // "Park" expects "Image/ministory/park".
      const bool known = std::any_of(places.begin(), places.end(), [&](const std::string& p) { return Lower(p) == place; });
      if (!known)
        out.push_back(mwhat + " picture \"" + m.nameBgMiniStory + "\" is not " + storyPrefix + "<listed place, lower case>");
      else if (storyPictures && !PictureExists(assets, m.nameBgMiniStory))
        out.push_back(mwhat + " picture \"" + m.nameBgMiniStory + "\" has no file");
      for (const auto& e : m.levelDataText) {
        checkAnim(e.level, "nameAnim", e.nameAnim);
        checkAnim(e.level, "nameAnimBg", e.nameAnimBg);
      }
    }
  }

  // Templates that exist must hold an object for every name played from them (an object
  // plays a name when its own name contains the name's object part).
  std::map<std::string, std::vector<StoryObject>> templateObjects;
  for (const auto& [object, tmpl] : objectsUsed) {
    const auto file = assets / "Prefabs" / (tmpl + ".json");
    // A template that does not exist is passed over without a line.
    if (!std::filesystem::exists(file)) continue;
    auto found = templateObjects.find(tmpl);
    if (found == templateObjects.end()) {
      std::vector<StoryObject> list;
      if (auto text = ReadText(file)) {
        auto j = JsonFields::Json::parse(*text, nullptr, false);
        if (j.is_discarded()) out.push_back("Prefabs/" + tmpl + ".json is not JSON");
        else CollectObjects(assets, "Prefabs/" + tmpl, j, list, out);
      }
      found = templateObjects.emplace(tmpl, std::move(list)).first;
    }
    bool named = false;
    for (const auto& o : found->second) {
      // A substring test, so the key "A_Bob" also selects an object called "A_Bobby", and that one
      // needs the states and skins too.
      if (o.name.find(object) == std::string::npos) continue;
      named = true;
      // Every object that the key selects plays the name, so each must have its state and skin.
      for (const auto& [state, skin] : played[object]) {
        // An object without the story component still counts as named, but it has no states or
        // skins to compare.
        if (!o.isStory) continue;
        if (!o.states.count(state))
          out.push_back("Prefabs/" + tmpl + " object " + o.name + " has no state " + state + " in " + o.controller);
        if (!skin.empty() && !o.skins.count(skin))
          out.push_back("Prefabs/" + tmpl + " object " + o.name + " has no skin " + skin + " in " + o.skeleton);
      }
    }
    if (!named) out.push_back("Prefabs/" + tmpl + " has no object named " + object);
  }
  return out;
}

// Runs the basic check first and adds to its report, so those findings survive even when the
// vocabulary cannot be read and the function returns early.
Report Check(const std::filesystem::path& assets, const std::filesystem::path& storyline) {
  Report r = Check(assets);
  auto text = ReadText(storyline);
  auto vocabulary = text ? JsonFields::Json::parse(*text, nullptr, false) : JsonFields::Json();
  if (!text || vocabulary.is_discarded() || !vocabulary.is_object()) {
    r.lines.push_back("cannot read the story vocabulary " + storyline.string());
    r.ok = false;
    return r;
  }
  // The basic check has already reported a chapter table that fails to load. Loading it again into
  // a throwaway report avoids listing the same failure twice.
  Report names;
  if (auto table = LoadChapters(assets, names))
    for (auto& line : CheckStoryNames(assets, *table->chapterData, vocabulary)) r.lines.push_back(std::move(line));
  if (!r.lines.empty()) r.ok = false;
  return r;
}

Report NumberLevels(const std::filesystem::path& assets, bool write) {
  return ChapterOperation(assets, write, [](ChapterData& t) { return t.SetLevelForDataWord(); });
}

Report SetHints(const std::filesystem::path& assets, bool write) {
  // The hint rule reads the level files as well, so its outcome depends on them and not on the
  // chapter table alone.
  return ChapterOperation(assets, write, [&](ChapterData& t) { return t.SetHintToLevel30(LevelSource(assets)); });
}

Report RenameAnims(const std::filesystem::path& assets, bool write) {
  return ChapterOperation(assets, write, [](ChapterData& t) { return t.ChangeAnimNameToNewWay(); });
}

namespace {
// A table to fill: the shipped one, or a new empty one when there is none yet.
template <class Table>
std::shared_ptr<Table> TableForFill(const std::filesystem::path& assets, const char* name) {
  auto text = ReadText(TableFile(assets, name));
  std::shared_ptr<Table> t = text ? Table::Parse(*text, name) : nullptr;
  return t ? t : std::make_shared<Table>();
}
}  // namespace

// Without steps the number of entries stays and only their values are refilled. With steps the
// list is cut or extended at its end first, and the fill rule then sets the values.
Report FillMedals(const std::filesystem::path& assets, std::optional<int> steps, bool write) {
  Report r;
  auto t = TableForFill<MedalData>(assets, "MedalData");
  if (steps && *steps != static_cast<int>(t->medalConfigs.size())) {
    // Negative counts become 0 before the cast; -1 as an unsigned size would ask for an enormous
    // list.
    t->medalConfigs.resize(static_cast<std::size_t>(std::max(*steps, 0)));
    // This line also matters to Save: a shortened list whose remaining values already fit the rule
    // yields no other change, and without a line the file would not be written.
    r.lines.push_back("MedalData now has " + std::to_string(t->medalConfigs.size()) + " steps");
  }
  for (auto& l : t->SetMedalConfigData()) r.lines.push_back(l);
  Save(TableFile(assets, "MedalData"), t->ToJson(), write, r);
  return r;
}

Report FillRagePoints(const std::filesystem::path& assets, std::optional<int> steps, bool write) {
  Report r;
  auto t = TableForFill<RagePointData>(assets, "RagePointData");
  if (steps && *steps != static_cast<int>(t->ragePointList().size())) {
    // ragePointList() hands out the table's own list, so the resize acts on the data that ToJson
    // writes below.
    t->ragePointList().resize(static_cast<std::size_t>(std::max(*steps, 0)));
    r.lines.push_back("RagePointData now has " + std::to_string(t->ragePointList().size()) + " steps");
  }
  for (auto& l : t->SetRagePoint()) r.lines.push_back(l);
  Save(TableFile(assets, "RagePointData"), t->ToJson(), write, r);
  return r;
}

Report FillExtraWords(const std::filesystem::path& assets, std::optional<int> tiers, bool write) {
  Report r;
  auto t = TableForFill<ExtraWordRewardData>(assets, "ExtraWordRewardData");
  // An equal count adds no line, so asking for the size the table already has leaves the file
  // untouched unless the fill rule changes a value.
  if (tiers && *tiers != static_cast<int>(t->extraWords.size())) {
    t->extraWords.resize(static_cast<std::size_t>(std::max(*tiers, 0)));
    r.lines.push_back("ExtraWordRewardData now has " + std::to_string(t->extraWords.size()) + " tiers");
  }
  for (auto& l : t->SetExtraWordData()) r.lines.push_back(l);
  Save(TableFile(assets, "ExtraWordRewardData"), t->ToJson(), write, r);
  return r;
}

Report FillDailyGift(const std::filesystem::path& assets, std::optional<int> weeks, bool write) {
  Report r;
  auto t = TableForFill<DailyGiftData>(assets, "DailyGiftData");
  // Unlike the other fills, giving a count rebuilds the whole table even if the count is the same,
  // and the gifts set before are dropped. Without a count only the day numbers are renewed.
  if (weeks) {
    t->ClearAllAndCreateNewData();
    for (int i = 0; i < *weeks; ++i) {
      t->CreateNewWeekData();
      // The operations leave WeekID 0; every week needs its own completion flag.
      t->weeksGift.back().WeekID = i + 1;
    }
    r.lines.push_back("DailyGiftData rebuilt with " + std::to_string(t->weeksGift.size()) + " weeks of 100 coins a day");
  }
  // Numbering comes after the rebuild because the new weeks need their day ids too; run earlier,
  // it would number days that are about to be discarded.
  for (auto& l : t->SetIdForDailyGiftData()) r.lines.push_back(l);
  Save(TableFile(assets, "DailyGiftData"), t->ToJson(), write, r);
  return r;
}

}  // namespace Tavoro::Content
