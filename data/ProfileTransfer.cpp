/*
 * Moves a profile between the SQLite preference store and a JSON file. Export reads all entries,
 * renders them with Document and writes the file; Import goes the other way through ReadUserFile
 * and ReadDocument and opens the store only once both have succeeded. CheckProfileValue judges
 * values in both directions, but an export merely notes what fails while an import refuses the
 * whole file. Import makes the backup that RestoreBackup later depends on, so the backup has to
 * come before the replacement.
 */
#include "data/ProfileTransfer.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "data/JsonFields.h"
#include "data/ProfileKeys.h"
#include "engine/core/AtomicFile.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace Tavoro::ProfileTransfer {

namespace fs = std::filesystem;
using Json = JsonFields::Json;

namespace {

// Return this only before the first write: exit code 2 tells the player that nothing changed.
Outcome Refused(std::vector<std::string> lines) { return {2, std::move(lines)}; }
Outcome Failed(std::vector<std::string> lines) { return {1, std::move(lines)}; }

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// The whole file as given by the player, or why it cannot be had.
bool ReadUserFile(const fs::path& file, std::string& text, std::string& why) {
  // The error_code form hands a failure back as a value instead of throwing, so a path that cannot
  // be examined ends in a message.
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    why = "there is no such file";
    return false;
  }
  // On some platforms a folder opens as a stream and fails only when read, so it is ruled out
  // before the open.
  if (fs::is_directory(status)) {
    why = "it is a folder";
    return false;
  }
  // Binary mode keeps the bytes as they are, with no line-ending translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  std::ostringstream all;
  char buffer[64 * 1024];
  // The last block is usually short, which makes read() fail although bytes arrived; gcount()
  // keeps that tail. A file of 70,000 bytes gives 65,536, then a failed read with 4,464, then 0,
  // which ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    all.write(buffer, in.gcount());
    // Counting what has been read bounds the memory used whatever size the file system reports.
    // Exactly 16,777,216 bytes still pass; one more is refused.
    if (static_cast<std::size_t>(all.tellp()) > kMaxFileBytes) {
      why = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB, far more than any profile";
      return false;
    }
  }
  // Reaching the end sets only the eof and fail bits. The bad bit means a real read error, and the
  // partial text must not pass for the whole file.
  if (in.bad()) {
    why = "it could not be read to its end";
    return false;
  }
  text = all.str();
  return true;
}

// The stored form of a checked value.
PreferenceValue ToStored(const Json& value) {
  // The unsigned test comes first because is_number_integer() is true for unsigned numbers too;
  // the parser makes 250 unsigned and -3 signed. Pass only values that CheckProfileValue accepted,
  // since the last line throws for anything but a text.
  if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<unsigned long long>());
  if (value.is_number_integer()) return static_cast<std::int64_t>(value.get<long long>());
  return value.get<std::string>();
}

// A line for each stored value an import of its export would refuse.
std::vector<std::string> ExportNotes(const std::vector<PreferenceEntry>& entries) {
  // Each value is rebuilt as the JSON that Document writes, so the check sees what an import would
  // see. Other types are skipped here because Document leaves them out and notes them itself.
  std::vector<std::string> notes;
  for (const auto& [key, value] : entries) {
    Json v;
    if (const auto* i = std::get_if<std::int64_t>(&value))
      v = *i;
    else if (const auto* d = std::get_if<double>(&value))
      v = *d;
    else if (const auto* s = std::get_if<std::string>(&value))
      v = *s;
    else
      continue;
    if (std::string problem = CheckProfileValue(key, v); !problem.empty())
      notes.push_back("note: an import of this file will refuse it: " + problem);
  }
  return notes;
}

}  // namespace

std::string Document(const std::vector<PreferenceEntry>& entries, std::vector<std::string>* notes) {
  // An explicit object makes an empty profile come out as {}; a default Json would be null, which
  // ReadDocument refuses as "values".
  Json values = Json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
      values[key] = *i;
    else if (const auto* d = std::get_if<double>(&value))
      values[key] = *d;
    else if (const auto* s = std::get_if<std::string>(&value))
      values[key] = *s;
    else if (notes)
      notes->push_back("note: \"" + key + "\" holds neither a number nor a text and is left out");
  }
  Json doc = Json::object();
  doc["format"] = kFormat;
  doc["version"] = kVersion;
  doc["values"] = std::move(values);
  // Non-ASCII text stays readable UTF-8. With the replace handler, a stored text with invalid
  // UTF-8 gets replacement characters instead of making dump() throw.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Faults in syntax, format or version end the check at once because the later steps build on them.
// Unknown members and bad values are collected, so the player can see them together.
bool ReadDocument(const std::string& text, std::vector<PreferenceEntry>& entries, std::vector<std::string>& problems) {
  problems.clear();
  entries.clear();
  // The parser keeps one of two equal keys silently; a file holding both is not one this game wrote.
  std::vector<std::set<std::string>> open;
  std::string twice;
  // The sets form a stack, one for each object being parsed, so a name may recur in different
  // objects: {"a":{"x":1},"b":{"x":2}} passes, while {"x":1,"x":2} fails to insert the second x
  // and is reported.
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      open.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == Json::parse_event_t::key && !open.empty()) {
      const auto name = parsed.get<std::string>();
      if (!open.back().insert(name).second && twice.empty()) twice = name;
    }
    // Returning false would make the parser drop the element; the callback only watches.
    return true;
  };
  Json doc;
  try {
    doc = Json::parse(text, watch);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    problems.push_back(text.empty() ? "the file is empty" : "the file is not complete JSON (" + what + ")");
    return false;
  }
  if (!twice.empty()) {
    problems.push_back("\"" + twice + "\" appears twice in one object");
    return false;
  }
  if (!doc.is_object()) {
    problems.push_back("the file holds " + JsonFields::Brief(doc) + ", not a profile object");
    return false;
  }
  const auto format = doc.find("format");
  // The order matters: end() must not be dereferenced, and get<std::string>() throws on a value
  // that is not a text.
  if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat) {
    problems.push_back(std::string("not a Tavoro profile: \"format\" must be \"") + kFormat + "\"; got " +
                       (format == doc.end() ? std::string("nothing") : JsonFields::Brief(*format)));
    return false;
  }
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) {
    problems.push_back("\"version\" must be a whole number; got " + (version == doc.end() ? std::string("nothing") : JsonFields::Brief(*version)));
    return false;
  }
  // Unsigned numbers are compared as unsigned. 9223372036854775808 would turn negative as a long
  // long and be reported as below 1 instead of as newer.
  if (version->is_number_unsigned() ? version->get<unsigned long long>() > static_cast<unsigned long long>(kVersion)
                                    : version->get<long long>() > kVersion) {
    problems.push_back("the profile was written by a newer version of the game (profile version " + JsonFields::Brief(*version) +
                       "; this one reads version " + std::to_string(kVersion) + ")");
    return false;
  }
  // Versions above kVersion are gone by now, so the conversion to long long cannot overflow. With
  // kVersion 1, a 0 or -4 ends here.
  if (version->get<long long>() < 1) {
    problems.push_back("\"version\" must be from 1 to " + std::to_string(kVersion) + "; got " + JsonFields::Brief(*version));
    return false;
  }
  // No return here, so stray members are listed along with the bad values found below.
  for (const auto& [name, member] : doc.items()) {
    if (name != "format" && name != "version" && name != "values") problems.push_back("\"" + name + "\" is not part of a profile");
  }
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) {
    problems.push_back("\"values\" must be an object of stored values; got " +
                       (values == doc.end() ? std::string("nothing") : JsonFields::Brief(*values)));
    return false;
  }
  for (const auto& [key, value] : values->items()) {
    if (std::string problem = CheckProfileValue(key, value); !problem.empty())
      problems.push_back(std::move(problem));
    else
      entries.emplace_back(key, ToStored(value));
  }
  // All or nothing: a single problem empties the entries, so a caller cannot store part of a
  // profile.
  if (!problems.empty()) {
    entries.clear();
    return false;
  }
  return true;
}

Outcome Export(const fs::path& dataDir, const fs::path& file) {
  const fs::path store = dataDir / SqlitePreferenceStore::kFileName;
  std::vector<PreferenceEntry> entries;
  std::string why;
  std::error_code ec;
  if (!fs::exists(store, ec)) return Refused({"No profile to export: " + Quoted(store) + " does not exist (see --data-dir)"});
  if (!SqlitePreferenceStore::ReadFile(store, entries, why))
    return Refused({"The profile " + Quoted(store) + " cannot be read (" + why + "); nothing was exported"});
  std::vector<std::string> notes;
  const std::string text = Document(entries, &notes);
  // Checked apart from the write so that a folder counts as refused input, not as a failed write.
  if (fs::is_directory(file, ec)) return Refused({"Cannot export to " + Quoted(file) + ": it is a folder"});
  if (!WriteFileAtomically(file, text)) return Failed({"Cannot write " + Quoted(file) + "; nothing was exported"});
  // These notes speak of the written file, so they follow the write. They do not change the exit
  // code: the export still counts as done.
  for (const auto& n : ExportNotes(entries)) notes.push_back(n);
  spdlog::info("Profile exported to {}: {} values", file.string(), entries.size());
  Outcome done{0, {"Exported " + std::to_string(entries.size()) + " values from " + Quoted(store) + " to " + Quoted(file)}};
  done.lines.insert(done.lines.end(), notes.begin(), notes.end());
  return done;
}

Outcome Import(const fs::path& dataDir, const fs::path& file) {
  std::string text, why;
  if (!ReadUserFile(file, text, why)) return Refused({"Cannot import " + Quoted(file) + ": " + why + "; nothing changed"});
  std::vector<PreferenceEntry> entries;
  std::vector<std::string> problems;
  if (!ReadDocument(text, entries, problems)) {
    std::vector<std::string> lines = {"Refused " + Quoted(file) + "; nothing changed:"};
    for (auto& p : problems) lines.push_back("  " + p);
    return Refused(std::move(lines));
  }
  auto opened = SqlitePreferenceStore::Open(dataDir);
  // BackUpTo and ReplaceAll are called on the SQLite class, hence the cast. The result is null
  // when Open gave nothing or another kind of store. The pointer does not own the store, so
  // `opened` has to stay in scope.
  auto* store = dynamic_cast<SqlitePreferenceStore*>(opened.get());
  if (!store) return Failed({"Cannot open the profile in " + Quoted(dataDir) + "; nothing changed"});
  const fs::path backup = dataDir / kBackupFileName;
  // Counted before the replacement; afterwards the store would report the imported values.
  const std::size_t before = store->Entries().size();
  // If the backup fails, the import stops while the store is still untouched, since replacing it
  // would leave no way back.
  if (!store->BackUpTo(backup, why))
    return Failed({"Cannot keep a backup of the profile as " + Quoted(backup) + " (" + why + "); nothing changed"});
  if (!store->ReplaceAll(entries, why))
    return Failed({"The profile " + Quoted(store->FilePath()) + " could not be replaced (" + why + "); it holds what it held before"});
  spdlog::info("Profile imported from {}: {} values; the earlier {} values are kept in {}", file.string(), entries.size(), before,
               backup.string());
  return {0,
          {"Imported " + std::to_string(entries.size()) + " values from " + Quoted(file) + " into " + Quoted(store->FilePath()),
           "The earlier profile (" + std::to_string(before) + " values) is kept as " + Quoted(backup) +
               "; tavoro --restore-backup brings it back"}};
}

Outcome RestoreBackup(const fs::path& dataDir) {
  const fs::path backup = dataDir / kBackupFileName;
  std::error_code ec;
  if (!fs::exists(backup, ec))
    return Refused({"No backup to restore: " + Quoted(backup) + " does not exist (an import of a profile makes one)"});
  // Reading the backup first shows that it is usable before the store is opened. `kept` only
  // supplies the count for the messages; RestoreFrom is given the backup file itself.
  std::vector<PreferenceEntry> kept;
  std::string why;
  if (!SqlitePreferenceStore::ReadFile(backup, kept, why))
    return Refused({"The backup " + Quoted(backup) + " cannot be used (" + why + "); nothing changed"});
  auto opened = SqlitePreferenceStore::Open(dataDir);
  auto* store = dynamic_cast<SqlitePreferenceStore*>(opened.get());
  if (!store) return Failed({"Cannot open the profile in " + Quoted(dataDir) + "; nothing changed"});
  if (!store->RestoreFrom(backup, why))
    return Failed({"The backup could not be restored (" + why + "); the profile holds what it held before"});
  spdlog::info("Profile restored from {}: {} values", backup.string(), kept.size());
  return {0, {"Restored " + std::to_string(kept.size()) + " values from " + Quoted(backup) + " into " + Quoted(store->FilePath())}};
}

}  // namespace Tavoro::ProfileTransfer
