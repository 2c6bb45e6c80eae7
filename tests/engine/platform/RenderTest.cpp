#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>

#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/MeshProvider.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;

// A small scene drawn into a 108 x 192 offscreen target: one canvas unit is a tenth of a pixel,
// so canvas point (x, y) is pixel (54 + x / 10, 96 - y / 10).
struct Drawn {
  Test::TempDir dir;
  std::unique_ptr<Harness> h;
  explicit Drawn(const std::string& canvasChildren) {
    std::filesystem::create_directories(dir.path() / "Scenes");
    std::filesystem::create_directories(dir.path() / "Image");
    std::filesystem::copy(Harness::DefaultAssets() / "Fonts", dir.path() / "Fonts", std::filesystem::copy_options::recursive);
    std::ofstream(dir.path() / "Image/broken.png") << "not a picture at all, just some text";
    std::ofstream(dir.path() / "Image/empty.svg");
    for (const char* name : {"dot", "dot2"})
      std::ofstream(dir.path() / "Image" / (std::string(name) + ".svg"))
          << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#ff8800"/></svg>)";
    std::ofstream(dir.path() / "Scenes/S.json") << R"({"roots": [
        {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
        {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" + canvasChildren + "]}]}";
    h = std::make_unique<Harness>(dir.path());
    h->UsePlatform(108, 192);
    h->Load("S");
    h->Frames(1);
  }
  uint32_t At(float x, float y) const { return h->Pixel(static_cast<int>(54 + x / 10), static_cast<int>(96 - y / 10)) & 0xFFFFFF; }
};

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0x000000;

TEST(Drawing, SolidImagesMasksAndFills) {
  Drawn d(R"(
    {"name": "Left", "rect": {"pos": [-300, 600], "size": [200, 200]}, "components": [{"type": "Image", "color": "#ff0000"}]},
    {"name": "Mask", "rect": {"pos": [0, 0], "size": [200, 200]}, "components": [{"type": "RectMask"}], "children": [
       {"name": "Big", "rect": {"size": [800, 800]}, "components": [{"type": "Image", "color": "#00ff00"}]}]},
    {"name": "Half", "rect": {"pos": [0, -600], "size": [400, 200]},
     "components": [{"type": "Image", "color": "#ff0000", "imageType": "Filled", "fillAmount": 0.5}]},
    {"name": "Off", "active": false, "rect": {"pos": [300, 600], "size": [200, 200]}, "components": [{"type": "Image", "color": "#00ff00"}]})");
  EXPECT_EQ(d.At(-300, 600), kRed);
  EXPECT_EQ(d.At(300, 600), kBlack) << "inactive nodes are not drawn";
  EXPECT_EQ(d.At(0, 0), kGreen);
  EXPECT_EQ(d.At(0, 250), kBlack) << "the mask clips its child";
  EXPECT_EQ(d.At(-150, -600), kRed);
  EXPECT_EQ(d.At(150, -600), kBlack) << "a half fill covers only the left half";
}

TEST(Drawing, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
  Drawn d(R"(
    {"name": "A", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "color": "#ff0000"}], "children": [
       {"name": "Child", "rect": {"pos": [-100, 0], "size": [100, 100]}, "components": [{"type": "Image", "color": "#00ff00"}]}]},
    {"name": "B", "rect": {"pos": [150, 0], "size": [100, 100]}, "components": [{"type": "Image", "color": "#0000ff"}]})");
  EXPECT_EQ(d.At(-100, 0), kGreen);
  EXPECT_EQ(d.At(150, 0), 0x0000FFu);
  EXPECT_EQ(d.At(50, 0), kRed);
}

TEST(Drawing, PressedAndDisabledButtonsLookDifferent) {
  Drawn d(R"(
    {"name": "Btn", "rect": {"size": [600, 600]}, "components": [{"type": "Image", "color": "#ffffff"},
       {"type": "Button", "pressedColor": "#ff0000", "disabledColor": "#00ff00", "pressedScale": 0.5}]})");
  EXPECT_EQ(d.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(d.At(250, 250), 0xFFFFFFu);
  UiInput::PointerDown(d.h->world(), {0, 0});
  d.h->Frames(1);
  EXPECT_EQ(d.At(0, 0), kRed);
  EXPECT_EQ(d.At(250, 250), kBlack) << "a held button shrinks";
  UiInput::PointerUp(d.h->world(), {0, 0});
  d.h->Find("Canvas/Btn")->GetComponent<Button>()->interactable = false;
  d.h->Frames(1);
  EXPECT_EQ(d.At(0, 0), kGreen);
}

TEST(Drawing, BrokenAndMissingPicturesAndFontsAreLoggedAndPlayGoesOn) {
  Drawn d(R"(
    {"name": "Broken", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "sprite": "Image/broken"}]},
    {"name": "Missing", "rect": {"pos": [0, 600], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "Image/nothing"}]},
    {"name": "Empty", "rect": {"pos": [0, 300], "size": [400, 400]}, "components": [{"type": "Image", "sprite": "Image/empty"}]},
    {"name": "NoFont", "rect": {"pos": [0, -600], "size": [800, 200]}, "components": [{"type": "Text", "text": "Hi", "font": "Fonts/Nope", "color": "#ffffff"}]})");
  EXPECT_TRUE(d.h->Logged("Image/broken"));
  EXPECT_TRUE(d.h->Logged("Image/nothing"));
  EXPECT_TRUE(d.h->Logged("Image/empty"));
  EXPECT_TRUE(d.h->Logged("Font not found: Fonts/Nope"));
  // The label falls back to the bundled font and is still drawn.
  bool anyLit = false;
  for (int x = -400; x < 400; x += 10)
    for (int y = -700; y < -500; y += 10) anyLit |= d.At(static_cast<float>(x), static_cast<float>(y)) != kBlack;
  EXPECT_TRUE(anyLit);
}

// Under the transition's cover a new picture decodes in the background instead of holding up the
// frame; the first frame after the cover is drawn complete, exactly as without a cover.
TEST(Drawing, PicturesDecodeBehindACoverAndTheFirstUncoveredFrameIsComplete) {
  Drawn d(R"({"name": "Pic", "rect": {"size": [400, 400]}, "components": [{"type": "Image", "sprite": "Image/dot"}]})");
  constexpr uint32_t kOrange = 0xFF8800;
  ASSERT_EQ(d.At(0, 0), kOrange) << "without a cover a new picture is in its first frame";
  auto* image = d.h->Find("Canvas/Pic")->GetComponent<Image>();
  d.h->world().SetScreenCovered(true);
  // A picture already on screen that settles at a new size (the cover's own, as its clip ends)
  // is drawn from the texture it has until the new one is in: it never vanishes for a frame.
  image->gameObject()->transform().SetSizeDelta({1000, 1000});
  for (int frame = 0; frame < 5; ++frame) {
    d.h->Frames(1);
    EXPECT_EQ(d.At(450, 0), kOrange) << frame;
  }
  image->gameObject()->transform().SetSizeDelta({400, 400});
  d.h->Frames(1);
  image->SetSprite(d.h->world().resources().Load<Sprite>("Image/dot2"));
  d.h->Frames(1);
  EXPECT_EQ(d.At(0, 0), kBlack) << "the covered frame did not wait for the new picture";
  // A picture asked for under the cover and released before it is in takes nothing and breaks nothing.
  image->SetSprite(nullptr);
  d.h->world().resources().UnloadUnused();
  d.h->Frames(1);
  image->SetSprite(d.h->world().resources().Load<Sprite>("Image/dot2"));
  d.h->Frames(1);
  d.h->world().SetScreenCovered(false);
  d.h->Frames(1);
  EXPECT_EQ(d.At(0, 0), kOrange);
  EXPECT_EQ(d.At(250, 0), kBlack);
  EXPECT_TRUE(d.h->Errors().empty());
}

TEST(Labels, ShrinkToFitFindsTheLargestSizeThatFits) {
  Harness h;
  h.UsePlatform(108, 192);
  auto node = GameObject::Create("L", true);
  auto* t = node->AddComponent<Text>();
  h.world().Attach(node, nullptr);
  h.Frames(1);
  ASSERT_NE(h.platform()->renderer(), nullptr);
  TextRenderer& tr = h.platform()->renderer()->text();
  t->text = "A rather long sentence for a small box";
  t->fontSize = 80;
  t->minSize = 10;
  for (bool wrap : {false, true}) {
    t->wrap = wrap;
    const Vec2 box{300, wrap ? 120.0f : 60.0f};
    const int size = tr.FitSize(*t, box);
    EXPECT_LT(size, 80) << wrap;
    EXPECT_GE(size, 10) << wrap;
    const TextLayout fits = tr.Layout(*t, static_cast<float>(size), box.x, 1);
    EXPECT_LE(fits.width, box.x + 0.5f);
    EXPECT_LE(fits.height, box.y + 0.5f);
    const TextLayout bigger = tr.Layout(*t, static_cast<float>(size + 1), box.x, 1);
    EXPECT_TRUE(bigger.width > box.x + 0.5f || bigger.height > box.y + 0.5f) << wrap;
  }
  t->text = "Hi";
  EXPECT_EQ(tr.FitSize(*t, {300, 120}), 80) << "text that fits keeps its size";
  t->text = "An impossible amount of text for such a tiny box, even at the smallest size";
  EXPECT_EQ(tr.FitSize(*t, {20, 10}), 10) << "never below the minimum";
}

TEST(Textures, SvgStepsCoverTheShownSizeWithinAQuarterOctave) {
  for (float s : {0.1f, 0.33f, 0.5f, 0.9f, 1.0f, 1.3f, 2.0f, 3.7f}) {
    const float b = TextureCache::BucketScale(s);
    EXPECT_GE(b, s * 0.999f) << s;
    EXPECT_LT(b, s * 1.19f) << s;
  }
  EXPECT_FLOAT_EQ(TextureCache::BucketScale(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(TextureCache::BucketScale(0.5f), 0.5f);
}

// A picture shown at many sizes over a long game keeps only the textures drawn lately: the rest go
// once unused for ten seconds, and a picture still on screen keeps its texture throughout.
TEST(Textures, TexturesNotDrawnForAWhileAreLetGo) {
  SoftRenderDevice device(64, 64, 1);
  TextureCache cache(device);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="15" fill="#f80"/></svg>)";
  Sprite tweened, still;
  for (Sprite* s : {&tweened, &still}) {
    s->path = "Image/dot.svg";
    s->isSvg = true;
    s->bytes.assign(svg.begin(), svg.end());
    s->width = s->height = 40;
  }
  for (int frame = 0; frame < 300; ++frame) {
    cache.BeginFrame();
    ASSERT_NE(cache.Get(still, 1.0f), nullptr);
    ASSERT_NE(cache.Get(tweened, 0.2f + 0.01f * static_cast<float>(frame % 150)), nullptr);
    device.Finish();
  }
  const size_t whileTweening = cache.textureCount();
  EXPECT_GT(whileTweening, 3u);
  for (int frame = 0; frame < 800; ++frame) {
    cache.BeginFrame();
    ASSERT_NE(cache.Get(still, 1.0f), nullptr);
    device.Finish();
  }
  EXPECT_EQ(cache.textureCount(), 1u);
  const int made = cache.rasterisedCount();
  cache.BeginFrame();
  EXPECT_NE(cache.Get(still, 1.0f), nullptr);
  EXPECT_EQ(cache.rasterisedCount(), made) << "the picture on screen throughout was never rasterised again";
}

// A picture held at one size for a few frames gets a texture of exactly that size, made in the
// background while the quarter-octave step it was drawn from serves. It comes in on a set frame
// however fast it was made (waited for then, if need be), so runs show the same frames.
TEST(Textures, AnExactSizeIsMadeInTheBackgroundAndComesInOnItsFrame) {
  SoftRenderDevice device(64, 64, 1);
  TextureCache cache(device);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="15" fill="#f80"/></svg>)";
  Sprite s;
  s.path = "Image/dot.svg";
  s.isSvg = true;
  s.bytes.assign(svg.begin(), svg.end());
  s.width = s.height = 40;
  std::vector<int> widths;
  for (int frame = 0; frame < 10; ++frame) {
    // As the renderer does: take in what is ready, draw, then wait for what the frame needs and
    // draw again.
    cache.ResolveFinished(1000);
    cache.SetDeferMisses(true);
    cache.BeginFrame();
    DeviceTexture* t = cache.Get(s, 1.1f, true);
    cache.SetDeferMisses(false);
    if (frame == 3) EXPECT_EQ(cache.pendingCount(), 1u) << "the exact size is asked for";
    if (frame > 0 && frame < 7) EXPECT_EQ(cache.neededCount(), 0u) << frame;
    if (cache.neededCount() > 0) {
      cache.ResolveNeeded();
      t = cache.Get(s, 1.1f, true);
    }
    widths.push_back(t ? t->width : 0);
  }
  const std::vector<int> expected{48, 48, 48, 48, 48, 48, 48, 44, 44, 44};
  EXPECT_EQ(widths, expected);
}

// A plain one-colour picture (a panel, a dimmer, the screen cover) is rasterised once, small, and
// serves every size it is stretched to; drawn, it is tinted as any picture.
TEST(Textures, APlainPictureIsRasterisedOnceForEverySize) {
  SoftRenderDevice device(64, 64, 1);
  TextureCache cache(device);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill="#fff"/></svg>)";
  Sprite plain;
  plain.path = "Image/square.svg";
  plain.isSvg = true;
  plain.bytes.assign(svg.begin(), svg.end());
  plain.width = plain.height = 32;
  cache.BeginFrame();
  DeviceTexture* first = cache.Get(plain, 1.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->uniform);
  for (float scale : {66.0f, 0.25f, 3.3f}) EXPECT_EQ(cache.Get(plain, scale, true), first) << scale;
  EXPECT_EQ(cache.rasterisedCount(), 1);

  Drawn d(R"(
    {"name": "Tinted", "rect": {"pos": [0, 0], "size": [600, 600]}, "components": [{"type": "Image", "sprite": "Image/dot", "color": "#00ff00"}]},
    {"name": "Faded", "rect": {"pos": [0, 700], "size": [600, 200]}, "components": [{"type": "Image", "sprite": "Image/dot", "color": "#ffffff80"}]})");
  EXPECT_EQ(d.At(0, 0), 0x008800u) << "#ff8800 tinted green";
  EXPECT_EQ(d.At(-250, 250), 0x008800u);
  EXPECT_EQ(d.At(0, 700), 0x804400u) << "half-faded over black";
}

// Over the budget, the large textures not drawn lately go, the longest unused first; one drawn in
// the last frame stays even when it alone is over, and a small one unused a few frames stays.
// A sunburst is triangles of colour: light in its wedges partway out and in the glow at its
// middle, nothing in the gaps or past the rim; it turns with its node, stretches with its rect
// and takes its tint. Canvas points are worked out in the node's own frame (angles clockwise from
// straight up, radii a share of the half-size).
TEST(Drawing, SunRaysLightTheirWedgesAndGlowAndTurnWithTheirNode) {
  Drawn d(R"(
    {"name": "Plain", "rect": {"pos": [0, 450], "size": [1000, 1000]}, "components": [{"type": "SunRays", "raycastTarget": false}]},
    {"name": "Turned", "rect": {"pos": [0, -450], "size": [1000, 500]}, "rotation": 15,
     "components": [{"type": "SunRays", "color": "#FF0000", "raycastTarget": false}]},
    {"name": "None", "rect": {"pos": [0, 0], "size": [300, 300]}, "components": [{"type": "SunRays", "rays": 0}]})");
  constexpr float kDeg = 3.14159265f / 180;
  auto at = [&](Vec2 centre, Vec2 half, float turn, float angle, float out) {
    const Vec2 local{half.x * out * std::sin(angle * kDeg), half.y * out * std::cos(angle * kDeg)};
    const float c = std::cos(turn * kDeg), s = std::sin(turn * kDeg);
    return d.At(centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c);
  };
  auto channel = [](uint32_t p, int shift) { return (p >> shift) & 255; };
  auto bright = [&](uint32_t p) { return channel(p, 16) > 90; };
  const Vec2 plain{0, 450}, round{500, 500};
  for (float wedge : {7.0f, 97.0f, 337.0f}) EXPECT_TRUE(bright(at(plain, round, 0, wedge, 0.65f))) << "inside the wedge at " << wedge;
  for (float gap : {22.0f, 112.0f}) EXPECT_EQ(at(plain, round, 0, gap, 0.75f), kBlack) << "between the wedges at " << gap;
  EXPECT_EQ(at(plain, round, 0, 187, 1.08f), kBlack) << "past the rim";
  EXPECT_TRUE(bright(at(plain, round, 0, 22, 0)) && channel(at(plain, round, 0, 22, 0), 0) > 90) << "the glow in the middle is white";
  // Turned a quarter wedge and a half (counter-clockwise), flattened to an ellipse, tinted red.
  const Vec2 turned{0, -450}, flat{500, 250};
  const uint32_t lit = at(turned, flat, 15, 7, 0.65f);
  EXPECT_TRUE(bright(lit)) << std::hex << lit;
  EXPECT_EQ(lit & 0x00FFFF, 0u) << "the tint keeps red alone";
  EXPECT_EQ(at(turned, flat, 0, 7 + 8.5f, 0.65f), kBlack) << "where the wedge was before it turned";
  EXPECT_EQ(at(turned, flat, 15, 7, 1.2f), kBlack) << "past the flattened rim";
  EXPECT_EQ(d.At(0, 0), kBlack) << "no rays, nothing drawn";

  // Wedges of one light from the middle to the rim, and lists that do not make rings falling
  // back to the usual wedges.
  Drawn rings(R"(
    {"name": "Even", "rect": {"pos": [0, 450], "size": [1000, 1000]},
     "components": [{"type": "SunRays", "glowRadius": 0, "ringAt": [0, 1], "ringBright": [1, 1], "ringAlpha": [1, 1]}]},
    {"name": "Bad", "rect": {"pos": [0, -450], "size": [1000, 1000]},
     "components": [{"type": "SunRays", "glowRadius": 0, "ringAt": [0.5], "ringBright": [1, 1], "ringAlpha": [1, 1]}]})");
  auto ray = [&](Drawn& in, Vec2 centre, float out) { return in.At(centre.x + 500 * out * std::sin(7 * kDeg), centre.y + 500 * out * std::cos(7 * kDeg)); };
  const uint32_t inner = ray(rings, plain, 0.15f), outer = ray(rings, plain, 0.9f);
  EXPECT_TRUE(bright(inner)) << std::hex << inner;
  EXPECT_NEAR(static_cast<int>(channel(inner, 16)), static_cast<int>(channel(outer, 16)), 3) << "one light all along";
  EXPECT_EQ(ray(rings, {0, -450}, 0.15f), kBlack) << "the usual wedges start clear";
  EXPECT_TRUE(bright(ray(rings, {0, -450}, 0.65f)));
}

// Gradients of colour alone: a vertical one from stop to stop down its rect, a round one from its
// middle out to the rim of the ellipse in its rect, and nothing past it.
TEST(Drawing, GradientsRunFromStopToStopAcrossTheirRect) {
  Drawn d(R"(
    {"name": "Sky", "rect": {"pos": [0, 400], "size": [800, 800]},
     "components": [{"type": "VerticalGradient", "top": "#FF0000", "middle": "#00FF00", "middleAt": 0.25, "bottom": "#0000FF"}]},
    {"name": "Glow", "rect": {"pos": [0, -500], "size": [800, 400]},
     "components": [{"type": "RadialGlow", "inner": "#FFFFFF", "middle": "#FF0000", "middleAt": 0.5, "outer": "#00FF00"}]})");
  auto rgb = [](uint32_t p) { return std::array<int, 3>{static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)}; };
  auto near = [&](uint32_t p, std::array<int, 3> want, int tolerance) {
    const auto got = rgb(p);
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > tolerance) return false;
    return true;
  };
  // Sky: y from 0 (bottom) to 800 (top), the middle stop a quarter of the way down.
  const struct {
    float y;
    std::array<int, 3> colour;
    const char* what;
  } sky[] = {{795, {249, 6, 0}, "the top stop"},     {700, {128, 128, 0}, "halfway to the middle stop"},
             {600, {0, 255, 0}, "the middle stop"},  {300, {0, 128, 128}, "halfway to the bottom"},
             {5, {0, 2, 253}, "the bottom stop"}};
  for (const auto& at : sky) EXPECT_TRUE(near(d.At(0, at.y), at.colour, 16)) << at.what << ": " << std::hex << d.At(0, at.y);
  EXPECT_EQ(d.At(500, 400), kBlack) << "beside the sky";
  // Glow: its rect is twice as wide as it is high, so the rings are ellipses.
  EXPECT_TRUE(near(d.At(0, -500), {255, 255, 255}, 16)) << std::hex << d.At(0, -500);
  EXPECT_TRUE(near(d.At(200, -500), {255, 0, 0}, 24)) << "the middle ring across: " << std::hex << d.At(200, -500);
  EXPECT_TRUE(near(d.At(0, -400), {255, 0, 0}, 24)) << "the middle ring up: " << std::hex << d.At(0, -400);
  EXPECT_EQ(d.At(440, -500), kBlack) << "past the rim across";
  EXPECT_EQ(d.At(0, -260), kBlack) << "past the rim up";
}

TEST(Textures, OverTheBudgetTheLongestUnusedLargeTexturesGoFirst) {
  SoftRenderDevice device(64, 64, 1);
  TextureCache cache(device);
  auto square = [](int side) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" + std::to_string(side) +
                            "\"><rect width=\"100%\" height=\"100%\" fill=\"#38f\"/></svg>";
    Sprite s;
    s.path = "Image/square.svg";
    s.isSvg = true;
    s.bytes.assign(svg.begin(), svg.end());
    s.width = s.height = side;
    return s;
  };
  Sprite pictures[4] = {square(800), square(800), square(800), square(800)};  // 2.5 MB each
  Sprite small = square(40);
  constexpr size_t kOne = 800 * 800 * 4;
  cache.BeginFrame();
  ASSERT_NE(cache.Get(small, 1.0f), nullptr);
  for (Sprite& s : pictures) {  // one a frame, the first longest ago
    cache.BeginFrame();
    ASSERT_NE(cache.Get(s, 1.0f), nullptr);
    device.Finish();
  }
  cache.BeginFrame();
  ASSERT_NE(cache.Get(pictures[3], 1.0f), nullptr);
  cache.KeepWithinBudget(2 * kOne + 40 * 40 * 4);
  EXPECT_EQ(cache.textureCount(), 3u) << "two large ones and the small one";
  const int made = cache.rasterisedCount();
  for (int i : {2, 3}) EXPECT_NE(cache.Get(pictures[i], 1.0f), nullptr);
  EXPECT_NE(cache.Get(small, 1.0f), nullptr);
  EXPECT_EQ(cache.rasterisedCount(), made) << "the two drawn last and the small one were kept";
  EXPECT_NE(cache.Get(pictures[0], 1.0f), nullptr);
  EXPECT_EQ(cache.rasterisedCount(), made + 1) << "the first was let go";
  device.Finish();
  cache.BeginFrame();
  ASSERT_NE(cache.Get(pictures[0], 1.0f), nullptr);
  cache.BeginFrame();
  cache.KeepWithinBudget(0);
  EXPECT_EQ(cache.textureCount(), 2u) << "the one drawn in the last frame stays, and the small one";
}

Sprite SvgSprite(const std::string& body, int width, int height) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                          "\">" + body + "</svg>";
  Sprite s;
  s.path = "Image/limb.svg";
  s.isSvg = true;
  s.bytes.assign(svg.begin(), svg.end());
  s.width = width;
  s.height = height;
  return s;
}

// A limb's texture follows how large it shows, not how it is turned: a thin arm swinging through
// a dance asks for one size throughout (its bounding box across would have asked for up to
// three times more when level).
TEST(Textures, ATurnedLimbsTexelScaleIsItsSizeNotItsBoundingBox) {
  MeshBatch arm;
  arm.sprite = std::make_shared<Sprite>(SvgSprite("<rect width=\"60\" height=\"200\" fill=\"#f80\"/>", 60, 200));
  // The quad as a skeleton makes it: corners in local units, uv over the whole picture.
  const Vec2 corners[4] = {{-30, 100}, {30, 100}, {30, -100}, {-30, -100}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    float degrees, scaleX, scaleY, expected;
  };
  for (const Case& c : {Case{0, 1, 1, 1}, Case{37, 1, 1, 1}, Case{90, 1, 1, 1}, Case{-135, 1, 1, 1}, Case{60, 2, 2, 2}, Case{20, 1.5f, 1, 1.5f},
                        Case{20, 1, 1.25f, 1.25f}}) {
    const Affine2D pose = Affine2D::TRS({300, 400}, c.degrees, {c.scaleX, c.scaleY});
    arm.vertices.clear();
    for (int i = 0; i < 4; ++i) arm.vertices.push_back({pose.Apply(corners[i]), uvs[i]});
    arm.indices = {0, 1, 2, 0, 2, 3};
    // The view flips y, as the world's camera does.
    const Affine2D view{1, 0, 0, -1, 540, 960};
    EXPECT_NEAR(Renderer::MeshTexelScale(arm, view), c.expected, 1e-3f) << c.degrees << " degrees, scale " << c.scaleX << " x " << c.scaleY;
  }
  // Texels along a line only: the longer side still tells.
  arm.vertices = {{{0, 0}, {0, 0}}, {{120, 0}, {1, 0}}, {{240, 0}, {2, 0}}};
  arm.indices = {0, 1, 2};
  EXPECT_NEAR(Renderer::MeshTexelScale(arm, {}), 2.0f, 1e-3f);
}

// A filtered picture (a limb) breathing or bobbing across a quarter-octave step keeps drawing
// from the textures it has: the one a step above, or one a few percent short; only a real change
// of size makes a new one. A plain one-colour picture is rasterised once whatever its size.
TEST(Textures, FilteredPicturesAcrossAStepAndPlainOnesKeepTheirTextures) {
  SoftRenderDevice device(64, 64, 1);
  TextureCache cache(device);
  Sprite head = SvgSprite("<circle cx=\"20\" cy=\"20\" r=\"15\" fill=\"#f80\"/>", 40, 40);
  cache.BeginFrame();
  DeviceTexture* rest = cache.Get(head, 1.0f, false);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->width, 40);
  const int made = cache.rasterisedCount();
  for (int frame = 0; frame < 120; ++frame) {
    cache.BeginFrame();
    const float breath = 1.0f + 0.02f * std::sin(static_cast<float>(frame) * 0.2f);
    EXPECT_EQ(cache.Get(head, breath, false), rest) << "frame " << frame << ", scale " << breath;
    device.Finish();
  }
  EXPECT_EQ(cache.rasterisedCount(), made) << "breathing 2% past the picture's size makes no texture";
  cache.BeginFrame();
  DeviceTexture* up = cache.Get(head, 1.15f, false);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(cache.rasterisedCount(), made + 1) << "a step up is made once the limb shows clearly larger";
  EXPECT_GE(up->width, 46);
  for (float bob : {0.95f, 1.0f, 1.1f, 0.98f, 1.15f}) {
    cache.BeginFrame();
    EXPECT_EQ(cache.Get(head, bob, false), up) << bob;
  }
  EXPECT_EQ(cache.rasterisedCount(), made + 1) << "bobbing between the two steps is drawn from the larger";
  cache.BeginFrame();
  EXPECT_NE(cache.Get(head, 2.0f, false), up) << "an octave up is a size of its own";
  cache.BeginFrame();
  EXPECT_EQ(cache.Get(head, 0.9f, true), rest) << "an upright picture is drawn from its own step";
  EXPECT_EQ(cache.rasterisedCount(), made + 2);

  Sprite plain = SvgSprite("<rect width=\"32\" height=\"32\" fill=\"#fff\"/>", 32, 32);
  cache.BeginFrame();
  DeviceTexture* first = cache.Get(plain, 1.0f);
  ASSERT_NE(first, nullptr);
  const int plainMade = cache.rasterisedCount();
  for (float s : {2.0f, 7.5f, 60.0f, 0.25f}) {
    for (int frame = 0; frame < 5; ++frame) {  // long enough for an exact size to be made
      cache.SetDeferMisses(true);
      cache.BeginFrame();
      DeviceTexture* t = cache.Get(plain, s);
      cache.SetDeferMisses(false);
      cache.ResolvePending();
      EXPECT_EQ(t, first) << s;
    }
  }
  EXPECT_EQ(cache.rasterisedCount(), plainMade) << "a one-colour picture is never rasterised again";
  // A picture first rasterised well below its own size, where a thin outline may vanish, is not
  // taken for a plain one.
  Sprite outlined = SvgSprite("<rect width=\"64\" height=\"64\" fill=\"#fff\"/><rect x=\"31\" width=\"2\" height=\"64\" fill=\"#000\"/>", 64, 64);
  cache.BeginFrame();
  ASSERT_NE(cache.Get(outlined, 0.02f), nullptr);
  cache.BeginFrame();
  DeviceTexture* large = cache.Get(outlined, 1.0f);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->width, 64);
}

}  // namespace
}  // namespace Tavoro
