#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

struct SDL_Surface;

namespace Tavoro {

// Rasterised pictures kept on disk between runs, keyed by the picture's source bytes and the size
// it was rasterised at, so a second start reads pixels instead of decoding vector art. Files are
// straight-alpha ARGB8888 packed with zstd behind a small header; the folder is kept under a byte budget by
// dropping the least recently used files. Every call is safe from any thread; any failure (a
// missing, unwritable or corrupt folder or file) only means a decode.
class PictureDiskCache {
 public:
  // `folder` empty: nothing is kept.
  explicit PictureDiskCache(std::filesystem::path folder, uintmax_t budgetBytes = uintmax_t{64} << 20);

  bool enabled() const { return !folder_.empty(); }
  // `source`: Hash() of the picture's bytes.
  bool Has(uint64_t source, int width, int height) const;
  // A new ARGB8888 surface as it was made for this size (a pixel or two larger when the rasteriser
  // rounded up), or null when not kept (or unreadable: the file is dropped).
  SDL_Surface* Load(uint64_t source, int width, int height) const;
  // The same pixels, rows one after another, into the buffer `into(width, height)` hands out for
  // the size kept (null: not wanted). False when not kept, unreadable or not wanted; the buffer
  // then holds nothing of use.
  bool LoadInto(uint64_t source, int width, int height, const std::function<uint32_t*(int, int)>& into) const;
  // Keeps `surface` (ARGB8888) for the next run, then trims the folder to its budget.
  void Store(uint64_t source, int width, int height, SDL_Surface* surface) const;

  // The user's cache folder for pictures: $XDG_CACHE_HOME, else ~/.cache; empty when neither is known.
  static std::filesystem::path DefaultFolder();
  static uint64_t Hash(std::string_view bytes);

 private:
  std::filesystem::path FileFor(uint64_t source, int width, int height) const;
  void Trim() const;
  std::filesystem::path folder_;
  uintmax_t budget_;
};

}  // namespace Tavoro
