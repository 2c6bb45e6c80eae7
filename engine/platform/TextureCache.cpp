#include "engine/platform/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "engine/platform/RenderDevice.h"

#include <cmath>
#include <atomic>
#include <map>
#include <thread>

namespace Tavoro {

struct PictureEntry {
  DeviceTexture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;
};

// Lives on Sprite::platformData.
struct PictureTextures {
  std::weak_ptr<int> owner;
  RenderDevice* device = nullptr;
  std::map<int, PictureEntry> bySize;  // SVG: bucket index or 1000000 + exact width; PNG: 0
  int seenWidth = 0;   // the width asked for in the last frame that drew this picture
  long seenFrame = -1;
  int stableFrames = 0;  // frames running that asked for the same width as the one before
  bool broken = false;
  void Release() {
    for (auto& [k, e] : bySize)
      if (e.texture) device->DestroyTexture(e.texture);
    bySize.clear();
  }
  ~PictureTextures() {
    if (!owner.expired()) Release();
  }
};

namespace {
constexpr int kMaxTextureSide = 4096;
constexpr int kStableFrames = 3;
}  // namespace

TextureCache::TextureCache(RenderDevice& device) : device_(device), alive_(std::make_shared<int>(0)) {}
TextureCache::~TextureCache() {
  for (auto& weak : made_)
    if (auto data = weak.lock()) {
      data->Release();
      data->owner.reset();
    }
}

float TextureCache::BucketScale(float scale) {
  const int bucket = std::clamp(static_cast<int>(std::ceil(std::log2(std::max(scale, 1e-3f)) * 4 - 1e-3f)), -24, 12);
  return std::exp2(bucket / 4.0f);
}

SpriteTexture TextureCache::Get(Sprite& sprite, float scale) {
  auto data = std::static_pointer_cast<PictureTextures>(sprite.platformData);
  if (!data || data->owner.lock() != alive_) {
    data = std::make_shared<PictureTextures>();
    data->owner = alive_;
    data->device = &device_;
    sprite.platformData = data;
    made_.push_back(data);
  }
  if (data->broken) return {};
  int key = 0;
  int w = sprite.width, h = sprite.height;
  if (sprite.isSvg) {
    // A picture shown at the same size as last time gets a texture of exactly that size (no
    // scaling when drawn); sizes that change every frame (tweens) share quarter-octave steps.
    const int exactW = std::max(1, static_cast<int>(std::lround(sprite.width * scale)));
    if (data->seenFrame != frame_) {
      data->stableFrames = exactW == data->seenWidth ? data->stableFrames + 1 : 0;
      data->seenWidth = exactW;
      data->seenFrame = frame_;
    }
    const int stableFrames = exactW == data->seenWidth ? data->stableFrames : 0;
    if (stableFrames > 0 && exactW <= kMaxTextureSide && sprite.height * scale <= kMaxTextureSide) {
      const int exactKey = 1000000 + exactW;
      if (auto it = data->bySize.find(exactKey); it != data->bySize.end()) return {it->second.texture, it->second.width, it->second.height, it->second.opaque};
      // Made with the next batch of new pictures once the size has held for a few frames (a
      // slow tween repeats sizes now and then); until then the step texture serves.
      if (defer_ && stableFrames >= kStableFrames) {
        key = exactKey;
        w = exactW;
        h = std::max(1, static_cast<int>(std::lround(sprite.height * scale)));
      }
    }
  }
  if (sprite.isSvg && key != 1000000 + w) {
    float s = BucketScale(scale);
    const float longest = static_cast<float>(std::max(w, h)) * s;
    if (longest > kMaxTextureSide) s *= kMaxTextureSide / longest;
    key = static_cast<int>(std::lround(std::log2(s) * 4));
    w = std::max(1, static_cast<int>(std::lround(sprite.width * s)));
    h = std::max(1, static_cast<int>(std::lround(sprite.height * s)));
  }
  if (auto it = data->bySize.find(key); it != data->bySize.end()) return {it->second.texture, it->second.width, it->second.height, it->second.opaque};

  if (defer_) {
    for (auto& r : pending_)
      if (r.sprite == &sprite && r.key == key) return {};
    pending_.push_back({&sprite, key, w, h});
    return {};
  }
  SDL_Surface* surface = Decode(sprite, w, h);
  return Store(sprite, *data, key, surface);
}

SDL_Surface* TextureCache::Decode(const Sprite& sprite, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes.data(), static_cast<int>(sprite.bytes.size()));
  SDL_Surface* surface = sprite.isSvg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  // The target's own format keeps the software blitter on its fast paths.
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = conv;
  }
  return surface;
}

SpriteTexture TextureCache::Store(Sprite& sprite, PictureTextures& data, int key, SDL_Surface* surface) {
  if (!surface) {
    spdlog::error("Broken picture {}: {}", sprite.path, IMG_GetError());
    data.broken = true;
    return {};
  }
  DeviceTexture* tex = device_.CreateTexture(surface);
  SDL_FreeSurface(surface);
  if (!tex) {
    spdlog::error("Picture {} cannot become a texture: {}", sprite.path, SDL_GetError());
    data.broken = true;
    return {};
  }
  ++rasterised_;
  const PictureEntry e{tex, tex->width, tex->height, tex->opaque};
  data.bySize[key] = e;
  return {e.texture, e.width, e.height, e.opaque};
}

void TextureCache::ResolvePending() {
  auto requests = std::move(pending_);
  pending_.clear();
  std::vector<SDL_Surface*> surfaces(requests.size(), nullptr);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < requests.size();) surfaces[i] = Decode(*requests[i].sprite, requests[i].width, requests[i].height);
  };
  const size_t threads = std::min<size_t>(requests.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (size_t i = 0; i < requests.size(); ++i) {
    auto data = std::static_pointer_cast<PictureTextures>(requests[i].sprite->platformData);
    if (data) Store(*requests[i].sprite, *data, requests[i].key, surfaces[i]);
    else if (surfaces[i]) SDL_FreeSurface(surfaces[i]);
  }
}

}  // namespace Tavoro
