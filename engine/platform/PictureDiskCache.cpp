#include "engine/platform/PictureDiskCache.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavoro {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'P', '2'};     // zstd-packed pixels
constexpr char kOldMagic[4] = {'T', 'V', 'P', '1'};  // raw pixels, as earlier games kept them
constexpr size_t kHeader = 12;  // magic, width, height
// SDL_image rounds a vector picture's size up by a pixel at some scales.
bool NearSize(int made, int asked) { return made > 0 && made <= 16384 && std::abs(made - asked) <= 2; }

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
  SDL_Surface* s = nullptr;
  std::vector<uint32_t> spare;  // when the surface's rows are padded
  const bool ok = LoadInto(source, width, height, [&](int w, int h) -> uint32_t* {
    s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (s->pitch == w * 4) return static_cast<uint32_t*>(s->pixels);
    spare.resize(static_cast<size_t>(w) * h);
    return spare.data();
  });
  if (!ok) {
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  if (!spare.empty())
    for (int y = 0; y < s->h; ++y)
      std::memcpy(static_cast<char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, spare.data() + static_cast<size_t>(y) * s->w, size_t{4} * s->w);
  return s;
}

bool PictureDiskCache::LoadInto(uint64_t source, int width, int height, const std::function<uint32_t*(int, int)>& into) const {
  if (!enabled() || width <= 0 || height <= 0) return false;
  const auto file = FileFor(source, width, height);
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff fileSize = in.tellg();
  std::vector<char> bytes(fileSize > 0 ? static_cast<size_t>(fileSize) : 0);
  in.seekg(0);
  const bool read = !bytes.empty() && static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  in.close();
  auto drop = [&](bool quietly) {
    if (quietly) spdlog::debug("Picture cache file {} is from an older game; dropped", file.filename().string());
    else spdlog::warn("Picture cache file {} is damaged; dropped", file.filename().string());
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  };
  if (!read || bytes.size() < kHeader) return drop(false);
  if (std::memcmp(bytes.data(), kOldMagic, 4) == 0) return drop(true);
  uint32_t w = 0, h = 0;
  std::memcpy(&w, bytes.data() + 4, 4);
  std::memcpy(&h, bytes.data() + 8, 4);
  if (std::memcmp(bytes.data(), kMagic, 4) != 0 || !NearSize(static_cast<int>(w), width) || !NearSize(static_cast<int>(h), height)) return drop(false);
  // The picture as the rasteriser made it for this size (it may round a pixel up).
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  const size_t expected = size_t{4} * width * height;
  const void* payload = bytes.data() + kHeader;
  const size_t payloadSize = bytes.size() - kHeader;
  // The frame must hold exactly one picture of this size: checked before anything is written.
  if (ZSTD_findFrameCompressedSize(payload, payloadSize) != payloadSize || ZSTD_getFrameContentSize(payload, payloadSize) != expected)
    return drop(false);
  uint32_t* pixels = into(width, height);
  if (!pixels) return false;
  if (ZSTD_decompress(pixels, expected, payload, payloadSize) != expected) return drop(false);
  // Touched, so trimming drops the pictures not used for longest.
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return true;
}

void PictureDiskCache::Store(uint64_t source, int width, int height, SDL_Surface* surface) const {
  if (!enabled() || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  // Kept under the size it was asked for, whatever size the rasteriser made of it.
  if (!NearSize(surface->w, width) || !NearSize(surface->h, height)) return;
  const auto file = FileFor(source, width, height);
  width = surface->w;
  height = surface->h;
  const size_t row = size_t{4} * width;
  // Flat-coloured art packs many times smaller even at the fastest level, so the budget holds a
  // whole session's pictures, and reading it back costs little more than the raw bytes would.
  // The frame's checksum lets a reader tell a scrambled file from a picture, and its pledged size
  // lets it check the size before it writes a pixel.
  std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  if (!cctx || ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, 1)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1)) ||
      ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(cctx.get(), static_cast<unsigned long long>(row) * height)))
    return;
  // Written aside and renamed, so a reader never sees half a file (another run may be reading).
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000);
  const bool written = [&] {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    char header[kHeader];
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    std::memcpy(header, kMagic, 4);
    std::memcpy(header + 4, &w, 4);
    std::memcpy(header + 8, &h, 4);
    out.write(header, kHeader);
    // Packed a row at a time through a small buffer: a buffer for the whole packed picture would
    // be as large as the picture (zstd's bound), touched page by page, at the moment a first
    // start is already holding the most pictures.
    std::vector<char> buffer(ZSTD_CStreamOutSize());
    uintmax_t size = kHeader;
    for (int y = 0; y < height; ++y) {
      ZSTD_inBuffer in{static_cast<const char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch, row, 0};
      const ZSTD_EndDirective mode = y + 1 == height ? ZSTD_e_end : ZSTD_e_continue;
      for (size_t left = 1; mode == ZSTD_e_end ? left != 0 : in.pos < in.size;) {
        ZSTD_outBuffer packed{buffer.data(), buffer.size(), 0};
        left = ZSTD_compressStream2(cctx.get(), &packed, &in, mode);
        if (ZSTD_isError(left)) return false;
        out.write(buffer.data(), static_cast<std::streamsize>(packed.pos));
        size += packed.pos;
        if (size > budget_ / 4) return false;  // one picture may not crowd out the rest
      }
    }
    return static_cast<bool>(out.flush());
  }();
  std::error_code ec;
  if (written) std::filesystem::rename(temp, file, ec);
  if (!written || ec) {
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
