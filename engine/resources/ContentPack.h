#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavoro {

// One file holding many small resource files, for the installed game: thousands of level files of
// under a kilobyte each cost a disk block apiece and compress poorly one by one. Every entry is
// compressed on its own (raw deflate primed with a dictionary shared by the whole pack), so one
// entry still reads alone and fast.
//
// Layout, little-endian:
//   header     "TVROPACK", u32 version, u32 entry count, u32 dictionary size, u32 names size,
//              u32 directory size, u32 directory crc32
//   directory  the dictionary, the entry records (sorted by name), the names
//   data       each entry's bytes, stored or deflated
// An entry record is u32 name offset, u32 name size, u64 data offset, u32 stored size, u32 size,
// u32 crc32 of the entry's bytes, u32 method (0 stored, 1 deflate with the dictionary); the data
// offset counts from the end of the directory.
//
// A pack is read-only once opened; any number of threads may read entries at once.
class ContentPack {
 public:
  using Bytes = std::vector<char>;

  // Opens a pack; none when the file is missing (`error` empty) or damaged (`error` says how).
  static std::shared_ptr<const ContentPack> Open(const std::filesystem::path& file, std::string& error);
  ~ContentPack();
  ContentPack(const ContentPack&) = delete;
  ContentPack& operator=(const ContentPack&) = delete;

  // Entry names are relative paths with their extension ("Lvls/Level12.json").
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The entry's bytes; false with `error` set when it is missing or damaged.
  bool Read(std::string_view name, Bytes& out, std::string& error) const;
  size_t size() const { return entries_.size(); }
  std::vector<std::string> Names() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Entry {
    uint32_t nameOffset, nameSize;
    uint64_t offset;
    uint32_t storedSize, size, crc, method;
  };
  ContentPack() = default;
  const Entry* Find(std::string_view name) const;
  std::string_view NameOf(const Entry& e) const { return std::string_view(names_).substr(e.nameOffset, e.nameSize); }

  std::filesystem::path file_;
  int fd_ = -1;
  uint64_t dataStart_ = 0;
  std::string dictionary_;
  std::string names_;
  std::vector<Entry> entries_;
};

// Builds a pack from named byte strings.
class ContentPackWriter {
 public:
  // A later entry of the same name replaces the earlier one.
  void Add(std::string name, std::string bytes) { entries_[std::move(name)] = std::move(bytes); }
  size_t size() const { return entries_.size(); }
  bool Write(const std::filesystem::path& file, std::string& error) const;

 private:
  std::string Dictionary() const;
  std::map<std::string, std::string> entries_;
};

}  // namespace Tavoro
