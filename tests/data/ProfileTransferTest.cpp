/*
 * Runs export, import and backup restore of a profile on real SQLite files in temporary folders. A
 * test fills a store, lets it close at the end of its scope, calls ProfileTransfer on the folder
 * and compares the stored entries or the raw bytes of the files before and after. Results are
 * judged by their exit code, 0 for done and 2 for refused, and by phrases in their message lines.
 * One test goes the whole way round, from a filled store through a JSON file and a new folder to
 * GameData reading the values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "data/FreeGiftStore.h"
#include "data/GameData.h"
#include "data/ProfileKeys.h"
#include "data/ProfileTransfer.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/data/DataFixtures.h"

namespace Tavoro {
namespace {

namespace fs = std::filesystem;
using Test::TempDir;

// Puts a result's lines into one text, so a test can look for a phrase without knowing which line
// holds it.
std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// Reads in binary so that no line ending is translated. A file that can't be opened gives an empty
// text and no failure.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces an existing file but makes no folders, so the parent has to exist. The stream is a
// temporary and closes at the end of the statement, which puts the bytes in the file before the
// next call reads it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Every file of a folder with its bytes: what "nothing changed" means on disk.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // The map orders the files by name, so two snapshots compare equal whatever order the directory
  // is listed in. Subfolders are left out.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadAll(e.path());
  return files;
}

// The folder's files and sizes, for a failure message (the bytes themselves are unreadable).
std::string Names(const fs::path& dir) {
  std::string all;
  for (const auto& [name, bytes] : Snapshot(dir)) all += name + " (" + std::to_string(bytes.size()) + " bytes) ";
  return all;
}

// Reads the database file directly, without opening a store on the folder. A failed read is
// reported with its reason, but the calling test goes on with whatever entries were returned.
std::vector<PreferenceEntry> StoredEntries(const fs::path& dataDir) {
  std::vector<PreferenceEntry> entries;
  std::string why;
  EXPECT_TRUE(SqlitePreferenceStore::ReadFile(dataDir / SqlitePreferenceStore::kFileName, entries, why)) << why;
  return entries;
}

// A stored record of each kind, as the game writes them.
const std::map<std::string, std::string>& SampleRecords() {
  // FillEveryKey looks up each record key here, so a new record rule needs a sample in this map.
  static const std::map<std::string, std::string> records = {
      {"currentDay", R"({"lastDay":200,"lastYear":2026,"currentDay":9})"},
      {"Tutorial", R"({"tutorialPlay":{"Complete":true,"key":"cat"},"tutorialUseBomb":{"Complete":true},)"
                   R"("tutorialUseHint":{"Complete":false},"tutorialUseSpin":{"Complete":false,"key":""}})"},
      {"CurrentMedalExp", R"({"expMedal":14,"level":3})"},
      {"RagePoint", R"({"currentRagePoint":30,"indexRagePoint":2})"},
      {"ExtraWordHasFound", R"({"extraWords":["tea","ate"],"_currentNumberExtra":2,"currentIndex":1})"},
      {"SpinFreeGift", R"({"CurrentDayRecieve":200,"CurrentYearRecieve":2026})"},
      {"AdsFreeGift", R"({"CurrentDayRecieve":199,"CurrentYearRecieve":2026})"},
      {"ShareFBFreeGift", R"({"CurrentDayRecieve":12,"CurrentYearRecieve":2025})"},
      {"DailyPuzzleSolvedDays", R"([20261224,20261225])"},
  };
  return records;
}

// A profile holding a value under every kind of key the game stores (one member of each family).
void FillEveryKey(const fs::path& dataDir) {
  // Held only by this function, so the store is closed when it returns and the caller finds the
  // files at rest.
  auto store = SqlitePreferenceStore::Open(dataDir);
  // Numbers that the round trip test checks by value later; the keys not listed get a derived one
  // below.
  const std::map<std::string, int> whole = {{"Coin", 4321}, {"Bomb", 17}, {"currentLevelPlay", 12}, {"highestLevelPass", 15},
                                            {"LastDayRecieveGift", 200}, {"LastYearRecieveGift", 2026}, {"Sound", 0},
                                            {"Music", 1}, {"Vibrate", 0}};
  for (const auto& rule : ProfileKeyRules()) {
    // A family rule stands for many numbered keys, and the number 8 is used as its one member:
    // DayGift becomes "DayGift8".
    const std::string key = rule.family ? rule.name + "8" : rule.name;
    if (rule.record) {
      // A failed assertion here leaves this helper only; the calling test carries on with a partly
      // filled store.
      ASSERT_TRUE(SampleRecords().count(key)) << "no sample record for " << key;
      store->SetString(key, SampleRecords().at(key));
    } else {
      // A listed number wins; otherwise a key whose highest value is 1 gets 1, and the rest get
      // three above their lowest, so a range from 0 gives 3. A new rule with a range narrower than
      // that needs its own entry in the map above.
      store->SetInt(key, whole.count(key) ? whole.at(key) : static_cast<int>(rule.hi == 1 ? 1 : rule.lo + 3));
    }
  }
}

TEST(ProfileTransfer, ExportThenImportIntoAFreshFolderCarriesEveryKeyAndTheGameReadsThem) {
  TempDir from, to, files;
  FillEveryKey(from.path());
  const fs::path file = files.path() / "my profile.json";
  const auto exported = ProfileTransfer::Export(from.path(), file);
  ASSERT_EQ(exported.exitCode, 0) << Join(exported.lines);
  // The single line is the success message. Any value that an import would refuse would add a note
  // and raise the count.
  EXPECT_EQ(exported.lines.size(), 1u) << "no notes for a profile the game wrote: " << Join(exported.lines);
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find(R"("format": "tavoro-profile")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("Coin": 4321)"), std::string::npos) << "integers stay numbers: " << text;
  // No temporary file may be left beside the finished one.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  // Neither "new" nor "data" exists yet, so the import has to make both folders.
  const fs::path fresh = to.path() / "new" / "data";
  const auto imported = ProfileTransfer::Import(fresh, file);
  ASSERT_EQ(imported.exitCode, 0) << Join(imported.lines);
  const auto original = StoredEntries(from.path());
  // Each rule filled exactly one key, so equal counts show that no rule was missed before the two
  // stores are compared.
  EXPECT_EQ(original.size(), ProfileKeyRules().size());
  EXPECT_EQ(StoredEntries(fresh), original);

  // The game, started on the imported folder, reads every value as the player left it.
  Tavoro::Test::DataHarness h;
  // Has to follow the harness, whose constructor puts an empty in-memory store in place; this
  // swaps in the imported one.
  GameData::ResetForTests(SqlitePreferenceStore::Open(fresh));
  auto& g = GameData::Instance();
  EXPECT_EQ(g.Coin().Value(), 4321);
  EXPECT_EQ(g.Bomb().Value(), 17);
  EXPECT_FALSE(g.Sound().Value());
  EXPECT_TRUE(g.Music().Value());
  EXPECT_FALSE(g.Vibrate().Value());
  EXPECT_EQ(g.CurrentLevelPlay().Value(), 12);
  EXPECT_EQ(g.HighestLevelPass(), 15);
  EXPECT_EQ(g.CurrentDay().Value().currentDay, 9);
  EXPECT_EQ(g.CurrentDay().Value().lastYear, 2026);
  EXPECT_TRUE(g.Tutorials().tutorialPlay.Complete);
  EXPECT_EQ(g.Tutorials().tutorialPlay.key, "cat");
  EXPECT_TRUE(g.Tutorials().tutorialUseBomb.Complete);
  EXPECT_EQ(FreeGiftStore::Read(g.Store(), "ShareFBFreeGift").CurrentYearRecieve, 2025);
  // These two are not in the list of chosen numbers; their 1 comes from the derived value in
  // FillEveryKey, and the fallback of 0 would expose a lost key.
  EXPECT_EQ(g.Store().GetInt("DayGift8", 0), 1);
  EXPECT_EQ(g.Store().GetInt("PlayIntro", 0), 1);
  GameData::ResetForTests();
}

TEST(ProfileTransfer, ABadFileIsRefusedWithReasonsAndTheStoreStaysByteForByte) {
  TempDir data, files;
  {
    // The inner scope closes the store before the snapshot is taken. An open SQLite database can
    // keep side files that change or vanish on closing, and the byte comparison would then fail
    // for no fault of the import.
    auto store = SqlitePreferenceStore::Open(data.path());
    store->SetInt("Coin", 55);
    store->SetString("currentDay", R"({"lastDay":1,"lastYear":2026,"currentDay":1})");
  }
  const auto before = Snapshot(data.path());
  // Guards the comparisons below: two empty snapshots would be equal and prove nothing.
  ASSERT_TRUE(before.count("prefs.sqlite3"));
  // Wraps the given values in a valid head; the cases about format and version pass a head of
  // their own.
  auto profile = [](const std::string& values, const std::string& head = R"("format": "tavoro-profile", "version": 1)") {
    return "{" + head + ", \"values\": {" + values + "}}";
  };
  const std::string good = profile(R"("Coin": 10, "Bomb": 2)");
  // Each pair is a file's text and a phrase its refusal must contain. Types are never converted:
  // "100" is no number for Coin and true is no 1 for Music. Limits are tried just outside, such as
  // 1000000000 for Bomb, and once with a number too big for a signed 64-bit integer. Numbered keys
  // need their exact spelling, so DayGift08 and a bare DayGift are both unknown. Records travel as
  // text holding JSON, which is why a nested object is refused for Tutorial.
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, good.size() / 2), "not complete JSON"},
      {"", "empty"},
      {"Coin=10\n", "not complete JSON"},
      {"[1, 2]", "not a profile object"},
      {R"({"format": "other-game-save", "version": 1, "values": {}})", "not a Tavoro profile"},
      {R"({"version": 1, "values": {}})", "not a Tavoro profile"},
      {profile("", R"("format": "tavoro-profile", "version": 2)"), "newer version"},
      {profile("", R"("format": "tavoro-profile", "version": 0)"), "\"version\" must be from 1 to 1"},
      {profile("", R"("format": "tavoro-profile", "version": "1")"), "\"version\" must be a whole number"},
      {R"({"format": "tavoro-profile", "version": 1, "values": [1]})", "\"values\" must be an object"},
      {R"({"format": "tavoro-profile", "version": 1, "values": {}, "extra": 1})", "\"extra\" is not part of a profile"},
      {profile(R"("Coin": "100")"), "\"Coin\": must be a whole number from 0 to 999999999; got \"100\""},
      {profile(R"("Coin": 1.5)"), "\"Coin\": must be a whole number from 0 to 999999999"},
      {profile(R"("Coin": -1)"), "\"Coin\": must be a whole number from 0 to 999999999; got -1"},
      {profile(R"("Bomb": 1000000000)"), "\"Bomb\": must be a whole number from 0 to 999999999"},
      {profile(R"("Coin": 18446744073709551615)"), "\"Coin\": must be a whole number"},
      {profile(R"("currentLevelPlay": 0)"), "\"currentLevelPlay\": must be a whole number from 1 to 999999999"},
      {profile(R"("Sound": 2)"), "\"Sound\": must be 0 or 1; got 2"},
      {profile(R"("Music": true)"), "\"Music\": must be 0 or 1; got true"},
      {profile(R"("Gems": 5)"), "\"Gems\": not a key this game stores"},
      {profile(R"("DayGift08": 1)"), "\"DayGift08\": not a key this game stores"},
      {profile(R"("DayGift": 1)"), "\"DayGift\": not a key this game stores"},
      {profile(R"("Tutorial": {"tutorialPlay": {}})"), "\"Tutorial\": must be a text holding the record"},
      {profile(R"("currentDay": "{oops")"), "\"currentDay\": must be a text holding the record as a JSON object"},
      {profile(R"("currentDay": "{\"lastDay\": 400}")"), "\"currentDay\": field lastDay must be a whole number from 0 to 366; got 400"},
      {profile(R"("Tutorial": "{\"tutorialPlay\": {\"Complete\": \"yes\"}}")"), "field tutorialPlay.Complete must be true or false"},
      {profile(R"("RagePoint": "{\"rage\": 3}")"), "\"RagePoint\": field rage is not part of the record"},
      {profile(R"("ExtraWordHasFound": "{\"extraWords\": [\"tea\", 4]}")"), "field extraWords must be a list of texts"},
      {profile(R"("Coin": 10, "Coin": 11)"), "\"Coin\" appears twice"},
      {profile(R"("DailyPuzzleSolvedDays": "[20261225, 3]")"), "\"DailyPuzzleSolvedDays\": field (the whole value) must be a list of"},
      {profile(R"("DailyPuzzleLastSolved": 100000000)"), "\"DailyPuzzleLastSolved\": must be a whole number from 0 to 99991231"},
  };
  const fs::path file = files.path() / "bad.json";
  for (const auto& [text, reason] : cases) {
    Write(file, text);
    const auto r = ProfileTransfer::Import(data.path(), file);
    EXPECT_EQ(r.exitCode, 2) << text << "\n" << Join(r.lines);
    EXPECT_NE(Join(r.lines).find(reason), std::string::npos) << text << "\n" << Join(r.lines);
    EXPECT_NE(Join(r.lines).find("nothing changed"), std::string::npos) << Join(r.lines);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the database bytes on a failure;
    // Names shows the sizes in their place.
    EXPECT_TRUE(Snapshot(data.path()) == before) << Names(data.path()) << text;
  }
  // Every problem of a file is named, not only the first.
  Write(file, profile(R"("Coin": -4, "Bomb": "x", "Gems": 1)"));
  // Coin is out of range, Bomb has the wrong type and Gems is unknown, so three different
  // complaints have to come out of one run.
  const std::string all = Join(ProfileTransfer::Import(data.path(), file).lines);
  for (const char* key : {"\"Coin\"", "\"Bomb\"", "\"Gems\""}) EXPECT_NE(all.find(key), std::string::npos) << all;
  // A file that doesn't exist, and a folder given where a file is expected.
  for (const auto& missing : {files.path() / "none.json", files.path()}) {
    const auto r = ProfileTransfer::Import(data.path(), missing);
    EXPECT_EQ(r.exitCode, 2) << Join(r.lines);
    EXPECT_TRUE(Snapshot(data.path()) == before) << Names(data.path());
  }
}

TEST(ProfileTransfer, RestoreBackupBringsBackTheProfileBeforeTheImport) {
  TempDir data, files;
  // Nothing has been imported into this folder yet, so there is no backup, and the restore refuses
  // with a message.
  const auto none = ProfileTransfer::RestoreBackup(data.path());
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(Join(none.lines).find("No backup to restore"), std::string::npos) << Join(none.lines);
  {
    auto store = SqlitePreferenceStore::Open(data.path());
    store->SetInt("Coin", 900);
    store->SetInt("DayGift3", 1);
    store->SetString("Tutorial", SampleRecords().at("Tutorial"));
  }
  // Taken after the store has closed and before the import; the restore has to reproduce exactly
  // these entries.
  const auto old = StoredEntries(data.path());
  const fs::path file = files.path() / "other.json";
  Write(file, R"({"format": "tavoro-profile", "version": 1, "values": {"Coin": 5, "Bomb": 1}})");
  ASSERT_EQ(ProfileTransfer::Import(data.path(), file).exitCode, 0);
  // An import replaces the profile and does not merge into it: DayGift3 and Tutorial are gone, and
  // only the file's two keys remain. Entries come back in key order, so Bomb is first although the
  // file names Coin first.
  const std::vector<PreferenceEntry> imported = {{"Bomb", std::int64_t{1}}, {"Coin", std::int64_t{5}}};
  EXPECT_EQ(StoredEntries(data.path()), imported);
  // The backup stands alone: no journal file of its own beside it.
  EXPECT_TRUE(fs::exists(data.path() / ProfileTransfer::kBackupFileName));
  EXPECT_FALSE(fs::exists(data.path() / (std::string(ProfileTransfer::kBackupFileName) + "-wal")));

  const auto restored = ProfileTransfer::RestoreBackup(data.path());
  ASSERT_EQ(restored.exitCode, 0) << Join(restored.lines);
  EXPECT_EQ(StoredEntries(data.path()), old);
  // The game's own store reads the restored values.
  auto store = SqlitePreferenceStore::Open(data.path());
  EXPECT_EQ(store->GetInt("Coin", 0), 900);
  // Bomb came with the import and was not in the old profile, so a restore has to remove keys as
  // well as bring them back.
  EXPECT_FALSE(store->HasKey("Bomb"));

  // Overwrites the backup with plain text while the store above is still open. The restore must
  // refuse it, and the profile in use must still answer 900.
  Write(data.path() / ProfileTransfer::kBackupFileName, "not a database at all, but long enough to be looked at as one......"
                                                          "..................................................");
  const auto broken = ProfileTransfer::RestoreBackup(data.path());
  EXPECT_EQ(broken.exitCode, 2) << Join(broken.lines);
  EXPECT_EQ(store->GetInt("Coin", 0), 900);
}

TEST(ProfileTransfer, ExportReadsOnlyAndNotesWhatAnImportWouldRefuse) {
  TempDir files;
  // Never created, so the export has no store to read. It must fail without making the folder or
  // the target file.
  const fs::path nowhere = files.path() / "no-such-folder";
  const auto missing = ProfileTransfer::Export(nowhere, files.path() / "p.json");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(Join(missing.lines).find("No profile to export"), std::string::npos) << Join(missing.lines);
  EXPECT_FALSE(fs::exists(nowhere)) << "an export makes no store";
  EXPECT_FALSE(fs::exists(files.path() / "p.json"));

  TempDir data;
  {
    auto store = SqlitePreferenceStore::Open(data.path());
    // Written straight to the store, which accepts a 2; reading it through GameData would have
    // turned it into 0.
    store->SetInt("Sound", 2);
    store->SetInt("Coin", 3);
  }
  // Taken once the store is closed, so any later difference comes from the export.
  const auto before = Snapshot(data.path());
  const auto r = ProfileTransfer::Export(data.path(), files.path() / "p.json");
  ASSERT_EQ(r.exitCode, 0) << Join(r.lines);
  // The note doesn't stop the export: the exit code is 0 and the file carries the 2 as stored. An
  // import of that file would be refused for the same reason.
  EXPECT_NE(Join(r.lines).find("\"Sound\": must be 0 or 1; got 2"), std::string::npos) << Join(r.lines);
  EXPECT_TRUE(Snapshot(data.path()) == before) << Names(data.path());
  EXPECT_NE(ReadAll(files.path() / "p.json").find(R"("Sound": 2)"), std::string::npos) << "every stored value is written";
  // The target is an existing folder and not a file, so nothing can be written there and the
  // export is refused.
  const auto folder = ProfileTransfer::Export(data.path(), files.path());
  EXPECT_EQ(folder.exitCode, 2) << Join(folder.lines);
}

}  // namespace
}  // namespace Tavoro
