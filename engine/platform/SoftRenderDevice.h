#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/RenderDevice.h"
#include "engine/core/WorkerPool.h"

namespace Tavoro {

// Our own compositor for headless runs: drawing calls are recorded during a frame and painted at
// Finish, in bands of rows shared among worker threads. Textures are kept premultiplied; each band
// starts at the last opaque drawing that covers it whole (a full-screen background hides the
// clear and everything under it). Every pixel is painted by one thread in call order, so the
// picture is the same whatever the number of threads.
class SoftRenderDevice final : public RenderDevice {
 public:
  // `threads`: painting threads including the caller's; 0 picks one per usable core (at most 8).
  SoftRenderDevice(int width, int height, int threads = 0);
  ~SoftRenderDevice() override;
  SoftRenderDevice(const SoftRenderDevice&) = delete;
  SoftRenderDevice& operator=(const SoftRenderDevice&) = delete;

  DeviceTexture* CreateTexture(SDL_Surface* surface) override;
  std::unique_ptr<PreparedTexture> PrepareTexture(SDL_Surface* surface) const override;
  DeviceTexture* CreateTextureFrom(std::unique_ptr<PreparedTexture> prepared) override;
  bool PreparesInPlace() const override { return true; }
  std::unique_ptr<PreparedTexture> StartPreparing(int width, int height, uint32_t*& pixels) const override;
  bool FinishPreparing(PreparedTexture& prepared) const override;
  void DestroyTexture(DeviceTexture* texture) override;
  void Clear(SDL_Color color) override;
  void SetClip(const SDL_Rect* clip) override;
  void FillRect(const SDL_FRect& rect, SDL_Color color) override;
  void Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod,
            bool blend) override;
  void Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) override;
  void Finish() override;
  void Present() override {}
  bool ReadPixels(uint32_t* pixels, int pitch) override;
  void OutputSize(int& width, int& height) const override;

  // One pixel of the output as straight ARGB (0 outside).
  uint32_t PixelAt(int x, int y) const;
  // The output, premultiplied ARGB, row after row.
  const uint32_t* pixels() const { return target_.data(); }
  // A new output size (a resized window): the next frame is painted whole.
  void Resize(int width, int height);
  int threads() const { return pool_ ? static_cast<int>(pool_->size()) + 1 : 1; }
  // Repaint only what changed since the last frame (on by default); off, every frame is painted whole.
  void SetDamageTracking(bool on) { damageTracking_ = on; }
  // Pixels painted by the last Finish.
  long paintedPixels() const { return paintedPixels_; }
  // Drawings left out of a repaint by the last Finish, wholly under an opaque part of a later
  // one (the pixels are the same with it off).
  void SetHiddenSkipping(bool on) { skipHidden_ = on; }
  long hiddenSkipped() const { return hiddenSkipped_.load(); }
  // Whether painting may use the processor's wider vector instructions (AVX2), which it does by
  // default where they exist; the pixels are the same either way. Returns whether they are used.
  // Not to be changed while a device paints.
  static bool UseWideVectors(bool on);

  struct Texture;
  struct Command;
  struct Triangle;

 private:
  // Paints the drawings [from, until) over `area` (each band's pixels by one thread).
  void Paint(const SDL_Rect& area, size_t from = 0, size_t until = SIZE_MAX);
  // Whether `c` leaves all of `r` opaque whatever was under it (when hidden drawings are skipped).
  bool Hides(const Command& c, const SDL_Rect& r) const;
  uint64_t Fingerprint(const Command& c) const;
  struct BandHistory;
  static size_t SamePrefix(const BandHistory& now, const BandHistory& last);
  static size_t SameSuffix(const BandHistory& now, const BandHistory& last, size_t same);
  // The parts of `band` to repaint, as rectangles apart from each other (appended to `out`).
  static void Damage(const BandHistory& now, const BandHistory& last, size_t same, size_t suffix, const SDL_Rect& band,
                     std::vector<SDL_Rect>& out);
  struct ScaledCopy;
  // Picks the scaled copies worth keeping this frame and forgets those no longer drawn.
  void KeepScaledCopies();
  struct Backdrop;
  // Repaints `rects` of a band (`bounds`: the box around them all); the pixels painted.
  long PaintBand(Backdrop& backdrop, const BandHistory& now, size_t same, const std::vector<SDL_Rect>& rects, const SDL_Rect& bounds);
  // Paints bands [0, bands) on the painting threads, the caller's included, and returns once
  // all are painted.
  void RunBands(int bands, const std::function<void(int)>& paint);
  void Push(Command&& c);
  // A texture of `surface`'s pixels, premultiplied, with what drawing it needs to know of them.
  static std::unique_ptr<Texture> Prepare(SDL_Surface* surface);
  // Fills `t`'s pixels from rows of straight ARGB (`t`'s own pixels allowed) and works out what
  // drawing it needs to know of them.
  static void TakePixels(Texture& t, const uint8_t* rows, ptrdiff_t pitch);
  DeviceTexture* Adopt(std::unique_ptr<Texture> texture);

  int width_, height_;
  std::vector<uint32_t> target_;  // premultiplied ARGB
  SDL_Rect clip_;
  std::vector<Command> commands_;
  std::vector<Triangle> triangles_;
  std::unordered_set<Texture*> textures_;
  std::vector<Texture*> graveyard_;  // destroyed while a recorded drawing may still use them
  uint64_t nextSerial_ = 1;

  // What each band of rows was painted with last frame, drawing by drawing.
  struct BandHistory {
    std::vector<uint64_t> fingerprints;
    std::vector<SDL_Rect> boxes;
    std::vector<size_t> indices;  // into commands_
    std::vector<SDL_Rect> damage;  // this frame's parts to repaint (scratch)
    bool valid = false;
  };
  // A band's pixels as its leading unchanged drawings leave them: an animation over a still
  // backdrop (rays turning over a dimmed screen) repaints from there instead of from the bottom.
  struct Backdrop {
    std::vector<uint64_t> fingerprints;  // the drawings it holds
    std::vector<uint32_t> pixels;        // area's pixels, row by row
    SDL_Rect area{};
    SDL_Rect band{};      // the whole band, which a new copy covers
    size_t lastSame = 0;  // the band's unchanged leading drawings last frame
  };
  std::vector<Backdrop> backdrops_;
  std::unordered_map<uint64_t, ScaledCopy> scaled_;  // by the drawing's fingerprint
  std::unordered_set<uint64_t> seenScaled_;          // scaled copies drawn last frame
  size_t scaledBytes_ = 0;
  long frame_ = 0;
  std::thread reserver_;
  std::vector<BandHistory> previous_, current_;  // current_: this frame's, reused storage
  std::vector<uint64_t> fingerprints_;
  std::vector<size_t> solidIndices_;  // this frame's drawings that leave some pixels opaque, in order
  bool damageTracking_ = true;
  bool skipHidden_ = true;
  long paintedPixels_ = 0;
  std::atomic<long> hiddenSkipped_{0};

  std::unique_ptr<WorkerPool> pool_;  // the painting threads besides the caller's; none for one
};

}  // namespace Tavoro
