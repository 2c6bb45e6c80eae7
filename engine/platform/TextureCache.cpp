#include "engine/platform/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "engine/platform/RenderDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/platform/Cores.h"
#include "engine/platform/PictureDiskCache.h"
#include "engine/platform/SvgStrips.h"
#include "engine/core/WorkerPool.h"

namespace Tavoro {
namespace {
constexpr double kSlowDecodeMs = 10.0;

// The one ARGB8888 value of a picture whose pixels are all alike; stops at the first that differs.
std::optional<uint32_t> UniformPixel(const uint32_t* px, size_t n) {
  if (n == 0) return std::nullopt;
  for (size_t i = 1; i < n; ++i)
    if (px[i] != px[0]) return std::nullopt;
  return px[0];
}

std::optional<uint32_t> UniformPixel(const SDL_Surface* s) {
  if (!s || s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) return std::nullopt;
  const uint32_t first = *static_cast<const uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    if (UniformPixel(row, static_cast<size_t>(s->w)) != first) return std::nullopt;
  }
  return first;
}
}  // namespace

// Lives on Sprite::platformData.
struct PictureTextures {
  std::weak_ptr<int> owner;
  RenderDevice* device = nullptr;
  struct Kept {
    DeviceTexture* texture = nullptr;
    long used = 0;  // the last frame that drew it
  };
  std::map<int, Kept> bySize;  // SVG: bucket index or 1000000 + exact width; PNG: 0
  int seenWidth = 0;   // the width asked for in the last frame that drew this picture
  long seenFrame = -1;
  int stableFrames = 0;  // frames running that asked for the same width as the one before
  bool broken = false;
  // Every pixel the same (plain panels and dimmers cut from a one-colour square): any size
  // looks alike stretched, so its first texture serves every size it is shown at.
  bool uniform = false;
  int width = 0, height = 0;  // the picture's own size (a smaller rasterisation may lose detail)
  uint64_t sourceHash = 0;  // of the picture's bytes, for the disk cache (0: not yet known)
  void Release() {
    for (auto& [k, kept] : bySize) device->DestroyTexture(kept.texture);
    bySize.clear();
  }
  ~PictureTextures() {
    if (!owner.expired()) Release();
  }
};

// Decoded pictures waiting to be packed and written to the disk cache, filled by the workers.
struct TextureCache::ToKeep {
  struct Picture {
    std::shared_ptr<const PictureDiskCache> disk;
    uint64_t hash = 0;
    int width = 0, height = 0;  // the size asked for
    size_t bytes = 0;           // of the surface, counted in `held`
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
  };
  std::mutex mutex;
  std::vector<Picture> pictures;
  // Bytes of the surfaces held for keeping, until written: past kMaxHeldBytes a worker writes its
  // picture at once, as a first start's screens of new pictures would otherwise hold them all.
  std::atomic<size_t> held{0};
};

// One picture being decoded: whole, or in bands of rows written into one surface. It carries its
// own copy of the picture's bytes, so a decode left running across frames (under a cover) stays
// sound when the picture's resource is released meanwhile; the result then finds no one to take it.
struct TextureCache::Request {
  std::weak_ptr<PictureTextures> target;
  const PictureTextures* targetId = nullptr;
  std::string path;
  std::vector<char> bytes;
  bool isSvg = false;
  int key = 0, width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  SvgStripPlan plan;
  std::atomic<bool> stripFailed{false};
  bool needed = true;  // a frame waits for it; else it comes in at frame `due`
  long due = 0;
  // Jobs of this request still queued or running on the pool.
  std::atomic<int> jobs{0};
  std::string error;
  uint64_t sourceHash = 0;  // nonzero: keep the decoded picture in the disk cache
  const RenderDevice* device = nullptr;
  int naturalWidth = 0, naturalHeight = 0;  // the picture's own size
  std::atomic<int> stripsLeft{0};
  // Made on the worker in place of the surface, which then goes.
  std::unique_ptr<PreparedTexture> prepared;
  std::optional<uint32_t> same;  // with `prepared`: its one colour, when all its pixels are alike
  std::shared_ptr<ToKeep> toKeep;  // where the decoded picture waits to be kept on disk
  ~Request() {
    if (surface) SDL_FreeSurface(surface);
  }
};

namespace {
constexpr int kMaxTextureSide = 4096;
// Output rows per band when a large SVG is rasterised in parallel: at least this many, and no more
// bands than two a core (each band parses the whole document again).
constexpr int kStripRows = 120;
// Bands of a large picture drawn on one core.
constexpr int kOneCoreBands = 3;
constexpr int kStableFrames = 3;
// Frames a picture's exact size has to be made in the background before a frame waits for it.
constexpr long kBackgroundFrames = 4;
// Decoded pictures held for the disk cache after their frame, at most: a screen of small ones.
constexpr size_t kMaxHeldBytes = size_t{4} << 20;
// Textures not drawn for this long (frames at 60 a second) are let go, checked now and then;
// a picture shown again is rasterised again (read back from the disk cache for SVGs).
constexpr long kKeepFrames = 600;
constexpr long kSweepEvery = 120;
// Textures not drawn lately go, the longest unused first, while all together take more than
// this: a run through many levels would otherwise gather past screens' pictures faster than they
// age.
constexpr size_t kBudgetBytes = size_t{24} << 20;
constexpr size_t kLargeBytes = size_t{2} << 20;
// A large texture (a full-screen place or panel) unused this long may go for the budget; a small
// one only after the longer time (half a second), so that one hidden a moment is not made again.
constexpr long kBudgetIdleFrames = 2;
constexpr long kSmallIdleFrames = 30;
// How much larger than a texture a filtered drawing of it may show before a step up is made.
constexpr float kShortBy = 1.06f;
}  // namespace

TextureCache::TextureCache(RenderDevice& device) : device_(device), alive_(std::make_shared<int>(0)) {}
TextureCache::~TextureCache() {
  // Pictures decoded in the last frames are still kept on disk; the pool finishes its jobs
  // before it goes.
  if (pool_) {
    pool_->WaitIdle();
    KeepWaiting();
  }
  for (auto& weak : made_)
    if (auto data = weak.lock()) {
      data->Release();
      data->owner.reset();
    }
}

void TextureCache::BeginFrame() {
  ++frame_;
  KeepWaiting();
  if (frame_ % kSweepEvery == 0) DropUnused(kKeepFrames);
  KeepWithinBudget(kBudgetBytes, kBudgetIdleFrames);
}

void TextureCache::KeepWaiting() {
  if (!toKeep_ || !pool_) return;
  std::vector<ToKeep::Picture> pictures;
  {
    std::lock_guard lock(toKeep_->mutex);
    if (toKeep_->pictures.empty()) return;
    pictures.swap(toKeep_->pictures);
  }
  for (auto& picture : pictures)
    pool_->Submit([p = std::make_shared<ToKeep::Picture>(std::move(picture)), keep = toKeep_] {
      p->disk->Store(p->hash, p->width, p->height, p->surface.get());
      p->surface.reset();
      keep->held -= p->bytes;
    });
}

void TextureCache::KeepWithinBudget(size_t budget, long idleFrames) {
  // Called every frame: within the budget (nearly always) it only adds up sizes, with no list
  // made and nothing allocated.
  auto bytesOf = [](const auto& kept) {
    return size_t{4} * static_cast<size_t>(kept.texture->width) * static_cast<size_t>(kept.texture->height);
  };
  size_t total = 0;
  for (auto& weak : made_)
    if (auto data = weak.lock())
      for (auto& entry : data->bySize) total += bytesOf(entry.second);
  if (total <= budget) return;
  struct Idle {
    long used;
    PictureTextures* data;
    int key;
    size_t bytes;
  };
  std::vector<Idle> idle;
  std::vector<std::shared_ptr<PictureTextures>> held;  // alive while their textures are looked at
  for (auto& weak : made_) {
    auto data = weak.lock();
    if (!data) continue;
    for (auto& [key, kept] : data->bySize) {
      const size_t bytes = bytesOf(kept);
      // Large pictures (past screens' places and panels) go soon, small ones after a while.
      if (kept.used < frame_ - (bytes >= kLargeBytes ? idleFrames : std::max(idleFrames, kSmallIdleFrames)))
        idle.push_back({kept.used, data.get(), key, bytes});
    }
    held.push_back(std::move(data));
  }
  std::sort(idle.begin(), idle.end(), [](const Idle& a, const Idle& b) { return a.used < b.used; });
  for (const Idle& i : idle) {
    if (total <= budget) break;
    auto it = i.data->bySize.find(i.key);
    device_.DestroyTexture(it->second.texture);
    i.data->bySize.erase(it);
    total -= i.bytes;
  }
}

size_t TextureCache::textureCount() const {
  size_t n = 0;
  for (const auto& weak : made_)
    if (auto data = weak.lock()) n += data->bySize.size();
  return n;
}

void TextureCache::DropUnused(long frames) {
  // Every size a picture was ever shown at (tweens, labels of other lengths, pictures of past
  // levels) would otherwise stay for good: memory would grow with play time.
  std::erase_if(made_, [](const auto& weak) { return weak.expired(); });
  for (auto& weak : made_) {
    auto data = weak.lock();
    if (!data) continue;
    for (auto it = data->bySize.begin(); it != data->bySize.end();) {
      if (it->second.used < frame_ - frames) {
        device_.DestroyTexture(it->second.texture);
        it = data->bySize.erase(it);
      } else {
        ++it;
      }
    }
  }
}

float TextureCache::BucketScale(float scale) {
  const int bucket = std::clamp(static_cast<int>(std::ceil(std::log2(std::max(scale, 1e-3f)) * 4 - 1e-3f)), -24, 12);
  return std::exp2(bucket / 4.0f);
}

DeviceTexture* TextureCache::Get(Sprite& sprite, float scale, bool exact) {
  auto data = std::static_pointer_cast<PictureTextures>(sprite.platformData);
  if (!data || data->owner.lock() != alive_) {
    data = std::make_shared<PictureTextures>();
    data->owner = alive_;
    data->device = &device_;
    sprite.platformData = data;
    // Pictures come and go with their screens: forget the gone ones before the list doubles.
    if (made_.size() == made_.capacity()) std::erase_if(made_, [](const auto& weak) { return weak.expired(); });
    made_.push_back(data);
  }
  if (data->broken) return nullptr;
  data->width = sprite.width;
  data->height = sprite.height;
  // A plain square stretched over the screen would otherwise be rasterised at screen size.
  if (data->uniform && !data->bySize.empty()) {
    auto& kept = data->bySize.begin()->second;
    kept.used = frame_;
    return kept.texture;
  }
  int key = 0;
  int w = sprite.width, h = sprite.height;
  if (sprite.isSvg) {
    // Sizes that change every frame (tweens) share quarter-octave steps.
    float step = BucketScale(scale);
    const float longest = static_cast<float>(std::max(w, h)) * step;
    if (longest > kMaxTextureSide) step *= kMaxTextureSide / longest;
    key = static_cast<int>(std::lround(std::log2(step) * 4));
    w = std::max(1, static_cast<int>(std::lround(sprite.width * step)));
    h = std::max(1, static_cast<int>(std::lround(sprite.height * step)));
    // A picture shown at the same size for a while gets a texture of exactly that size (no
    // scaling when drawn), unless its step texture already is that size.
    const int exactW = std::max(1, static_cast<int>(std::lround(sprite.width * scale)));
    const int exactH = std::max(1, static_cast<int>(std::lround(sprite.height * scale)));
    if (data->seenFrame != frame_) {
      data->stableFrames = exactW == data->seenWidth ? data->stableFrames + 1 : 0;
      data->seenWidth = exactW;
      data->seenFrame = frame_;
    }
    const int stableFrames = exact && exactW == data->seenWidth ? data->stableFrames : 0;
    if (stableFrames > 0 && (exactW != w || exactH != h) && exactW <= kMaxTextureSide && exactH <= kMaxTextureSide) {
      const int exactKey = 1000000 + exactW;
      if (auto it = data->bySize.find(exactKey); it != data->bySize.end()) {
        it->second.used = frame_;
        return it->second.texture;
      }
      // Asked for once the size has held for a few frames (a slow tween repeats sizes now and
      // then). The step texture serves until it is in, so no frame waits for it: a slowly
      // zooming backdrop's exact size cost the frame 20 ms on two cores.
      if (defer_ && stableFrames >= kStableFrames) {
        if (auto step = data->bySize.find(key); step != data->bySize.end()) {
          Ask(sprite, data, exactKey, exactW, exactH, false);
          step->second.used = frame_;
          return step->second.texture;
        }
        key = exactKey;
        w = exactW;
        h = exactH;
      }
    }
  }
  // Filtered triangles look the same drawn from the step above or from one a few percent short.
  // A limb swinging or breathing across a step would otherwise keep a texture either side of
  // it, and the one idle longer goes for the budget just before the beat brings it back; drawn
  // from the larger, the smaller goes and is not made again.
  if (sprite.isSvg && !exact && key < 1000000) {
    const bool shortServes = scale <= std::exp2(static_cast<float>(key - 1) / 4) * kShortBy;
    for (int near : {key + 1, key, key - 1}) {
      if (near == key - 1 && !shortServes) break;
      if (auto it = data->bySize.find(near); it != data->bySize.end()) {
        it->second.used = frame_;
        return it->second.texture;
      }
    }
  }
  if (auto it = data->bySize.find(key); it != data->bySize.end()) {
    it->second.used = frame_;
    return it->second.texture;
  }

  if (defer_) {
    Ask(sprite, data, key, w, h, true);
    return standIns_ ? StandIn(*data) : nullptr;
  }
  auto request = StartDecode(sprite, w, h);
  pool_->WaitIdle();
  FinishDecode(*request);
  return Store(sprite.path, *data, key, *request);
}

void TextureCache::Ask(Sprite& sprite, const std::shared_ptr<PictureTextures>& data, int key, int width, int height, bool needed) {
  for (auto& r : pending_)
    if (r->targetId == data.get() && r->key == key) {
      r->needed = r->needed || needed;
      return;
    }
  auto request = StartDecode(sprite, width, height);
  request->key = key;
  request->needed = needed;
  request->due = frame_ + kBackgroundFrames;
  pending_.push_back(std::move(request));
}

DeviceTexture* TextureCache::StandIn(PictureTextures& data) {
  // The largest texture kept: the sharpest at the new size (textures are drawn to any size).
  DeviceTexture* best = nullptr;
  long bestArea = -1;
  for (auto& [k, kept] : data.bySize) {
    const long area = static_cast<long>(kept.texture ? kept.texture->width : 0) * (kept.texture ? kept.texture->height : 0);
    if (kept.texture && area > bestArea) {
      best = kept.texture;
      bestArea = area;
    }
  }
  return best;
}

std::shared_ptr<TextureCache::Request> TextureCache::StartDecode(Sprite& sprite, int w, int h) {
  if (!pool_) pool_ = std::make_unique<WorkerPool>(std::min(UsableCores(), 8u));
  auto r = std::make_shared<Request>();
  auto data = std::static_pointer_cast<PictureTextures>(sprite.platformData);
  r->target = data;
  r->targetId = data.get();
  r->path = sprite.path;
  r->bytes = sprite.bytes;
  r->isSvg = sprite.isSvg;
  r->width = w;
  r->height = h;
  r->device = &device_;
  if (!toKeep_) toKeep_ = std::make_shared<ToKeep>();
  r->toKeep = toKeep_;
  r->naturalWidth = sprite.width;
  r->naturalHeight = sprite.height;
  WorkerPool* pool = pool_.get();
  auto submit = [pool, r](std::function<void()> job) { SubmitJob(*pool, r, std::move(job)); };
  if (disk_ && disk_->enabled() && sprite.isSvg) {
    if (data && !data->sourceHash) data->sourceHash = PictureDiskCache::Hash(std::string_view(sprite.bytes.data(), sprite.bytes.size())) | 1;
    const uint64_t hash = data ? data->sourceHash : 0;
    if (hash && disk_->Has(hash, w, h)) {
      // Read back on a worker; a file that turns out unreadable is decoded instead.
      submit([r, disk = disk_, hash] {
        // Straight into the texture's memory where the device allows, else as a surface.
        if (ReadBack(*r, *disk, hash)) return;
        r->surface = disk->Load(hash, r->width, r->height);
        if (!r->surface) {
          r->surface = Decode(*r);
          if (!r->surface) r->error = IMG_GetError();
        }
        Ready(*r, nullptr);
      });
      return r;
    }
    r->sourceHash = hash;
  }
  // Every band parses the whole document again: worth it with cores to share the bands. A large
  // picture is drawn in bands even on one core, straight into its texture's memory: whole, SDL_image
  // would hand over a surface as large as the texture it then becomes, and a first start meets its
  // full-screen places while it holds the most pictures. Three bands cost a twelfth more than one.
  // The plan and the picture's surface are made on a worker as well: a screen of new pictures costs
  // the frame only their queueing.
  const bool large = sprite.isSvg && device_.PreparesInPlace() && size_t{4} * w * h > kMaxHeldBytes;
  const bool bands = sprite.isSvg && (pool_->size() > 1 || large);
  submit([r, pool, bands, large, disk = disk_] {
    if (bands) {
      const int rows = pool->size() > 1 ? std::max(kStripRows, r->height / static_cast<int>(2 * pool->size()))
                                        : std::max(kStripRows, (r->height + kOneCoreBands - 1) / kOneCoreBands);
      r->plan = PlanSvgStrips(std::string_view(r->bytes.data(), r->bytes.size()), r->width, r->height, rows);
      if (!r->plan.strips.empty()) {
        uint32_t* pixels = nullptr;
        if (large) r->prepared = r->device->StartPreparing(r->plan.width, r->plan.height, pixels);
        r->surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, r->plan.width, r->plan.height, 32, r->plan.width * 4, SDL_PIXELFORMAT_ARGB8888)
                            : SDL_CreateRGBSurfaceWithFormat(0, r->plan.width, r->plan.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!r->surface) r->prepared.reset();
      }
    }
    if (r->surface) {
      r->stripsLeft = static_cast<int>(r->plan.strips.size());
      for (const auto& strip : r->plan.strips)
        SubmitJob(*pool, r, [r, &strip, disk] {
          if (!DecodeSvgStrip(strip, r->surface)) r->stripFailed = true;
          // The last band done readies the whole; a refused band leaves it to FinishDecode.
          if (--r->stripsLeft == 0 && !r->stripFailed) Ready(*r, disk);
        });
      return;
    }
    r->surface = Decode(*r);
    if (!r->surface) r->error = IMG_GetError();  // SDL keeps errors per thread
    Ready(*r, disk);
  });
  return r;
}

void TextureCache::SubmitJob(WorkerPool& pool, const std::shared_ptr<Request>& r, std::function<void()> job) {
  r->jobs.fetch_add(1, std::memory_order_relaxed);
  pool.Submit([r, job = std::move(job)] {
    job();
    if (r->jobs.fetch_sub(1, std::memory_order_acq_rel) == 1) r->jobs.notify_all();
  });
}

bool TextureCache::ReadBack(Request& r, const PictureDiskCache& disk, uint64_t hash) {
  // A device that takes surfaces only reads the file once, as a surface.
  if (!r.device || !r.device->PreparesInPlace()) return false;
  uint32_t* pixels = nullptr;
  std::unique_ptr<PreparedTexture> prepared;
  int w = 0, h = 0;
  const bool read = disk.LoadInto(hash, r.width, r.height, [&](int width, int height) {
    prepared = r.device->StartPreparing(width, height, pixels);
    w = width;
    h = height;
    return prepared ? pixels : nullptr;
  });
  if (!read || !prepared) return false;
  if (w >= r.naturalWidth && h >= r.naturalHeight) r.same = UniformPixel(pixels, static_cast<size_t>(w) * h);
  if (!r.device->FinishPreparing(*prepared)) {
    r.same.reset();
    return false;
  }
  r.prepared = std::move(prepared);
  return true;
}

void TextureCache::Ready(Request& r, const std::shared_ptr<const PictureDiskCache>& disk) {
  if (!r.surface) return;
  const uint64_t hash = std::exchange(r.sourceHash, 0);
  if (r.prepared) {
    // Drawn into the texture's own memory: kept on disk while its pixels are still straight, then
    // prepared where they lie (which may shrink them to one, so the surface over them goes first).
    if (r.surface->w >= r.naturalWidth && r.surface->h >= r.naturalHeight) r.same = UniformPixel(r.surface);
    if (hash && disk) disk->Store(hash, r.width, r.height, r.surface);
    SDL_FreeSurface(std::exchange(r.surface, nullptr));
    if (!r.device->FinishPreparing(*r.prepared)) {
      r.prepared.reset();
      r.same.reset();
      r.error = "its texture could not be made";
    }
    return;
  }
  // Packing and writing a full-screen picture takes longer than preparing it: the first start
  // shows its splash without waiting for that, nor sharing a lone core with it. Past a few
  // megabytes held, a picture is kept on disk first, so that its surface is not held beside its
  // texture until the next frame.
  const size_t bytes = size_t{4} * static_cast<size_t>(r.surface->w) * static_cast<size_t>(r.surface->h);
  bool later = hash && disk && r.toKeep && r.device;
  if (later && r.toKeep->held.fetch_add(bytes) + bytes > kMaxHeldBytes) {
    r.toKeep->held -= bytes;
    later = false;
  }
  if (hash && disk && !later) disk->Store(hash, r.width, r.height, r.surface);
  if (r.device) r.prepared = r.device->PrepareTexture(r.surface);
  if (!r.prepared) {
    // The surface itself goes to the device.
    if (later) {
      disk->Store(hash, r.width, r.height, r.surface);
      r.toKeep->held -= bytes;
    }
    return;
  }
  // Told from a rasterisation at the picture's own size or larger: a smaller one may have lost
  // a thin outline.
  if (r.surface->w >= r.naturalWidth && r.surface->h >= r.naturalHeight) r.same = UniformPixel(r.surface);
  ToKeep::Picture picture{disk, hash, r.width, r.height, bytes};
  picture.surface.reset(std::exchange(r.surface, nullptr));
  if (!later) return;
  std::lock_guard lock(r.toKeep->mutex);
  r.toKeep->pictures.push_back(std::move(picture));
}

// Once the request's jobs are done.
void TextureCache::FinishDecode(Request& r) {
  if (r.stripFailed) {
    // A band the rasteriser refused: the whole picture in one go decides (and logs) the outcome.
    if (r.surface) SDL_FreeSurface(r.surface);
    r.prepared.reset();
    r.surface = Decode(r);
    if (r.surface && r.sourceHash && disk_) disk_->Store(r.sourceHash, r.width, r.height, r.surface);
  }
  if (!r.surface && !r.prepared && !r.error.empty()) SDL_SetError("%s", r.error.c_str());
}

SDL_Surface* TextureCache::Decode(const Request& r) {
  const auto start = std::chrono::steady_clock::now();
  SDL_RWops* rw = SDL_RWFromConstMem(r.bytes.data(), static_cast<int>(r.bytes.size()));
  SDL_Surface* surface = r.isSvg ? IMG_LoadSizedSVG_RW(rw, r.width, r.height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  surface = ToTargetFormat(surface);
  // The pictures worth caching or making lighter, by name.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (ms >= kSlowDecodeMs) spdlog::debug("Picture {} took {:.1f} ms to decode at {}x{}", r.path, ms, r.width, r.height);
  return surface;
}

// Every device takes straight-alpha ARGB8888.
SDL_Surface* TextureCache::ToTargetFormat(SDL_Surface* surface) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = conv;
  }
  return surface;
}

DeviceTexture* TextureCache::Store(const std::string& path, PictureTextures& data, int key, Request& r) {
  if (!r.surface && !r.prepared) {
    spdlog::error("Broken picture {}: {}", path, IMG_GetError());
    data.broken = true;
    return nullptr;
  }
  std::optional<uint32_t> same = r.same;
  DeviceTexture* tex = r.prepared ? device_.CreateTextureFrom(std::move(r.prepared)) : nullptr;
  if (r.surface) {
    if (r.surface->w >= data.width && r.surface->h >= data.height) same = UniformPixel(r.surface);
    if (!tex) tex = device_.CreateTexture(r.surface);
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  }
  if (!tex) {
    spdlog::error("Picture {} cannot become a texture: {}", path, SDL_GetError());
    data.broken = true;
    return nullptr;
  }
  ++rasterised_;
  if (same) {
    tex->uniform = true;
    tex->uniformColor = {static_cast<Uint8>(*same >> 16), static_cast<Uint8>(*same >> 8), static_cast<Uint8>(*same), static_cast<Uint8>(*same >> 24)};
    data.uniform = true;
  }
  data.bySize[key] = {tex, frame_};
  return tex;
}

bool TextureCache::Due(const Request& r) const { return r.needed || frame_ >= r.due; }

size_t TextureCache::neededCount() const {
  return static_cast<size_t>(std::count_if(pending_.begin(), pending_.end(), [this](const auto& r) { return Due(*r); }));
}

void TextureCache::ResolvePending() { Resolve(false); }
void TextureCache::ResolveNeeded() { Resolve(true); }

void TextureCache::Resolve(bool neededOnly) {
  std::vector<std::shared_ptr<Request>> requests;
  if (neededOnly) {
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (Due(**it)) {
        requests.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  } else {
    requests = std::move(pending_);
    pending_.clear();
  }
  // A new screen's pictures arrive while the last screen's are still kept: those not drawn in
  // this frame make room first, so that the two screens do not take their sum.
  if (!requests.empty()) KeepWithinBudget(kBudgetBytes, kBudgetIdleFrames);
  for (auto& r : requests) {
    for (int left; (left = r->jobs.load(std::memory_order_acquire)) != 0;) r->jobs.wait(left, std::memory_order_acquire);
    Finish(*r);
  }
}

void TextureCache::ResolveFinished(double budgetMs) {
  const auto start = std::chrono::steady_clock::now();
  for (auto it = pending_.begin(); it != pending_.end();) {
    // A size made in the background comes in on its own frame, however fast it was made: a
    // scripted run shows the same pictures on the same frames every time.
    if ((*it)->jobs.load(std::memory_order_acquire) != 0 || !Due(**it)) {
      ++it;
      continue;
    }
    auto request = std::move(*it);
    it = pending_.erase(it);
    Finish(*request);
    // Each picture taken in is a texture made on this thread: a screenful of them is spread over
    // a few frames rather than stalling one.
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
  }
}

void TextureCache::Finish(Request& r) {
  FinishDecode(r);
  auto data = r.target.lock();
  // A picture released while it was decoding (its screen went under the cover) takes nothing.
  if (data && data->owner.lock() == alive_) Store(r.path, *data, r.key, r);
}

}  // namespace Tavoro
