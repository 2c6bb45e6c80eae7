#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/PreferenceCache.h"

namespace Tavoro {

// A player's profile taken out of the preference store as a file of their own, and put back:
//   {"format": "tavoro-profile", "version": 1, "values": {"Coin": 250, "Tutorial": "{...}", ...}}
// Each value keeps its stored type: integers as JSON numbers, texts (the stored records among
// them) as JSON strings.
namespace ProfileTransfer {

inline constexpr const char* kFormat = "tavoro-profile";
inline constexpr int kVersion = 1;
// The store as it was before the last import, beside the store in the data folder.
inline constexpr const char* kBackupFileName = "prefs.sqlite3.backup";
// A profile is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

// What a command did: its exit code (0 done, 1 the store or a file could not be written, 2 the
// input was refused and nothing changed) and the lines to show the player.
struct Outcome {
  int exitCode = 0;
  std::vector<std::string> lines;
};

// The document for `entries` (values of types a file cannot carry are left out and noted).
std::string Document(const std::vector<PreferenceEntry>& entries, std::vector<std::string>* notes = nullptr);
// Reads and checks a whole document: true with every value in `entries` when all of it is sound,
// otherwise false with one line per problem in `problems` (each naming the key and the rule).
bool ReadDocument(const std::string& text, std::vector<PreferenceEntry>& entries, std::vector<std::string>& problems);

// Writes the store of `dataDir` to `file` (atomically). The store is only read.
Outcome Export(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Checks `file` whole; only when it is sound the store's current contents are copied to the
// backup and then replaced by the file's values in one transaction.
Outcome Import(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Puts the backup made by the last import back in place of the store, in one transaction.
Outcome RestoreBackup(const std::filesystem::path& dataDir);

}  // namespace ProfileTransfer
}  // namespace Tavoro
