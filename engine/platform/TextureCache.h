#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

struct SDL_Surface;

namespace Tavoro {

struct PictureTextures;
struct DeviceTexture;
class RenderDevice;
class WorkerPool;
class PictureDiskCache;

// Pictures' textures as drawn: PNGs once at their natural size, SVGs rasterised near the size
// they are shown at (in quarter-octave steps, so a growing tween does not rasterise every frame).
class TextureCache {
 public:
  explicit TextureCache(RenderDevice& device);
  ~TextureCache();

  // `scale`: wanted texture pixels per picture pixel. None for a picture that cannot be decoded
  // (logged once, with its path).
  // `exact`: a size held for a few frames gets a texture of exactly that size; without, the
  // quarter-octave step serves (pictures drawn turned or stretched, which are filtered anyway).
  DeviceTexture* Get(Sprite& sprite, float scale, bool exact = true);
  // The step an SVG shown at `scale` is rasterised at (>= scale, within a quarter octave).
  static float BucketScale(float scale);
  int rasterisedCount() const { return rasterised_; }
  // Marks a new frame (sizes asked for in two frames running get exact textures); now and then
  // lets go of textures not drawn for a while.
  void BeginFrame();
  // Destroys the textures not drawn in the last `frames` frames.
  void DropUnused(long frames);
  // Destroys textures not drawn in the last `idleFrames` frames (small ones: half a second at
  // least), the longest unused first, until all together take at most `bytes` (or none such is
  // left).
  void KeepWithinBudget(size_t bytes, long idleFrames = 1);
  size_t textureCount() const;

  // While deferring, a missing texture is only noted (Get returns none) and its decoding starts
  // on worker threads at once (large SVGs in bands of rows); ResolvePending waits for them all,
  // so a new screen full of large SVGs costs about its share of the cores, not their sum, and
  // the decoding overlaps whatever else the frame does meanwhile (labels).
  void SetDeferMisses(bool defer) { defer_ = defer; }
  // While deferring, a picture that already has a texture of another size is drawn from that one
  // until its new size is in (under a cover, where frames do not wait: the cover's own pictures
  // settling at their final size must not vanish for a frame).
  void SetStandIns(bool on) { standIns_ = on; }
  size_t pendingCount() const { return pending_.size(); }
  // Pictures asked for that a frame needs. A picture's exact size, made while a near one serves
  // (a texture at a size that has held a few frames), is needed only a few frames after it was
  // asked for: it comes in on that frame, made or waited for.
  size_t neededCount() const;
  // Waits for every pending picture and takes them in.
  void ResolvePending();
  // Waits only for the pictures a frame needs and takes them in.
  void ResolveNeeded();
  // Takes in pending pictures whose decoding has ended, without waiting for the others, until
  // about `budgetMs` have been spent.
  void ResolveFinished(double budgetMs);
  // Rasterised SVGs are read from and kept in `disk` (none: decoded every run).
  void SetDiskCache(std::shared_ptr<const PictureDiskCache> disk) { disk_ = std::move(disk); }

 private:
  struct Request;
  std::shared_ptr<Request> StartDecode(Sprite& sprite, int width, int height);
  // Leaves the request's picture ready to store: a prepared texture or a surface, or neither.
  void FinishDecode(Request& request);
  static SDL_Surface* Decode(const Request& request);
  // On the worker that finished the picture: made ready for the device, so that the frame that
  // takes it in only adopts it, then kept on disk when asked. No frame waits for the disk: the
  // picture goes on the request's list of pictures to keep, handed to the pool at the next frame.
  static void Ready(Request& request, const std::shared_ptr<const PictureDiskCache>& disk);
  struct ToKeep;
  // Hands the pictures waiting to be kept on disk to the pool.
  void KeepWaiting();
  // Reads a kept picture back straight into a texture the device prepares; false when it cannot.
  static bool ReadBack(Request& request, const PictureDiskCache& disk, uint64_t hash);
  // Runs `job` on the pool, counted among the request's unfinished jobs until it returns.
  static void SubmitJob(WorkerPool& pool, const std::shared_ptr<Request>& request, std::function<void()> job);
  void Resolve(bool neededOnly);
  // Whether a frame now waits for the request: a needed one, or a background one whose frame came.
  bool Due(const Request& request) const;
  // Asks for `sprite` at the given size unless it is asked for already.
  void Ask(Sprite& sprite, const std::shared_ptr<PictureTextures>& data, int key, int width, int height, bool needed);
  void Finish(Request& request);
  static DeviceTexture* StandIn(PictureTextures& data);
  static SDL_Surface* ToTargetFormat(SDL_Surface* surface);
  DeviceTexture* Store(const std::string& path, PictureTextures& data, int key, Request& request);
  RenderDevice& device_;
  // Entries kept on pictures free their textures only while this cache lives; the cache frees
  // the rest when it goes.
  std::shared_ptr<int> alive_;
  std::vector<std::weak_ptr<PictureTextures>> made_;
  int rasterised_ = 0;
  bool defer_ = false;
  bool standIns_ = false;
  long frame_ = 0;
  std::vector<std::shared_ptr<Request>> pending_;
  std::shared_ptr<const PictureDiskCache> disk_;
  std::shared_ptr<ToKeep> toKeep_;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace Tavoro
