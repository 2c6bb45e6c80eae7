#include "engine/platform/PictureDiskCache.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavoro {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'P', '1'};
constexpr size_t kHeader = 12;  // magic, width, height
std::mutex& TrimMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

PictureDiskCache::PictureDiskCache(std::filesystem::path folder, uintmax_t budgetBytes) : folder_(std::move(folder)), budget_(budgetBytes) {
  if (folder_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec || !std::filesystem::is_directory(folder_, ec)) {
    spdlog::warn("Picture cache folder {} cannot be used ({}); pictures are decoded every run", folder_.string(), ec.message());
    folder_.clear();
  }
}

std::filesystem::path PictureDiskCache::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tavoro" / "pictures";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "tavoro" / "pictures";
  return {};
}

uint64_t PictureDiskCache::Hash(std::string_view bytes) {
  // FNV-1a over 64 bits: plenty to tell a few hundred pictures apart, and the size is in the name too.
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

std::filesystem::path PictureDiskCache::FileFor(uint64_t source, int width, int height) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(source), width, height);
  return folder_ / name;
}

bool PictureDiskCache::Has(uint64_t source, int width, int height) const {
  std::error_code ec;
  return enabled() && std::filesystem::is_regular_file(FileFor(source, width, height), ec);
}

SDL_Surface* PictureDiskCache::Load(uint64_t source, int width, int height) const {
  if (!enabled() || width <= 0 || height <= 0) return nullptr;
  const auto file = FileFor(source, width, height);
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  char header[kHeader];
  uint32_t w = 0, h = 0;
  const auto expected = static_cast<std::streamsize>(size_t{4} * width * height);
  SDL_Surface* s = nullptr;
  if (in.read(header, kHeader) && std::memcmp(header, kMagic, 4) == 0) {
    std::memcpy(&w, header + 4, 4);
    std::memcpy(&h, header + 8, 4);
    if (static_cast<int>(w) == width && static_cast<int>(h) == height)
      s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  bool ok = s != nullptr;
  if (ok) {
    auto* px = static_cast<char*>(s->pixels);
    if (s->pitch == width * 4) {
      ok = static_cast<bool>(in.read(px, expected));
    } else {
      for (int y = 0; ok && y < height; ++y) ok = static_cast<bool>(in.read(px + static_cast<ptrdiff_t>(y) * s->pitch, width * 4));
    }
    ok = ok && in.peek() == std::char_traits<char>::eof();
  }
  if (!ok) {
    if (s) SDL_FreeSurface(s);
    spdlog::warn("Picture cache file {} is damaged; dropped", file.filename().string());
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return nullptr;
  }
  // Touched, so trimming drops the pictures not used for longest.
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return s;
}

void PictureDiskCache::Store(uint64_t source, int width, int height, SDL_Surface* surface) const {
  if (!enabled() || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->w != width || surface->h != height) return;
  if (uintmax_t{4} * width * height > budget_ / 4) return;  // one picture may not crowd out the rest
  const auto file = FileFor(source, width, height);
  // Written aside and renamed, so a reader never sees half a file (another run may be reading).
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    out.write(kMagic, 4);
    out.write(reinterpret_cast<const char*>(&w), 4);
    out.write(reinterpret_cast<const char*>(&h), 4);
    const auto* px = static_cast<const char*>(surface->pixels);
    for (int y = 0; y < height; ++y) out.write(px + static_cast<ptrdiff_t>(y) * surface->pitch, width * 4);
    if (!out.flush()) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return;
  }
  Trim();
}

void PictureDiskCache::Trim() const {
  std::lock_guard<std::mutex> lock(TrimMutex());
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    uintmax_t size;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".px") continue;
    std::error_code e2;
    const uintmax_t size = it->file_size(e2);
    if (e2) continue;
    const auto time = it->last_write_time(e2);
    if (e2) continue;
    entries.push_back({it->path(), time, size});
    total += size;
  }
  if (total <= budget_) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const auto& e : entries) {
    if (total <= budget_) break;
    std::error_code e2;
    if (std::filesystem::remove(e.path, e2)) total -= e.size;
  }
}

}  // namespace Tavoro
