#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/platform/Renderer.h"
#include "engine/platform/SdlRenderDevice.h"
#include "engine/platform/SoftRenderDevice.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// A straight-alpha ARGB picture as an SDL surface.
struct Picture {
  SDL_Surface* s;
  Picture(int w, int h, uint32_t fill) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) { SDL_FillRect(s, nullptr, fill); }
  ~Picture() { SDL_FreeSurface(s); }
  void Set(int x, int y, uint32_t v) { static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = v; }
};

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 255; }

SDL_Vertex V(float x, float y, SDL_Color c, float u = 0, float v = 0) { return {{x, y}, c, {u, v}}; }

// Draws all of `t` as a quad of half-size (hw, hh) about (cx, cy), turned by `angle`.
void TurnedQuad(SoftRenderDevice& d, DeviceTexture* t, float cx, float cy, float hw, float hh, float angle) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float px = (i == 1 || i == 2) ? hw : -hw, py = i >= 2 ? hh : -hh;
    v[i] = V(cx + px * std::cos(angle) - py * std::sin(angle), cy + px * std::sin(angle) + py * std::cos(angle), {255, 255, 255, 255},
             i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  d.Geometry(t, v, 4, idx, 6);
}

// `pic` drawn alone by TurnedQuad over `back` on a 200 x 200 screen: its pixels.
std::vector<uint32_t> PaintTurned(SDL_Surface* pic, SDL_Color back, float cx, float cy, float hw, float hh, float angle) {
  SoftRenderDevice d(200, 200, 1);
  DeviceTexture* t = d.CreateTexture(pic);
  d.Clear(back);
  TurnedQuad(d, t, cx, cy, hw, hh, angle);
  d.Finish();
  std::vector<uint32_t> out(200 * 200);
  d.ReadPixels(out.data(), 200 * 4);
  return out;
}

TEST(Compositor, FillsBlendAndHonourTheClip) {
  SoftRenderDevice d(16, 16, 1);
  d.Clear({0, 0, 0, 255});
  d.FillRect({0, 0, 8, 16}, {255, 0, 0, 255});
  d.FillRect({0, 0, 16, 8}, {0, 0, 255, 128});
  const SDL_Rect clip{12, 12, 4, 4};
  d.SetClip(&clip);
  d.FillRect({0, 0, 16, 16}, {0, 255, 0, 255});
  d.Finish();
  EXPECT_EQ(d.PixelAt(2, 12), 0xFFFF0000u);
  EXPECT_EQ(d.PixelAt(12, 2), 0xFF000080u) << "half blue over black";
  EXPECT_EQ(d.PixelAt(2, 2), 0xFF7F0080u) << "half blue over red";
  EXPECT_EQ(d.PixelAt(13, 13), 0xFF00FF00u);
  EXPECT_EQ(d.PixelAt(11, 13), 0xFF000000u) << "outside the clip";
}

TEST(Compositor, CopiesMapTexelsExactlyFlippedOrTintedAndScaledCopiesStayInsideTheirSource) {
  Picture pic(4, 2, 0xFFFFFFFF);
  for (int x = 0; x < 4; ++x) pic.Set(x, 0, 0xFF000000u | (x * 60u << 16));
  pic.Set(2, 1, 0xFF00FF00u);
  pic.Set(3, 1, 0xFF00FF00u);  // the right half of row 1 is green, the left white
  SoftRenderDevice d(16, 16, 1);
  DeviceTexture* t = d.CreateTexture(pic.s);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->opaque);
  d.Clear({0, 0, 0, 255});
  d.Copy(t, {0, 0, 4, 1}, {1, 1, 4, 1}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
  d.Copy(t, {0, 0, 4, 1}, {1, 3, 4, 1}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}, true);
  d.Copy(t, {0, 0, 4, 1}, {1, 5, 4, 1}, SDL_FLIP_NONE, {255, 255, 255, 128}, true);
  // The white left half of row 1 blown up 4x: bilinear sampling must not reach the green texels.
  d.Copy(t, {0, 1, 2, 1}, {0, 8, 8, 4}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
  d.Finish();
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Channel(d.PixelAt(1 + x, 1), 16), x * 60u) << x;
    EXPECT_EQ(Channel(d.PixelAt(4 - x, 3), 16), x * 60u) << "flipped " << x;
    EXPECT_NEAR(static_cast<int>(Channel(d.PixelAt(1 + x, 5), 16)), static_cast<int>(x * 30), 1) << "half alpha " << x;
  }
  for (int y = 8; y < 12; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(d.PixelAt(x, y), 0xFFFFFFFFu) << x << "," << y;
  EXPECT_EQ(d.PixelAt(8, 8), 0xFF000000u);
}

TEST(Compositor, AOneColourPartOfAPictureIsDrawnAsItsSamplesWouldBe) {
  // A nine-slice panel: a border of another colour round a half-clear middle of one colour, or
  // of one colour a row (a gradient running down). With one texel of the middle spotted, the
  // middle is sampled texel by texel; without, it is drawn as one colour, or a colour a row:
  // away from the spot both must give the same pixels, stretched, tinted, flipped or not.
  for (const bool rowsVary : {false, true}) {
    auto paint = [rowsVary](bool spotted, SoftRenderDevice& d) {
      Picture pic(96, 96, 0x80F0E0D0u);
      if (rowsVary)
        for (int y = 16; y < 80; ++y)
          for (int x = 16; x < 80; ++x) pic.Set(x, y, 0x80F0E000u | static_cast<uint32_t>(60 + 2 * y));
      for (int i = 0; i < 96; ++i)
        for (int j = 0; j < 16; ++j)
          for (auto [x, y] : {std::pair{i, j}, std::pair{j, i}, std::pair{i, 95 - j}, std::pair{95 - j, i}}) pic.Set(x, y, 0xFF2040A0u);
      if (spotted) pic.Set(79, 79, 0xFF000000u);
      DeviceTexture* t = d.CreateTexture(pic.s);
      d.Clear({30, 90, 60, 255});
      d.FillRect({0, 60, 300, 60}, {250, 20, 20, 255});
      d.Copy(t, {16, 16, 64, 64}, {3.3f, 5.6f, 150.5f, 97.25f}, SDL_FLIP_NONE, {200, 255, 120, 230}, true);
      d.Copy(t, {16, 16, 64, 64}, {200, 10, 64, 64}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Copy(t, {16, 16, 64, 64}, {170, 80, 120.7f, 30}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}, false);
      d.Finish();
    };
    SoftRenderDevice one(300, 120, 1), sampled(300, 120, 1);
    paint(false, one);
    paint(true, sampled);
    // Where the spot lands: the stretched copy's far corner, the exact copy's last pixel, the
    // flipped copy's left end.
    auto nearSpot = [](int x, int y) { return (x >= 144 && y >= 92 && y < 104) || (x == 263 && y == 73) || (x < 176 && y >= 80 && x >= 170); };
    int compared = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 300; ++x) {
        if (nearSpot(x, y)) continue;
        ASSERT_EQ(one.PixelAt(x, y), sampled.PixelAt(x, y)) << x << "," << y << (rowsVary ? " (rows of one colour)" : "");
        ++compared;
      }
    EXPECT_GT(compared, 30000);
    EXPECT_NE(one.PixelAt(263, 73), sampled.PixelAt(263, 73)) << "the spotted middle was sampled";
    if (rowsVary) EXPECT_NE(one.PixelAt(60, 20), one.PixelAt(60, 80)) << "the middle's rows differ";
  }
}

TEST(Compositor, TrianglesSharingAnEdgePaintItOnce) {
  const SDL_Color half{255, 255, 255, 128};
  auto lit = [](SoftRenderDevice& d, int side) {
    int n = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const uint32_t p = d.PixelAt(x, y);
        if (p == 0xFF000000u) continue;
        ++n;
        EXPECT_EQ(p, 0xFF808080u) << x << "," << y << ": painted twice or left out";
      }
    return n;
  };
  {
    SoftRenderDevice d(32, 32, 1);
    d.Clear({0, 0, 0, 255});
    // A rotated square as two triangles: a double-painted diagonal would show brighter.
    const SDL_Vertex v[4] = {V(16, 2, half), V(30, 16, half), V(16, 30, half), V(2, 16, half)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    d.Geometry(nullptr, v, 4, idx, 6);
    d.Finish();
    EXPECT_NEAR(lit(d, 32), 14 * 14 * 2, 30) << "about the square's area";
    // Out-of-range indices and degenerate triangles are skipped.
    const int bad[6] = {0, 1, 7, 0, 0, 1};
    d.Geometry(nullptr, v, 4, bad, 6);
    d.Finish();
  }
  {
    // A glow's rings about a whole-pixel centre, as RadialGlow lays them out: the spokes at 45
    // degrees run through pixel centres, and the two triangles along a spoke work its edge out
    // from opposite ends.
    constexpr int kSide = 900, kSpokes = 48;
    constexpr float kMid = 450, kInner = 258, kOuter = 430;
    SoftRenderDevice d(kSide, kSide, 1);
    d.Clear({0, 0, 0, 255});
    std::vector<SDL_Vertex> v{V(kMid, kMid, half)};
    for (int s = 0; s < kSpokes; ++s) {
      const float a = 2 * 3.14159265f * static_cast<float>(s) / kSpokes;
      for (float r : {kInner, kOuter}) v.push_back(V(kMid + r * std::sin(a), kMid - r * std::cos(a), half));
    }
    std::vector<int> idx;
    for (int s = 0; s < kSpokes; ++s) {
      const int ring = 1 + 2 * s, next = 1 + 2 * ((s + 1) % kSpokes);
      idx.insert(idx.end(), {0, ring, next, ring, ring + 1, next + 1, ring, next + 1, next});
    }
    d.Geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    d.Finish();
    EXPECT_NEAR(lit(d, kSide), 3.14159 * kOuter * kOuter, 2000) << "about the disc's area";
  }
}

// Triangles of colour alone (a glow fading out, a ray's soft side) blend their vertex colours
// across them, with and without the wide vector loops, at every length of row.
TEST(Compositor, TrianglesOfColourAloneBlendTheirVertexColours) {
  // Across the rows and down them (a sky, whose rows are each of one colour).
  for (const bool down : {false, true}) {
    SCOPED_TRACE(down ? "down" : "across");
    auto paint = [down](bool wide) {
      SoftRenderDevice::UseWideVectors(wide);
      SoftRenderDevice d(64, 48, 1);
      d.Clear({0, 0, 0, 255});
      // From opaque red to clear blue; the diagonal gives both triangles rows of every length.
      const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 0};
      const SDL_Vertex v[4] = {V(0, 0, red), V(64, 0, down ? red : blue), V(64, 48, blue), V(0, 48, down ? blue : red)};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      d.Geometry(nullptr, v, 4, idx, 6);
      d.Finish();
      std::vector<uint32_t> px(64 * 48);
      d.ReadPixels(px.data(), 64 * 4);
      return px;
    };
    const auto narrow = paint(false);
    for (int at : {0, 13, 32, 47}) {
      const float t = (at + 0.5f) / (down ? 48 : 64);
      const uint32_t p = down ? narrow[at * 64 + 40] : narrow[24 * 64 + at];
      // Red fades as the colour thins out; the blue it turns to is ever clearer.
      EXPECT_NEAR(static_cast<int>(Channel(p, 16)), 255 * (1 - t) * (1 - t), 2) << at;
      EXPECT_NEAR(static_cast<int>(Channel(p, 0)), 255 * t * (1 - t), 2) << at;
      EXPECT_EQ(Channel(p, 24), 255u);
      if (down)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(narrow[at * 64 + x], p) << "row " << at << " is of one colour, at " << x;
    }
    if (SoftRenderDevice::UseWideVectors(true)) EXPECT_EQ(paint(true), narrow);
    SoftRenderDevice::UseWideVectors(true);
  }
}

// The same drawing, however many threads paint it; and a texture dropped before the frame is
// painted still draws.
// A picture becomes premultiplied texels in vector loops, with the end of each row done pixel by
// pixel: rows of one value, every alpha and a spread of colours, come out alike all along.
TEST(Compositor, PicturesBecomeTheSameTexelsWhicheverLoopMakesThem) {
  constexpr int W = 11, H = 256;  // eight and four at a time, then three one by one
  Picture p(W, H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p.Set(x, y, (uint32_t(y) << 24) | (uint32_t(y * 37 + 11) % 256 << 16) | (uint32_t(255 - y) << 8) | uint32_t(y * 91 % 256));
  for (const bool wide : {false, true}) {
    SoftRenderDevice::UseWideVectors(wide);
    SoftRenderDevice d(W, H, 1);
    d.Clear({40, 90, 160, 255});
    DeviceTexture* t = d.CreateTexture(p.s);
    d.Copy(t, {0, 0, W, H}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
    d.Finish();
    for (int y = 0; y < H; ++y)
      for (int x = 1; x < W; ++x) ASSERT_EQ(d.PixelAt(x, y), d.PixelAt(0, y)) << (wide ? "wide" : "narrow") << " row " << y << " at " << x;
    EXPECT_EQ(d.PixelAt(5, 0), 0xFF285AA0u) << "a clear texel leaves the background";
  }
  SoftRenderDevice::UseWideVectors(true);
}

// A screen-sized picture takes over the memory of one of its size just gone (the next level's
// place): it shows its own texels, whatever the last one left there; one of a single colour, which
// keeps one texel and gives the rest back, too.
TEST(Compositor, APictureInTheMemoryOfOneJustGoneShowsItsOwnTexels) {
  constexpr int W = 1100, H = 1000;  // 4.4 MB
  Picture first(W, H, 0xFF102030u), second(W, H, 0), plain(W, H, 0xFF607080u);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) second.Set(x, y, 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | uint32_t((x + y) % 256));
  SoftRenderDevice d(W, H, 1);
  for (Picture* next : {&second, &plain, &second}) {
    d.DestroyTexture(d.CreateTexture(first.s));
    DeviceTexture* t = d.CreateTexture(next->s);
    d.Copy(t, {0, 0, W, H}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
    d.Finish();
    for (int y = 0; y < H; y += 7)
      for (int x = 0; x < W; x += 5)
        ASSERT_EQ(d.PixelAt(x, y), static_cast<uint32_t*>(next->s->pixels)[y * next->s->pitch / 4 + x]) << x << "," << y;
    d.DestroyTexture(t);
  }
}

TEST(Compositor, ThreadCountDoesNotChangeThePicture) {
  auto paint = [](int threads) {
    SoftRenderDevice d(200, 300, threads);
    Picture pic(16, 16, 0x80FF8000u);
    pic.Set(3, 3, 0x00000000u);
    DeviceTexture* t = d.CreateTexture(pic.s);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20, 220), size(1, 120);
    d.Clear({10, 20, 30, 255});
    for (int i = 0; i < 200; ++i) {
      const SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng())};
      const SDL_FRect r{pos(rng), pos(rng) * 1.4f, size(rng), size(rng)};
      if (i % 3 == 0) d.FillRect(r, c);
      else if (i % 3 == 1) d.Copy(t, {0, 0, 16, 16}, r, i % 2 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, c, true);
      else {
        const SDL_Vertex v[3] = {V(r.x, r.y, c, 0, 0), V(r.x + r.w, r.y + 10, c, 1, 0), V(r.x + 5, r.y + r.h, c, 0, 1)};
        const int idx[3] = {0, 1, 2};
        d.Geometry(t, v, 3, idx, 3);
      }
    }
    d.DestroyTexture(t);
    d.Finish();
    std::vector<uint32_t> out(200 * 300);
    d.ReadPixels(out.data(), 200 * 4);
    return out;
  };
  const auto one = paint(1);
  EXPECT_EQ(one, paint(3));
  EXPECT_EQ(one, paint(8));
}

// Repainting only what changed gives, frame after frame, the picture a whole repaint gives: moving,
// appearing and vanishing drawings, a picture replaced by another (perhaps at the same address).
TEST(Compositor, RepaintingOnlyTheDamageMatchesAWholeRepaint) {
  SoftRenderDevice damage(120, 200, 2), whole(120, 200, 2);
  whole.SetDamageTracking(false);
  Picture backdrop(120, 200, 0xFF336699u), red(8, 8, 0xC0FF0000u), green(8, 8, 0xC000FF00u);
  DeviceTexture* back[2] = {damage.CreateTexture(backdrop.s), whole.CreateTexture(backdrop.s)};
  DeviceTexture* sprite[2] = {damage.CreateTexture(red.s), whole.CreateTexture(red.s)};
  std::mt19937 rng(3);
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 20)
      for (int k = 0; k < 2; ++k) {
        SoftRenderDevice& d = k ? whole : damage;
        d.DestroyTexture(sprite[k]);
        sprite[k] = d.CreateTexture(green.s);
      }
    float x = static_cast<float>(rng() % 100), y = static_cast<float>(rng() % 180);
    if (frame >= 17 && frame < 24) x = 40, y = 60;  // still while its picture is swapped
    const bool extra = rng() % 3 == 0;
    for (int k = 0; k < 2; ++k) {
      SoftRenderDevice& d = k ? whole : damage;
      d.Clear({0, 0, 0, 255});
      d.Copy(back[k], {0, 0, 120, 200}, {0, 0, 120, 200}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
      d.FillRect({10, 10, 30, 30}, {255, 255, 0, 200});
      d.Copy(sprite[k], {0, 0, 8, 8}, {x, y, 20, 16}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      if (extra) d.FillRect({x / 2, 150, 40, 40}, {0, 0, 0, 90});
      const SDL_Vertex v[3] = {V(60, 20 + frame, {255, 255, 255, 160}), V(110, 40, {255, 0, 0, 255}), V(70, 90, {0, 0, 255, 255})};
      const int idx[3] = {0, 1, 2};
      d.Geometry(nullptr, v, 3, idx, 3);
      d.Finish();
    }
    std::vector<uint32_t> a(120 * 200), b(120 * 200);
    damage.ReadPixels(a.data(), 120 * 4);
    whole.ReadPixels(b.data(), 120 * 4);
    ASSERT_EQ(a, b) << "frame " << frame;
    if (frame > 0) EXPECT_LT(damage.paintedPixels(), 120 * 200) << "frame " << frame;
  }
}

// A still drawing listed between changing ones (the floor between a story's actors and the
// tiles' glints) is repainted only where they touch it, whether the drawings keep their number,
// swap places in the order or one comes and goes; the frames match whole repaints throughout.
TEST(Compositor, StillDrawingsBetweenChangingOnesAreRepaintedOnlyWhereTheyTouch) {
  constexpr int W = 200, H = 120;
  SoftRenderDevice damage(W, H, 2), whole(W, H, 2);
  whole.SetDamageTracking(false);
  for (int frame = 0; frame < 24; ++frame) {
    const float a = static_cast<float>(frame % 7), b = static_cast<float>((frame * 3) % 11);
    const bool swapped = frame >= 10 && frame < 13, spark = frame >= 16 && frame < 19;
    for (int k = 0; k < 2; ++k) {
      SoftRenderDevice& d = k ? whole : damage;
      d.Clear({30, 40, 50, 255});
      auto actor = [&] { d.FillRect({10 + a, 20, 20, 60}, {240, 120, 40, 200}); };
      auto floor = [&] { d.FillRect({0, 50, W, 30}, {90, 70, 50, 230}); };
      if (swapped) {
        floor();
        actor();
      } else {
        actor();
        floor();
      }
      if (spark) d.FillRect({100, 30 + b, 6, 6}, {255, 255, 200, 255});
      d.FillRect({160 + b, 40, 12, 50}, {255, 255, 255, 120});  // a glint
      d.Finish();
    }
    std::vector<uint32_t> pa(W * H), pb(W * H);
    damage.ReadPixels(pa.data(), W * 4);
    whole.ReadPixels(pb.data(), W * 4);
    ASSERT_EQ(pa, pb) << "frame " << frame;
    // Both moving drawings' old and new places, never the floor's whole width.
    if (frame > 0 && !swapped && frame != 13) EXPECT_LT(damage.paintedPixels(), 60 * H) << "frame " << frame;
  }
}

// Under a cover that stays put, what changes beneath it paints nothing; the frames match whole
// repaints all the same, also once the cover fades and goes.
TEST(Compositor, ChangesUnderAStillOpaqueCoverPaintNothing) {
  SoftRenderDevice damage(96, 160, 2), whole(96, 160, 2);
  whole.SetDamageTracking(false);
  Picture tile(16, 16, 0xFF20C040u);
  DeviceTexture* t[2] = {damage.CreateTexture(tile.s), whole.CreateTexture(tile.s)};
  for (int frame = 0; frame < 16; ++frame) {
    // Frames 3 to 9 covered, the cover fading out over 10 and 11.
    const int coverAlpha = frame < 3 ? 0 : frame < 10 ? 255 : frame < 12 ? 255 - 100 * (frame - 9) : 0;
    for (int k = 0; k < 2; ++k) {
      SoftRenderDevice& d = k ? whole : damage;
      d.Clear({40, 40, 80, 255});
      d.Copy(t[k], {0, 0, 16, 16}, {5.0f + 4 * frame, 20.0f + 7 * frame, 24, 24}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      if (frame % 2) d.FillRect({0, 100, 96, 30}, {250, 250, 0, 120});
      if (coverAlpha > 0) d.FillRect({0, 0, 96, 160}, {110, 200, 255, static_cast<Uint8>(coverAlpha)});
      d.FillRect({30, 70, 36, 20}, {255, 255, 255, 200});  // the cover's logo, over it
      d.Finish();
    }
    std::vector<uint32_t> a(96 * 160), b(96 * 160);
    damage.ReadPixels(a.data(), 96 * 4);
    whole.ReadPixels(b.data(), 96 * 4);
    ASSERT_EQ(a, b) << "frame " << frame;
    if (frame >= 4 && frame < 10) EXPECT_EQ(damage.paintedPixels(), 0) << "frame " << frame;
    if (frame >= 10) EXPECT_GT(damage.paintedPixels(), 0) << "frame " << frame;
  }
}

// An animation over a still backdrop repaints from a kept copy of what the backdrop painted, and a
// still scaled picture over it from a kept scaled copy; the frames still match whole repaints while
// the animation turns, pauses, and the backdrop changes under it (a dimmer fading in, a picture
// swapped), and a one-colour picture drawn as a fill.
TEST(Compositor, AnimationOverAKeptBackdropMatchesAWholeRepaint) {
  constexpr int W = 480, H = 240;
  SoftRenderDevice damage(W, H, 3), whole(W, H, 1);
  whole.SetDamageTracking(false);
  Picture gradient(64, 64, 0), rays(96, 96, 0), plain(32, 32, 0xFF204060u);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) gradient.Set(x, y, 0xFF000000u | (x * 4u) << 16 | (y * 4u) << 8 | 0x40u);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) rays.Set(x, y, ((x / 8 + y / 8) % 2) ? 0u : (0x60u + x) << 24 | 0xFFE27Au);
  DeviceTexture* back[2] = {damage.CreateTexture(gradient.s), whole.CreateTexture(gradient.s)};
  DeviceTexture* spin[2] = {damage.CreateTexture(rays.s), whole.CreateTexture(rays.s)};
  DeviceTexture* dim[2] = {damage.CreateTexture(plain.s), whole.CreateTexture(plain.s)};
  float angle = 0;
  for (int frame = 0; frame < 36; ++frame) {
    if (frame < 20 || frame > 23) angle += 0.07f;  // pauses a few frames
    if (frame == 28)
      for (int k = 0; k < 2; ++k) {
        SoftRenderDevice& d = k ? whole : damage;
        d.DestroyTexture(back[k]);
        back[k] = d.CreateTexture(rays.s);
      }
    const Uint8 dimAlpha = static_cast<Uint8>(frame < 12 ? 120 : std::min(200, 120 + (frame - 12) * 10));
    for (int k = 0; k < 2; ++k) {
      SoftRenderDevice& d = k ? whole : damage;
      d.Clear({0, 0, 0, 255});
      d.Copy(back[k], {0, 0, 64, 64}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Copy(dim[k], {0, 0, 32, 32}, {-3.5f, 0, W + 7.0f, H}, SDL_FLIP_NONE, {26, 42, 74, dimAlpha}, true);
      SDL_Vertex v[4];
      const float cx = W / 2.0f, cy = H / 2.0f, r = 260;
      for (int i = 0; i < 4; ++i) {
        const float a = angle + i * 1.5707963f;
        v[i] = V(cx + r * std::cos(a), cy + r * std::sin(a), {255, 255, 255, 153}, i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
      }
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      d.Geometry(spin[k], v, 4, idx, 6);
      // A still panel over the turning rays, scaled and tinted, that moves once.
      const float panelX = frame < 30 ? 141.3f : 150.0f;
      d.Copy(back[k], {4, 4, 50, 50}, {panelX, 30.5f, 203, 181}, SDL_FLIP_NONE, {255, 230, 200, 230}, true);
      if (frame >= 20) d.Copy(spin[k], {0, 0, 96, 96}, {static_cast<float>(frame * 9), 70, 60, 60}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Finish();
    }
    std::vector<uint32_t> a(W * H), b(W * H);
    damage.ReadPixels(a.data(), W * 4);
    whole.ReadPixels(b.data(), W * 4);
    ASSERT_EQ(a, b) << "frame " << frame;
  }
}

// Cartoon-like art: flat colour patches with soft edges inside clear margins, and a gradient;
// round, or filling the rectangle inside the margins.
Picture* Art(int w, int h, int margin, bool round = true) {
  auto* pic = new Picture(w, h, 0);
  for (int y = margin; y < h - margin; ++y)
    for (int x = margin; x < w - margin; ++x) {
      const int dx = x - w / 2, dy = y - h / 2, r2 = round ? (w / 2 - margin) * (h / 2 - margin) : w * w + h * h;
      if (dx * dx + dy * dy > r2) continue;
      const uint32_t a = dx * dx + dy * dy > r2 * 8 / 10 ? 0x90u : 0xFFu;
      const uint32_t colour = (x / 9 + y / 13) % 3 == 0 ? 0xE2A04Cu : (y > h / 2 ? 0x3050C0u : (x * 3u) << 16 | (y * 2u) << 8 | 0x20u);
      pic->Set(x, y, a << 24 | colour);
    }
  return pic;
}

// A see-through fill over the whole screen whose alpha changes (a dimmer fading in under a popup
// springing open, then a transition's cover dropping in and fading away over it): every frame
// matches a whole repaint while a picture moves under the fade, while nothing under it moves, when
// all under it is swapped at once, and as the cover drops in across bands it only partly covers.
TEST(Compositor, FadesOverAMovingScreenMatchAWholeRepaint) {
  constexpr int W = 120, H = 200;
  SoftRenderDevice damage(W, H, 2), whole(W, H, 1);
  whole.SetDamageTracking(false);
  std::unique_ptr<Picture> back(Art(40, 40, 0)), other(Art(30, 50, 3, false)), panel(Art(48, 60, 4));
  Picture plain(8, 8, 0xFFFFFFFFu);
  DeviceTexture* t[2][4];
  for (int k = 0; k < 2; ++k) {
    SoftRenderDevice& d = k ? whole : damage;
    t[k][0] = d.CreateTexture(back->s);
    t[k][1] = d.CreateTexture(other->s);
    t[k][2] = d.CreateTexture(panel->s);
    t[k][3] = d.CreateTexture(plain.s);
  }
  for (int frame = 0; frame < 40; ++frame) {
    const bool swapped = frame >= 30;                        // a new screen under the cover
    const bool still = frame >= 24 && frame < 28;            // nothing under the cover moves
    const int dim = frame < 4 ? 0 : std::min(170, 30 * (frame - 3));
    const float grow = frame < 4 ? 0 : std::min(1.0f, 0.3f + 0.1f * (frame - 4));
    const float drop = frame < 12 ? H : std::max(0.0f, H - 45.0f * (frame - 11));  // the cover's top
    const int cover = frame < 12 ? 0 : frame < 22 ? 220 : std::max(0, 255 - 23 * (frame - 21));
    for (int k = 0; k < 2; ++k) {
      SoftRenderDevice& d = k ? whole : damage;
      d.Clear({10, 20, 40, 255});
      d.Copy(t[k][swapped ? 1 : 0], {0, 0, swapped ? 30 : 40, swapped ? 50 : 40}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
      const float x = still ? 60.0f : 5.0f + 3.3f * (frame % 24);
      d.Copy(t[k][2], {0, 0, 48, 60}, {x, 140, 30, 36}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      if (dim > 0) d.Copy(t[k][3], {0, 0, 8, 8}, {-2.5f, 0, W + 5.0f, H}, SDL_FLIP_NONE, {26, 42, 74, static_cast<Uint8>(dim)}, true);
      if (grow > 0) d.Copy(t[k][2], {0, 0, 48, 60}, {60 - 50 * grow, 90 - 70 * grow, 100 * grow, 140 * grow}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      if (cover > 0) {
        d.FillRect({0, drop, W, H}, {110, 198, 255, static_cast<Uint8>(cover)});
        d.Copy(t[k][2], {0, 0, 48, 60}, {40, drop + 60, 40, 30}, SDL_FLIP_NONE, {255, 255, 255, static_cast<Uint8>(cover)}, true);
      }
      d.Finish();
    }
    std::vector<uint32_t> a(W * H), b(W * H);
    damage.ReadPixels(a.data(), W * 4);
    whole.ReadPixels(b.data(), W * 4);
    ASSERT_EQ(a, b) << "frame " << frame;
  }
}

// Turned, scaled and tinted limbs over a scaled backdrop and under a dimmer and tinted labels,
// frame after frame while they move: the same pixels with and without the wide vector loops, and
// whether each frame is repainted whole or only where it changed.
TEST(Compositor, WideVectorsAndDamageRepaintsGiveTheSamePixels) {
  constexpr int W = 320, H = 400;
  std::unique_ptr<Picture> limb(Art(61, 90, 7)), body(Art(120, 140, 0)), back(Art(64, 64, 0));
  Picture label(30, 12, 0xFFFFFFFFu);
  for (int x = 0; x < 30; x += 3) label.Set(x, 5, 0x80FFFFFFu);
  auto paint = [&](bool wide, bool damage) {
    SoftRenderDevice::UseWideVectors(wide);
    SoftRenderDevice d(W, H, 2);
    d.SetDamageTracking(damage);
    DeviceTexture* t[4] = {d.CreateTexture(limb->s), d.CreateTexture(body->s), d.CreateTexture(back->s), d.CreateTexture(label.s)};
    std::vector<std::vector<uint32_t>> frames;
    for (int frame = 0; frame < 12; ++frame) {
      d.Clear({0, 0, 0, 255});
      d.Copy(t[2], {0, 0, 64, 64}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
      for (int k = 0; k < 9; ++k) {
        // Limbs turn at their own pace; one stays still, one sits half outside the screen.
        const float a = k == 4 ? 0.3f : 0.11f * frame * (k % 3 + 1) + k, s = 0.6f + 0.25f * (k % 4);
        const float cx = k == 8 ? -10.0f : 40.0f + 33.0f * k, cy = 90.0f + 25.0f * (k % 5) + (k == 4 ? 0 : frame * 3);
        const int which = k % 3 == 2 ? 1 : 0;
        const float hw = (which ? 60 : 30) * s, hh = (which ? 70 : 45) * s;
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
          const float px = (i == 1 || i == 2) ? hw : -hw, py = i >= 2 ? hh : -hh;
          const SDL_Color c = k == 5 ? SDL_Color{255, 200, 180, 210} : SDL_Color{255, 255, 255, 255};
          v[i] = V(cx + px * std::cos(a) - py * std::sin(a), cy + px * std::sin(a) + py * std::cos(a), c, i == 1 || i == 2 ? 1.0f : 0.0f,
                   i >= 2 ? 1.0f : 0.0f);
        }
        if (k == 7) v[2].color = {120, 255, 90, 255};  // colours across the triangle
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        d.Geometry(t[which], v, 4, idx, 6);
      }
      {
        // A limb at rest at its own size, off the pixel grid: its texels are read side by side.
        const float x0 = 150.3f + 0.37f * frame, y0 = 20.6f;
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex v[4] = {V(x0, y0, white, 0, 0), V(x0 + 61, y0, white, 1, 0), V(x0 + 61, y0 + 90, white, 1, 1), V(x0, y0 + 90, white, 0, 1)};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        d.Geometry(t[0], v, 4, idx, 6);
      }
      d.FillRect({0, 0, W, H}, {0, 0, 0, 102});
      for (int k = 0; k < 4; ++k)
        d.Copy(t[3], {0, 0, 30, 12}, {20.0f + 70 * k, 300, k == 3 ? 45.0f : 30.0f, 12}, SDL_FLIP_NONE, {90, 58, 26, 255}, true);
      d.Copy(t[1], {0, 0, 120, 140}, {200, 250, 100, 117}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Finish();
      frames.emplace_back(W * H);
      d.ReadPixels(frames.back().data(), W * 4);
    }
    return frames;
  };
  const auto narrow = paint(false, false);
  const bool wide = SoftRenderDevice::UseWideVectors(true);
  if (!wide) std::cout << "(this processor has no wide vectors: the narrow loops only)\n";
  for (const bool damage : {false, true}) {
    const auto frames = paint(true, damage);
    for (size_t f = 0; f < frames.size(); ++f) ASSERT_EQ(frames[f], narrow[f]) << "frame " << f << (damage ? " repainting the damage" : "");
  }
  SoftRenderDevice::UseWideVectors(true);
}

// Drawings wholly under the opaque middle of a later picture (limbs behind rounded letter tiles,
// drawn at their size, scaled, flipped or tinted) are left out, and the pixels are the ones
// painted with them: frame after frame while the limbs move under the tiles' edges and a tile's
// hole, whether each frame is repainted whole or where it changed. A tile at partial alpha hides
// nothing.
TEST(Compositor, DrawingsHiddenUnderOpaquePicturesAreSkippedWithTheSamePixels) {
  constexpr int W = 300, H = 320;
  std::unique_ptr<Picture> tile(Art(60, 64, 2)), holed(Art(60, 64, 2)), limb(Art(30, 50, 3)), back(Art(64, 64, 0));
  for (int y = 28; y < 34; ++y) holed->Set(31, y, 0x00000000u);
  auto paint = [&](bool skip, bool damage, long& skipped) {
    SoftRenderDevice d(W, H, 2);
    d.SetDamageTracking(damage);
    d.SetHiddenSkipping(skip);
    DeviceTexture* t[4] = {d.CreateTexture(tile->s), d.CreateTexture(holed->s), d.CreateTexture(limb->s), d.CreateTexture(back->s)};
    std::vector<std::vector<uint32_t>> frames;
    for (int frame = 0; frame < 14; ++frame) {
      d.Clear({0, 0, 0, 255});
      d.Copy(t[3], {0, 0, 64, 64}, {0, 0, W, H}, SDL_FLIP_NONE, {255, 255, 255, 255}, false);
      for (int k = 0; k < 12; ++k) {
        // Limbs wander across the tiles' rows, some turned, some copied upright.
        const float cx = 25.0f + 23.0f * k + 1.7f * static_cast<float>(frame % 7), cy = 40.0f + 19.0f * static_cast<float>(k % 6) + 2.3f * frame;
        if (k % 3 == 0) {
          d.Copy(t[2], {0, 0, 30, 50}, {cx - 8, cy - 12, 16, 24}, k % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, {255, 255, 255, 255}, true);
          continue;
        }
        TurnedQuad(d, t[2], cx, cy, 9, 15, 0.21f * frame + k);
      }
      d.FillRect({120, 60 + static_cast<float>(frame), 20, 20}, {255, 0, 0, 140});
      // Two well inside the middle of the large tile, one of them turned.
      d.Copy(t[2], {0, 0, 30, 50}, {140.3f, 75.0f + static_cast<float>(frame % 3), 15, 25}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      {
        const SDL_Vertex v[3] = {V(130, 110, {255, 255, 255, 255}, 0, 0), V(150, 104 + static_cast<float>(frame % 4), {255, 255, 255, 255}, 1, 0),
                                 V(138, 124, {255, 255, 255, 255}, 0, 1)};
        const int idx[3] = {0, 1, 2};
        d.Geometry(t[2], v, 3, idx, 3);
      }
      // The tiles: at their size on whole pixels, scaled up, shrunk, flipped, tinted, holed, and
      // one at partial alpha.
      d.Copy(t[0], {0, 0, 60, 64}, {20, 40, 60, 64}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Copy(t[0], {0, 0, 60, 64}, {100.4f, 37.3f, 101.7f, 108.5f}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Copy(t[0], {0, 0, 60, 64}, {215.6f, 52.2f, 47.3f, 51.1f}, SDL_FLIP_HORIZONTAL, {255, 255, 255, 255}, true);
      d.Copy(t[0], {0, 0, 60, 64}, {20, 150, 60, 64}, SDL_FLIP_VERTICAL, {90, 200, 140, 255}, true);
      d.Copy(t[1], {0, 0, 60, 64}, {100, 160, 90, 96}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Copy(t[0], {0, 0, 60, 64}, {210, 160, 60, 64}, SDL_FLIP_NONE, {255, 255, 255, 200}, true);
      // Half a tile: only its source rectangle's part of the middle hides.
      d.Copy(t[0], {0, 0, 30, 64}, {20, 240, 45, 64}, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
      d.Finish();
      skipped += d.hiddenSkipped();
      frames.emplace_back(W * H);
      d.ReadPixels(frames.back().data(), W * 4);
    }
    return frames;
  };
  long none = 0;
  const auto reference = paint(false, false, none);
  EXPECT_EQ(none, 0);
  for (const bool damage : {false, true}) {
    long skipped = 0;
    const auto frames = paint(true, damage, skipped);
    for (size_t f = 0; f < frames.size(); ++f) ASSERT_EQ(frames[f], reference[f]) << "frame " << f << (damage ? " repainting the damage" : "");
    EXPECT_GT(skipped, 0) << (damage ? "repainting the damage" : "whole frames");
  }
}

// A picture opaque to its edges, turned and scaled: a sample reaching past an edge is that edge's
// texels, never a blend with something clear, so nothing of what lies under shows along the sides.
// A small picture (a limb) and a large one, whose edges are sampled without a padded copy.
TEST(Compositor, TurnedPicturesOpaqueToTheirEdgesShowNothingUnderThem) {
  constexpr int W = 200, H = 200;
  for (const int side : {1, 40}) {
    Picture checks(16 * side, 12 * side, 0);
    for (int y = 0; y < 12 * side; ++y)
      for (int x = 0; x < 16 * side; ++x) checks.Set(x, y, (x / 3 + y / 3) % 2 ? 0xFFE04000u : 0xFF20C000u);  // no blue in either
    for (const float angle : {0.0f, 0.3f, 1.1f, 2.6f, 4.0f})
      for (const float scale : {0.7f, 1.0f, 3.4f}) {
        const std::vector<uint32_t> out = PaintTurned(checks.s, {0, 0, 255, 255}, 100.3f, 99.6f, 16 * scale, 12 * scale, angle);
        int painted = 0;
        for (int i = 0; i < W * H; ++i) {
          if (out[i] == 0xFF0000FFu) continue;
          ++painted;
          ASSERT_EQ(Channel(out[i], 0), 0u) << "side " << side << " angle " << angle << " scale " << scale << " at " << i % W << "," << i / W;
        }
        EXPECT_GT(painted, static_cast<int>(16 * 12 * 4 * scale * scale * 0.9f));
      }
  }
}

// A picture's clear margins are not sampled, nor its clamped edges beyond its content: the turned
// picture paints what it paints when a texel in its far corner is almost clear instead (so that
// nothing is left out), but near there.
TEST(Compositor, ClearMarginsOfTurnedPicturesAreSkippedWithoutChangingThePicture) {
  constexpr int W = 200, H = 200;
  // Wide margins, and a margin of one texel, which the samples at the picture's edge read.
  for (const int margin : {12, 1}) {
    std::unique_ptr<Picture> art(Art(80, 60, margin, false)), marked(Art(80, 60, margin, false));
    marked->Set(79, 59, 0x01FFFFFFu);
    auto paint = [&](Picture& pic, float angle, float scale) {
      const std::vector<uint32_t> out = PaintTurned(pic.s, {30, 60, 90, 255}, 100.3f, 99.7f, 40 * scale, 30 * scale, angle);
      // Where the corner texel lands: the picture's corner (1, 1) turned and scaled.
      const float px = 40 * scale, py = 30 * scale;
      return std::make_pair(out, SDL_FPoint{100.3f + px * std::cos(angle) - py * std::sin(angle), 99.7f + px * std::sin(angle) + py * std::cos(angle)});
    };
    for (const float angle : {0.0f, 0.4f, 1.3f, 2.9f, 4.4f})
      for (const float scale : {0.45f, 1.0f, 2.3f}) {
        const auto [plain, corner] = paint(*art, angle, scale);
        const auto [reference, unused] = paint(*marked, angle, scale);
        int compared = 0;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            if (std::hypot(x + 0.5f - corner.x, y + 0.5f - corner.y) < 3 * scale + 2) continue;
            ++compared;
            ASSERT_EQ(plain[y * W + x], reference[y * W + x]) << "margin " << margin << " angle " << angle << " scale " << scale << " at " << x << "," << y;
          }
        EXPECT_GT(compared, W * H * 9 / 10);
      }
  }
}

// The busy test scene through our compositor and through SDL's own software renderer: the same
// picture, up to sampling (ours filters scaled pictures) and the edges of rotated shapes.
TEST(Compositor, MatchesSdlsSoftwareRendererOnTheTestScene) {
  ::Tavoro::Test::Harness h;
  h.Load("PlatformTest");
  h.Frames(30);
  constexpr int W = 540, H = 960;
  SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<uint32_t> ours(W * H);
  {
    SdlRenderDevice sdl(SDL_CreateSoftwareRenderer(reference));
    Renderer r(sdl, h.world().resources());
    r.Draw(h.world(), Viewport::Fit(W, H));
    r.Draw(h.world(), Viewport::Fit(W, H));  // pictures at their settled sizes
    sdl.ReadPixels(static_cast<uint32_t*>(reference->pixels), reference->pitch);
  }
  {
    SoftRenderDevice soft(W, H);
    Renderer r(soft, h.world().resources());
    r.Draw(h.world(), Viewport::Fit(W, H));
    r.Draw(h.world(), Viewport::Fit(W, H));
    soft.ReadPixels(ours.data(), W * 4);
  }
  long far = 0;
  double sum = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t a = static_cast<uint32_t*>(reference->pixels)[y * reference->pitch / 4 + x], b = ours[y * W + x];
      int m = 0;
      for (int s = 0; s < 24; s += 8) m = std::max(m, std::abs(static_cast<int>(Channel(a, s)) - static_cast<int>(Channel(b, s))));
      sum += m;
      far += m > 48;
    }
  if (const char* dump = std::getenv("TAVORO_DUMP_COMPOSITOR")) {
    SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormatFrom(ours.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(reference, (std::string(dump) + "-sdl.png").c_str());
    IMG_SavePNG(mine, (std::string(dump) + "-ours.png").c_str());
    SDL_FreeSurface(mine);
  }
  SDL_FreeSurface(reference);
  const double mean = sum / (W * H);
  RecordProperty("mean_difference", std::to_string(mean));
  EXPECT_LT(mean, 1.5);
  EXPECT_LT(far, W * H / 200) << "pixels far off: " << far << ", mean " << mean;
}

}  // namespace
}  // namespace Tavoro
