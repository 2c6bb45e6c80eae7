#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace Tavoro {

// A picture uploaded to a device; each device keeps its own kind behind this.
struct DeviceTexture {
  int width = 0;
  int height = 0;
  bool opaque = false;  // no transparent pixel: can be copied without blending
  // Every pixel the same colour (a plain panel or overlay): drawn as a filled rectangle, at any size.
  bool uniform = false;
  SDL_Color uniformColor{};
  virtual ~DeviceTexture() = default;
};

// A picture's pixels worked into the form its device keeps, ahead of making its texture.
struct PreparedTexture {
  virtual ~PreparedTexture() = default;
};

// What the renderer draws with: a window's SDL renderer, or our own compositor for headless
// runs (SDL's software renderer is far too slow for a full-screen game at 1080 x 1920).
// Coordinates are output pixels; colours are straight (not premultiplied) RGBA.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // `surface` holds straight-alpha ARGB8888 pixels. Null (with SDL's error set) on failure.
  // Textures live until destroyed or until the device goes away.
  virtual DeviceTexture* CreateTexture(SDL_Surface* surface) = 0;
  // What CreateTexture would work out from `surface`, done ahead on any thread (a decoding
  // worker's) without touching the device, so that making the texture then costs its thread next
  // to nothing. Null when the device has nothing to do ahead.
  virtual std::unique_ptr<PreparedTexture> PrepareTexture(SDL_Surface* surface) const {
    (void)surface;
    return nullptr;
  }
  // Whether StartPreparing hands out texture memory (else the device takes surfaces only).
  virtual bool PreparesInPlace() const { return false; }
  // A picture to be prepared from straight ARGB pixels written straight into the texture's own
  // memory (`pixels`, width * height, rows one after another) on any thread, saving a copy of a
  // picture read back whole; then FinishPreparing. Null when the device takes surfaces only.
  virtual std::unique_ptr<PreparedTexture> StartPreparing(int width, int height, uint32_t*& pixels) const {
    (void)width;
    (void)height;
    pixels = nullptr;
    return nullptr;
  }
  virtual bool FinishPreparing(PreparedTexture& prepared) const {
    (void)prepared;
    return false;
  }
  // The texture of a picture this device prepared; null when it did not prepare it.
  virtual DeviceTexture* CreateTextureFrom(std::unique_ptr<PreparedTexture> prepared) {
    (void)prepared;
    return nullptr;
  }
  virtual void DestroyTexture(DeviceTexture* texture) = 0;

  virtual void Clear(SDL_Color color) = 0;
  // Null: the whole output.
  virtual void SetClip(const SDL_Rect* clip) = 0;
  // A blended rectangle of one colour.
  virtual void FillRect(const SDL_FRect& rect, SDL_Color color) = 0;
  // A rectangle of a texture, tinted by `mod`; `blend` false copies the pixels as they are.
  virtual void Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod,
                    bool blend) = 0;
  // Blended triangles; texture coordinates are 0..1 across the texture, colours tint it.
  virtual void Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) = 0;
  // Everything asked for since the last call is on the output once this returns.
  virtual void Finish() {}
  virtual void Present() = 0;
  // The output's pixels as ARGB8888 (after Finish); false on failure.
  virtual bool ReadPixels(uint32_t* pixels, int pitch) = 0;
  virtual void OutputSize(int& width, int& height) const = 0;
};

}  // namespace Tavoro
