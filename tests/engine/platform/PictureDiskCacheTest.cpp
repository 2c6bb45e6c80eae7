#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/PictureDiskCache.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestPictures.h"

namespace Tavoro {
namespace {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() : path(std::filesystem::temp_directory_path() / ("tavoro-picture-cache-" + std::to_string(::getpid()) + "-" + std::to_string(rand()))) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

SDL_Surface* Gradient(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = (uint32_t(x * 7) << 24) | (uint32_t(y * 3) << 8) | uint32_t(x + y);
  return s;
}

Sprite SvgSprite(const std::string& path, const std::string& svg, int width, int height) {
  Sprite s;
  s.path = path;
  s.isSvg = true;
  s.bytes.assign(svg.begin(), svg.end());
  s.width = width;
  s.height = height;
  return s;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch, a->w * 4) != 0) return false;
  return true;
}

// A picture kept by one run is read back whole by the next, only for the same source and size.
TEST(PictureDiskCache, KeepsPicturesBySourceAndSizeAcrossInstances) {
  TempFolder folder;
  const uint64_t source = PictureDiskCache::Hash("<svg>one</svg>"), other = PictureDiskCache::Hash("<svg>two</svg>");
  EXPECT_NE(source, other);
  SDL_Surface* picture = Gradient(37, 21);
  PictureDiskCache(folder.path).Store(source, 37, 21, picture);
  PictureDiskCache next(folder.path);
  EXPECT_TRUE(next.Has(source, 37, 21));
  SDL_Surface* back = next.Load(source, 37, 21);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(SamePixels(picture, back));
  EXPECT_EQ(next.Load(source, 38, 21), nullptr);
  EXPECT_EQ(next.Load(other, 37, 21), nullptr);
  SDL_FreeSurface(back);
  SDL_FreeSurface(picture);

  // The rasteriser rounds some sizes up a pixel: the picture is still kept under the size asked for.
  SDL_Surface* rounded = Gradient(715, 715);
  next.Store(other, 714, 714, rounded);
  back = next.Load(other, 714, 714);
  ASSERT_NE(back, nullptr) << "a picture a pixel larger than asked is kept";
  EXPECT_TRUE(SamePixels(rounded, back));
  SDL_FreeSurface(back);
  SDL_FreeSurface(rounded);
}

// A kept picture read back straight into a texture the compositor prepares draws exactly as one
// made from the picture itself; a picture the cache does not hold hands out no buffer.
TEST(PictureDiskCache, ReadsBackStraightIntoACompositorTexture) {
  TempFolder folder;
  const uint64_t source = PictureDiskCache::Hash("<svg>read back</svg>");
  SDL_Surface* picture = Gradient(37, 21);
  PictureDiskCache disk(folder.path);
  disk.Store(source, 37, 21, picture);
  SoftRenderDevice read(37, 21, 1), made(37, 21, 1);
  std::unique_ptr<PreparedTexture> prepared;
  uint32_t* pixels = nullptr;
  ASSERT_TRUE(disk.LoadInto(source, 37, 21, [&](int w, int h) {
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    prepared = read.StartPreparing(w, h, pixels);
    return pixels;
  }));
  ASSERT_TRUE(prepared && read.FinishPreparing(*prepared));
  DeviceTexture* fromDisk = read.CreateTextureFrom(std::move(prepared));
  DeviceTexture* fromSurface = made.CreateTexture(picture);
  ASSERT_TRUE(fromDisk && fromSurface);
  EXPECT_EQ(fromDisk->opaque, fromSurface->opaque);
  for (auto [d, t] : {std::pair{&read, fromDisk}, std::pair{&made, fromSurface}}) {
    d->Clear({30, 60, 90, 255});
    d->Copy(t, {0, 0, 37, 21}, {0, 0, 37, 21}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
    d->Finish();
  }
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(read.PixelAt(x, y), made.PixelAt(x, y)) << x << "," << y;
  bool asked = false;
  EXPECT_FALSE(disk.LoadInto(PictureDiskCache::Hash("<svg>never kept</svg>"), 37, 21, [&](int, int) {
    asked = true;
    return pixels;
  }));
  EXPECT_FALSE(asked);
  SDL_FreeSurface(picture);
}

// A cut-short, scrambled or older-format file is not shown: it is dropped and the picture decoded again.
// Pictures are written to the disk after the frame that shows them, so that it need not wait;
// a run that ends at once (one frame, then quit) still leaves them for the next start.
TEST(PictureDiskCache, PicturesDecodedJustBeforeTheGameEndsAreStillKept) {
  TempFolder folder;
  auto disk = std::make_shared<PictureDiskCache>(folder.path);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="120" fill="#38f"/></svg>)";
  auto files = [&] {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder.path, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) ++n;
    return n;
  };
  for (int run = 0; run < 2; ++run) {
    Sprite sprite = SvgSprite("Image/kept.svg", svg, 300, 200);
    SoftRenderDevice device(320, 240, 1);
    TextureCache cache(device);
    cache.SetDiskCache(disk);
    cache.BeginFrame();
    ASSERT_NE(cache.Get(sprite, 1.0f), nullptr);
    device.Finish();
    if (run == 1) EXPECT_EQ(files(), 1) << "read back, not written again";
  }
  EXPECT_EQ(files(), 1);
}

// Pictures alike but for the anti-aliased edges where bands of a picture differ from a whole
// decode (each band steps its slanted edges afresh, so an edge pixel may be off by much): a
// garbled, freed or premultiplied picture is off nearly everywhere. Colours are weighed by their
// alpha, as a transparent pixel's colour shows nowhere.
void ExpectNear(const SDL_Surface* a, const SDL_Surface* b) {
  const Test::Difference d = Test::Compare(a, b, true);
  EXPECT_LT(static_cast<double>(d.over8) / (static_cast<double>(a->w) * a->h), 0.003) << d;
}

// The compositor's target as a surface (opaque where a picture was drawn over a cleared screen).
SDL_Surface* Shown(const SoftRenderDevice& device, int w, int h) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(device.pixels()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}

// A picture too large to hold twice is drawn in bands straight into its texture's memory, on one
// core as on many: it shows as a whole decode does, and the disk keeps its straight pixels, not
// the premultiplied ones its texture ends with.
TEST(PictureDiskCache, ALargePictureDrawnIntoItsTextureMatchesAWholeDecode) {
  const int w = 1200, h = 1000;  // 4.8 MB
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="1000">)"
                          R"(<rect x="40" y="30" width="1100" height="900" rx="80" fill="#2a6" fill-opacity="0.6"/>)"
                          R"(<circle cx="600" cy="500" r="420" fill="#f80" fill-opacity="0.5"/>)"
                          R"(<path d="M0 1000 L600 80 L1200 1000 Z" fill="#36c" fill-opacity="0.35"/></svg>)";
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* decoded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  ASSERT_NE(decoded, nullptr);
  SDL_Surface* whole = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  ASSERT_EQ(whole->w, w);
  ASSERT_EQ(whole->h, h);
  SoftRenderDevice reference(w, h, 1);
  DeviceTexture* expected = reference.CreateTexture(whole);
  reference.Clear({30, 60, 90, 255});
  reference.Copy(expected, {0, 0, w, h}, {0, 0, w, h}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
  reference.Finish();

  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  for (bool oneCore : {true, false}) {
    SCOPED_TRACE(oneCore ? "one core" : "all cores");
    TempFolder folder;
    auto disk = std::make_shared<PictureDiskCache>(folder.path);
    SoftRenderDevice device(w, h, 1);
    {
      // The cache's workers take the thread's cores, as the game's do under taskset.
      if (oneCore) {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
          if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
          }
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
      }
      TextureCache cache(device);
      cache.SetDiskCache(disk);
      Sprite sprite = SvgSprite("Image/large.svg", svg, w, h);
      cache.BeginFrame();
      DeviceTexture* t = cache.Get(sprite, 1.0f);
      ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->width, w);
      ASSERT_EQ(t->height, h);
      device.Clear({30, 60, 90, 255});
      device.Copy(t, {0, 0, w, h}, {0, 0, w, h}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      device.Finish();
      SDL_Surface* shown = Shown(device, w, h);
      SDL_Surface* expectedShown = Shown(reference, w, h);
      ExpectNear(shown, expectedShown);
      SDL_FreeSurface(shown);
      SDL_FreeSurface(expectedShown);
    }
    SDL_Surface* kept = disk->Load(PictureDiskCache::Hash(svg) | 1, w, h);
    ASSERT_NE(kept, nullptr);
    ExpectNear(kept, whole);
    SDL_FreeSurface(kept);
  }
  SDL_FreeSurface(whole);
}

TEST(PictureDiskCache, DropsDamagedFiles) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
      {"scrambled in the middle",
       [](const std::filesystem::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(std::filesystem::file_size(f) / 2));
         io.write("\xde\xad\xbe\xef\xde\xad\xbe\xef", 8);
       }},
      {"raw pixels of an older game",
       [](const std::filesystem::path& f) {
         std::ofstream out(f, std::ios::binary | std::ios::trunc);
         const uint32_t size = 16;
         out.write("TVP1", 4);
         out.write(reinterpret_cast<const char*>(&size), 4);
         out.write(reinterpret_cast<const char*>(&size), 4);
         out << std::string(4 * 16 * 16, '\x7f');
       }},
      {"a foreign file", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "not a picture at all, but long enough"; }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    PictureDiskCache cache(folder.path);
    const uint64_t source = PictureDiskCache::Hash("<svg/>");
    SDL_Surface* picture = Gradient(16, 16);
    cache.Store(source, 16, 16, picture);
    SDL_FreeSurface(picture);
    ASSERT_TRUE(cache.Has(source, 16, 16)) << c.name;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) c.damage(entry.path());
    EXPECT_EQ(cache.Load(source, 16, 16), nullptr) << c.name;
    EXPECT_FALSE(cache.Has(source, 16, 16)) << c.name;
  }
}

// Rows that the surface pads are kept without their padding and read back whole.
TEST(PictureDiskCache, KeepsAPictureWhoseRowsArePadded) {
  TempFolder folder;
  SDL_Surface* tight = Gradient(30, 9);
  std::vector<uint32_t> padded(40 * 9, 0xDEADBEEFu);
  for (int y = 0; y < 9; ++y) std::memcpy(&padded[y * 40], static_cast<uint8_t*>(tight->pixels) + y * tight->pitch, 30 * 4);
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormatFrom(padded.data(), 30, 9, 32, 40 * 4, SDL_PIXELFORMAT_ARGB8888);
  PictureDiskCache(folder.path).Store(3, 30, 9, wide);
  SDL_Surface* back = PictureDiskCache(folder.path).Load(3, 30, 9);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(SamePixels(back, tight));
  for (SDL_Surface* s : {tight, wide, back}) SDL_FreeSurface(s);
}

// The folder stays under its budget, the least recently used pictures going first; an unusable
// folder keeps nothing and fails nothing.
TEST(PictureDiskCache, StaysUnderItsBudgetAndToleratesAnUnusableFolder) {
  TempFolder folder;
  const uintmax_t onePicture = 12 + 4 * 32 * 32;
  PictureDiskCache cache(folder.path, onePicture * 5);
  SDL_Surface* picture = Gradient(32, 32);
  for (int i = 0; i < 8; ++i) {
    cache.Store(PictureDiskCache::Hash("p" + std::to_string(i)), 32, 32, picture);
    if (i == 0) ASSERT_TRUE(cache.Has(PictureDiskCache::Hash("p0"), 32, 32));
  }
  uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) total += entry.file_size();
  EXPECT_LE(total, onePicture * 5);
  EXPECT_TRUE(cache.Has(PictureDiskCache::Hash("p7"), 32, 32));

  // A picture that packs larger than a quarter of the budget is not kept, and leaves no part behind.
  SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  uint32_t seed = 12345;
  for (int i = 0; i < 32 * 32; ++i) static_cast<uint32_t*>(noise->pixels)[i] = seed = seed * 1664525u + 1013904223u;
  TempFolder small;
  PictureDiskCache tight(small.path, onePicture * 2);
  tight.Store(7, 32, 32, noise);
  EXPECT_FALSE(tight.Has(7, 32, 32));
  EXPECT_TRUE(std::filesystem::is_empty(small.path));
  SDL_FreeSurface(noise);

  std::ofstream(folder.path / "file") << "x";
  PictureDiskCache broken(folder.path / "file" / "pictures");
  EXPECT_FALSE(broken.enabled());
  broken.Store(1, 32, 32, picture);
  EXPECT_EQ(broken.Load(1, 32, 32), nullptr);
  SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace Tavoro
