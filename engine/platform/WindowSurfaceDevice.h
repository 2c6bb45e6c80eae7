#pragma once

#include <memory>

#include "engine/platform/SoftRenderDevice.h"

struct SDL_Window;

namespace Tavoro {

// Our own compositor drawing into a window's surface, for machines whose OpenGL is itself
// software (no graphics processor, a virtual display): there SDL's renderers take 15 ms for a
// 540 x 960 frame that the compositor paints in well under one. Follows the window's size.
class WindowSurfaceDevice final : public RenderDevice {
 public:
  // `window` must have no SDL renderer. Null when the window has no surface to draw into.
  static std::unique_ptr<WindowSurfaceDevice> Create(SDL_Window* window, int threads);

  DeviceTexture* CreateTexture(SDL_Surface* surface) override { return soft_->CreateTexture(surface); }
  std::unique_ptr<PreparedTexture> PrepareTexture(SDL_Surface* surface) const override { return soft_->PrepareTexture(surface); }
  DeviceTexture* CreateTextureFrom(std::unique_ptr<PreparedTexture> prepared) override { return soft_->CreateTextureFrom(std::move(prepared)); }
  bool PreparesInPlace() const override { return soft_->PreparesInPlace(); }
  std::unique_ptr<PreparedTexture> StartPreparing(int width, int height, uint32_t*& pixels) const override {
    return soft_->StartPreparing(width, height, pixels);
  }
  bool FinishPreparing(PreparedTexture& prepared) const override { return soft_->FinishPreparing(prepared); }
  void DestroyTexture(DeviceTexture* texture) override { soft_->DestroyTexture(texture); }
  void Clear(SDL_Color color) override { soft_->Clear(color); }
  void SetClip(const SDL_Rect* clip) override { soft_->SetClip(clip); }
  void FillRect(const SDL_FRect& rect, SDL_Color color) override { soft_->FillRect(rect, color); }
  void Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod, bool blend) override {
    soft_->Copy(texture, src, dst, flip, mod, blend);
  }
  void Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) override {
    soft_->Geometry(texture, vertices, vertexCount, indices, indexCount);
  }
  void Finish() override;
  void Present() override;
  bool ReadPixels(uint32_t* pixels, int pitch) override { return soft_->ReadPixels(pixels, pitch); }
  void OutputSize(int& width, int& height) const override { soft_->OutputSize(width, height); }

  SoftRenderDevice& compositor() { return *soft_; }

 private:
  WindowSurfaceDevice(SDL_Window* window, std::unique_ptr<SoftRenderDevice> soft) : window_(window), soft_(std::move(soft)) {}
  // Matches the compositor to the window's current pixel size (after a resize).
  void FollowWindowSize();

  SDL_Window* window_;
  std::unique_ptr<SoftRenderDevice> soft_;
  bool changed_ = true;  // the last Finish painted something the window does not show yet
};

}  // namespace Tavoro
