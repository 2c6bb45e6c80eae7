/*
 * Passes each drawing call straight to an SDL_Renderer. Pictures become SDL textures wrapped in
 * SdlTexture records, which live_ holds until DestroyTexture or the destructor deletes them.
 * Between calls a texture rests untinted and alpha-blended: Copy changes that for one draw and
 * puts it back, and Geometry draws with whatever blend mode it finds.
 */
#include "engine/platform/SdlRenderDevice.h"

namespace Tavoro {
namespace {

struct SdlTexture final : DeviceTexture {
  SDL_Texture* texture = nullptr;
  ~SdlTexture() override {
    if (texture) SDL_DestroyTexture(texture);
  }
};

// Only ARGB8888 surfaces are scanned; any other format gives false even when every pixel is solid,
// so false means "not known to be opaque".
bool IsOpaque(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may exceed w * 4, so the row is found by byte offset before the
    // cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

SDL_Texture* Native(DeviceTexture* t) { return t ? static_cast<SdlTexture*>(t)->texture : nullptr; }

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  // Fills and untextured triangles use this mode; under SDL's default, a translucent colour would
  // overwrite instead of blending.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() {
  // Textures go first, as SDL_DestroyRenderer frees those still left and their wrappers would then
  // destroy them again.
  for (DeviceTexture* t : live_) delete t;
  SDL_DestroyRenderer(renderer_);
}

DeviceTexture* SdlRenderDevice::CreateTexture(SDL_Surface* surface) {
  SDL_Texture* native = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!native) return nullptr;
  SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
  auto* t = new SdlTexture;
  t->texture = native;
  t->width = surface->w;
  t->height = surface->h;
  t->opaque = IsOpaque(surface);
  live_.insert(t);
  return t;
}

void SdlRenderDevice::DestroyTexture(DeviceTexture* texture) {
  // For null or a pointer not in the set, erase returns 0 and nothing is deleted.
  if (live_.erase(texture)) delete texture;
}

void SdlRenderDevice::Clear(SDL_Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const SDL_Rect* clip) { SDL_RenderSetClipRect(renderer_, clip); }

void SdlRenderDevice::FillRect(const SDL_FRect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderDevice::Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod,
                           bool blend) {
  SDL_Texture* t = Native(texture);
  if (!t) return;
  const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  if (tinted) {
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
  }
  if (!blend) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, t, &src, &dst);
  else SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, flip);
  if (!blend) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (tinted) {
    // 255 is the neutral factor; without this reset the next untinted copy, which sets no factors,
    // would inherit this tint.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
}

void SdlRenderDevice::Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
  SDL_RenderGeometry(renderer_, Native(texture), vertices, vertexCount, indices, indexCount);
}

void SdlRenderDevice::Present() { SDL_RenderPresent(renderer_); }

bool SdlRenderDevice::ReadPixels(uint32_t* pixels, int pitch) {
  // Call before Present, after which the back buffer's contents are undefined.
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
}

void SdlRenderDevice::OutputSize(int& width, int& height) const {
  width = height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
}

}  // namespace Tavoro
