// The compositor alone on the frames that cost most in play: a reward popup over a dimmed
// 1080 x 1920 screen, its rays turning and its panel scaled, while it opens (everything changes)
// and once open (the rays turn over a still backdrop, the panel stays). One painting thread, as on
// a one-core machine; and the screen transition's cover fading over it. The goal is under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <vector>

#include "engine/platform/SoftRenderDevice.h"

namespace {

using namespace Tavoro;

SDL_Surface* Picture(int w, int h, bool rays) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x - w / 2.0f, dy = y - h / 2.0f;
      uint32_t a = 255;
      if (rays) {
        const float r = std::sqrt(dx * dx + dy * dy) / (w / 2.0f);
        const bool onRay = static_cast<int>((std::atan2(dy, dx) + 3.1416f) * 16 / 6.2832f) % 2 == 0;
        a = onRay && r < 1 ? static_cast<uint32_t>(230 * (1 - r)) : 0;
      }
      px[y * s->pitch / 4 + x] = (a << 24) | (0xF0u << 16) | ((0x80u + y % 64) << 8) | (0x40u + x % 32);
    }
  return s;
}

// `cover`: the screen transition's sky-blue cover over it all at that alpha (0: none), with its logo.
void Frame(SoftRenderDevice& d, DeviceTexture* back, DeviceTexture* dim, DeviceTexture* rays, DeviceTexture* panel, int frame, bool opening,
           int cover = 0) {
  const float grow = opening ? 0.6f + 0.4f * static_cast<float>(frame % 20) / 20 : 1.0f;
  d.Clear({20, 23, 36, 255});
  d.Copy(back, {0, 0, 540, 960}, {0, 0, 1080, 1920}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
  d.Copy(dim, {0, 0, 16, 16}, {0, 0, 1080, 1920}, SDL_FLIP_NONE, {26, 42, 74, 204}, true);
  const float angle = frame * 0.02f, r = 780 * grow, cx = 540, cy = 700;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float a = angle + i * 1.5707963f;
    v[i] = {{cx + r * std::cos(a), cy + r * std::sin(a)}, {255, 255, 255, 153}, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  d.Geometry(rays, v, 4, idx, 6);
  const float pw = 850 * grow, ph = 960 * grow;
  d.Copy(panel, {60, 60, 480, 480}, {540 - pw / 2, 1120 - ph / 2, pw, ph}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
  if (cover > 0) {
    d.Copy(dim, {0, 0, 16, 16}, {0, 0, 1080, 1920}, SDL_FLIP_NONE, {110, 198, 255, static_cast<Uint8>(cover)}, true);
    d.Copy(panel, {60, 60, 480, 480}, {220, 760, 640, 260}, SDL_FLIP_NONE, {255, 255, 255, static_cast<Uint8>(cover)}, true);
  }
  d.Finish();
}

void Popup(benchmark::State& state, bool opening, bool fading = false) {
  SoftRenderDevice d(1080, 1920, 1);
  SDL_Surface *b = Picture(540, 960, false), *w = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(w, nullptr, 0xFFFFFFFFu);
  SDL_Surface *r = Picture(1100, 1100, true), *p = Picture(600, 600, false);
  DeviceTexture *back = d.CreateTexture(b), *dim = d.CreateTexture(w), *rays = d.CreateTexture(r), *panel = d.CreateTexture(p);
  int frame = 0;
  for (int i = 0; i < 3; ++i) Frame(d, back, dim, rays, panel, frame++, opening);
  // A fade's alphas over its 21 frames, from covered to clear.
  auto cover = [&] { return fading ? 255 - 255 * (frame % 21 + 1) / 22 : 0; };
  for (auto _ : state) {
    Frame(d, back, dim, rays, panel, frame, opening, cover());
    ++frame;
  }
  for (SDL_Surface* s : {b, w, r, p}) SDL_FreeSurface(s);
}

void BM_PopupOpening(benchmark::State& state) { Popup(state, true); }
void BM_PopupOpen(benchmark::State& state) { Popup(state, false); }
// The transition's cover fading away over the popup as it opens and once open: the frames over
// 8 ms were mostly these.
void BM_CoverFadingOverPopupOpening(benchmark::State& state) { Popup(state, true, true); }
void BM_CoverFadingOverPopupOpen(benchmark::State& state) { Popup(state, false, true); }
BENCHMARK(BM_PopupOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFadingOverPopupOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverFadingOverPopupOpen)->Unit(benchmark::kMillisecond);

// The win popup's rays alone as the game draws them: its rays picture, rasterised at 1200 pixels,
// turning over a still screen at 1100 pixels, faded to 60 %, cut into 4 x 4 quads as large turned
// pictures are.
void BM_RaysTurning(benchmark::State& state) {
  SoftRenderDevice d(1080, 1920, 1);
  SDL_RWops* svg = SDL_RWFromFile(TAVORO_ASSETS_DIR "/Image/ui/rays.svg", "rb");
  SDL_Surface* r = svg ? IMG_LoadSizedSVG_RW(svg, 1200, 1200) : nullptr;
  if (svg) SDL_RWclose(svg);
  if (!r) {
    state.SkipWithError("the rays picture could not be read");
    return;
  }
  SDL_Surface* b = Picture(540, 960, false);
  DeviceTexture *back = d.CreateTexture(b), *rays = d.CreateTexture(r);
  int frame = 0;
  auto draw = [&] {
    d.Clear({20, 23, 36, 255});
    d.Copy(back, {0, 0, 540, 960}, {0, 0, 1080, 1920}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
    const float angle = frame++ * 0.0065f, cx = 540, cy = 500, half = 550;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (int qy = 0; qy < 4; ++qy)
      for (int qx = 0; qx < 4; ++qx) {
        const int first = static_cast<int>(v.size());
        for (int i = 0; i < 4; ++i) {
          const float fx = (qx + (i == 1 || i == 2 ? 1 : 0)) / 4.0f, fy = (qy + (i >= 2 ? 1 : 0)) / 4.0f;
          const float lx = (fx * 2 - 1) * half, ly = (fy * 2 - 1) * half;
          v.push_back({{cx + lx * std::cos(angle) - ly * std::sin(angle), cy + lx * std::sin(angle) + ly * std::cos(angle)},
                       {255, 255, 255, 153},
                       {fx, fy}});
        }
        idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
      }
    d.Geometry(rays, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    d.Finish();
  };
  for (int i = 0; i < 3; ++i) draw();
  for (auto _ : state) draw();
  for (SDL_Surface* s : {b, r}) SDL_FreeSurface(s);
}
BENCHMARK(BM_RaysTurning)->Unit(benchmark::kMillisecond);

}  // namespace
