#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SvgStrips.h"
#include "tests/support/Harness.h"
#include "tests/support/TestPictures.h"

namespace Tavoro {
namespace {

using Test::Compare;
using Test::Difference;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string ReadBackground(const std::string& name) {
  std::ifstream in(Test::Harness::DefaultAssets() / "Image/background" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What the game does without strips, in the byte order the strips are assembled in.
Surface DecodeWhole(const std::string& doc, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
  Surface raw(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Surface NewTarget(int width, int height, uint32_t fill) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, fill);
  return s;
}

uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x];
}

// Decodes every strip of the plan on `threads` threads pulling from one counter, as the texture cache's workers do.
Surface Assemble(const SvgStripPlan& plan, int threads) {
  Surface target = NewTarget(plan.width, plan.height, 0xDEADBEEF);
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t k; (k = next++) < plan.strips.size();)
        if (!DecodeSvgStrip(plan.strips[k], target.get())) ++failures;
    });
  for (auto& t : pool) t.join();
  if (failures) return nullptr;
  return target;
}


std::string Doc(const std::string& rootAttributes, const std::string& body = R"(<rect x="10" y="10" width="80" height="80" fill="#f00"/>)") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">" + body + "</svg>";
}

// ---------------------------------------------------------------------------------------------------------------
// Reading the root element

struct RootCase {
  const char* what;
  std::string doc;
  int width, height;  // expected picture size (0: unknown)
  bool splits;
};

class SvgStripsRoot : public testing::TestWithParam<RootCase> {};

TEST_P(SvgStripsRoot, SplitsOnlyWhatItCanReproduce) {
  const RootCase& c = GetParam();
  const SvgStripPlan plan = PlanSvgStrips(c.doc, 100, 400, 50);
  EXPECT_EQ(plan.width, c.width);
  EXPECT_EQ(plan.height, c.height);
  EXPECT_EQ(!plan.strips.empty(), c.splits);
}

const std::string kPrologue = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn by hand: <svg width=\"1\"> -->\n"
                              "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x\" [ <!ENTITY e \"<>\"> ]>\n";

INSTANTIATE_TEST_SUITE_P(
    SvgStrips, SvgStripsRoot,
    testing::Values(
        RootCase{"plain", Doc(R"(width="100" height="400" viewBox="0 0 100 400")"), 100, 400, true},
        RootCase{"prologue", kPrologue + Doc(R"(width="100" height="400" viewBox="0 0 100 400")"), 100, 400, true},
        RootCase{"pixels, commas, spaces", Doc(R"(width=" 100px " height='400px' viewBox="0,0 , 100,400")"), 100, 400, true},
        RootCase{"no view box", Doc(R"(width="50" height="200")"), 100, 400, true},
        RootCase{"default alignment", Doc(R"(width="100" height="400" viewBox="0 0 100 400" preserveAspectRatio="xMidYMid  meet")"), 100, 400, true},
        RootCase{"aspect within 0.1 %", Doc(R"(width="100" height="400" viewBox="0 0 100 400.3")"), 100, 400, true},
        RootCase{"aspect off by 1 %", Doc(R"(width="100" height="400" viewBox="0 0 100 404")"), 100, 400, false},
        RootCase{"other alignment", Doc(R"(width="100" height="400" viewBox="0 0 100 400" preserveAspectRatio="none")"), 100, 400, false},
        RootCase{"slice", Doc(R"(width="100" height="400" viewBox="0 0 100 400" preserveAspectRatio="xMidYMid slice")"), 100, 400, false},
        RootCase{"percent width", Doc(R"(width="100%" height="400" viewBox="0 0 100 400")"), 0, 0, false},
        RootCase{"millimetres", Doc(R"(width="100mm" height="400mm")"), 0, 0, false},
        RootCase{"missing height", Doc(R"(width="100" viewBox="0 0 100 400")"), 0, 0, false},
        RootCase{"zero width", Doc(R"(width="0" height="400")"), 0, 0, false},
        RootCase{"three-number view box", Doc(R"(width="100" height="400" viewBox="0 0 100")"), 100, 400, false},
        RootCase{"negative view box", Doc(R"(width="100" height="400" viewBox="0 0 -100 -400")"), 100, 400, false},
        RootCase{"inner svg", Doc(R"(width="100" height="400")", R"(<svg width="10" height="10"/>)"), 0, 0, false},
        RootCase{"no svg at all", "<html><body>not a picture</body></html>", 0, 0, false},
        RootCase{"text before the root", "hello " + Doc(R"(width="100" height="400")"), 0, 0, false},
        RootCase{"svgz-like prefix", "<svgx width=\"100\" height=\"400\"/>", 0, 0, false},
        RootCase{"unterminated tag", R"(<svg width="100" height="400)", 0, 0, false},
        RootCase{"empty", "", 0, 0, false}),
    [](const auto& info) {
      std::string n;
      for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// The rewritten band differs from the original in the height and view box values only, and the numbers are exact.
// Each band also shows two rows above it (none at the top) and one below (none at the bottom).
TEST(SvgStripsRewrite, ChangesOnlyHeightAndViewBox) {
  const std::string doc = "<?xml version='1.0'?>\n<svg a='1' height='200px'\n width=\"100\" viewBox=\"0,0,100,200\" b=\"x\"><g/></svg>\n";
  const SvgStripPlan plan = PlanSvgStrips(doc, 50, 100, 30);
  ASSERT_EQ(plan.width, 50);
  ASSERT_EQ(plan.height, 100);
  ASSERT_EQ(plan.strips.size(), 3u);
  const char* expected[] = {
      "<?xml version='1.0'?>\n<svg a='1' height='62'\n width=\"100\" viewBox=\"0 0 100 62\" b=\"x\"><g/></svg>\n",
      "<?xml version='1.0'?>\n<svg a='1' height='66'\n width=\"100\" viewBox=\"0 56 100 66\" b=\"x\"><g/></svg>\n",
      "<?xml version='1.0'?>\n<svg a='1' height='84'\n width=\"100\" viewBox=\"0 116 100 84\" b=\"x\"><g/></svg>\n",
  };
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(plan.strips[k].document, expected[k]) << "strip " << k;

  const SvgStripPlan noBox = PlanSvgStrips(R"(<svg height="300" width="10.5"/>)", 0, 0, 100);
  ASSERT_EQ(noBox.strips.size(), 3u);
  EXPECT_EQ(noBox.width, 11);
  EXPECT_EQ(noBox.strips[2].document, R"(<svg viewBox="0 198 10.5 102" height="102" width="10.5"/>)");

  // A view box a hair shorter than the picture: stretched to fit by default, scaled uniformly (by the width) when
  // the alignment is spelled out.
  const SvgStripPlan stretched = PlanSvgStrips(R"(<svg width="100" height="200" viewBox="0 0 100 199.9"/>)", 100, 200, 50);
  ASSERT_EQ(stretched.strips.size(), 4u);
  EXPECT_EQ(stretched.strips[1].document, R"(<svg width="100" height="53" viewBox="0 47.976 100 52.9735"/>)");
  const SvgStripPlan uniform =
      PlanSvgStrips(R"(<svg width="100" height="200" viewBox="0 0 100 199.9" preserveAspectRatio="xMidYMid"/>)", 100, 200, 50);
  ASSERT_EQ(uniform.strips.size(), 4u);
  EXPECT_EQ(uniform.strips[1].document, R"(<svg width="100" height="53" viewBox="0 48 100 53" preserveAspectRatio="xMidYMid"/>)");
}

TEST(SvgStripsRewrite, BandsCoverThePictureAndTheLastTakesTheRemainder) {
  const std::string doc = Doc(R"(width="1080" height="1920" viewBox="0 0 1080 1920")");
  struct Case {
    int width, height, stripRows;
    size_t strips;
    int lastRows;
  } cases[] = {
      {1080, 1920, 120, 16, 120}, {540, 960, 120, 8, 120}, {1000, 1000, 150, 6, 250}, {1080, 1920, 130, 14, 230},
      {1080, 1920, 1000, 0, 0},   {1080, 1920, 960, 2, 960}, {1080, 1920, 0, 0, 0},
      {1080, 1920, -5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.stripRows);
    const SvgStripPlan plan = PlanSvgStrips(doc, c.width, c.height, c.stripRows);
    EXPECT_GT(plan.height, 0);
    ASSERT_EQ(plan.strips.size(), c.strips);
    int y = 0;
    for (const auto& s : plan.strips) {
      EXPECT_EQ(s.y0, y);
      y += s.rows;
    }
    if (c.strips) {
      EXPECT_EQ(y, plan.height);
      EXPECT_EQ(plan.strips.back().rows, c.lastRows);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Agreement with the decoder

TEST(SvgStripsSize, MatchesTheDecodersSizedPicture) {
  struct Case {
    const char* size;
    int width, height;
  } cases[] = {
      {R"(width="1080" height="1920")", 1080, 1920}, {R"(width="1080" height="1920")", 540, 960},
      {R"(width="1080" height="1920")", 1000, 1000}, {R"(width="1080" height="1920")", 1920, 1080},
      {R"(width="1080" height="1920")", 333, 0},     {R"(width="1080" height="1920")", 0, 777},
      {R"(width="1080" height="1920")", 0, 0},       {R"(width="1080" height="1920")", 361, 641},
      {R"(width="1000.5px" height="1777.25")", 401, 713}, {R"(width="7" height="3")", 1000, 1000},
      {R"(width="1024" height="768")", 100, 100},    {R"(width="33.3" height="99.9")", 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.width << "x" << c.height);
    const std::string doc = Doc(c.size);
    const SvgStripPlan plan = PlanSvgStrips(doc, c.width, c.height, 100);
    const Surface whole = DecodeWhole(doc, c.width, c.height);
    ASSERT_TRUE(whole);
    EXPECT_EQ(plan.width, whole->w);
    EXPECT_EQ(plan.height, whole->h);
  }
}

struct PictureCase {
  const char* file;
  int width, height;
};

class SvgStripsBackground : public testing::TestWithParam<PictureCase> {};

// Bands decoded in parallel and put together must be the picture a whole decode gives. Not to the bit: the decoder
// steps each edge down the picture in 1/1024-pixel fixed point, so a long slanted edge drifts by up to a pixel over
// its length in a whole decode, while a band starts the edge afresh at its top (see the geometry test below). Those
// differences stay on anti-aliased edges: what is measured here is how far and how many.
TEST_P(SvgStripsBackground, AssembledBandsMatchTheWholeDecode) {
  const PictureCase& c = GetParam();
  const std::string doc = ReadBackground(c.file);
  ASSERT_FALSE(doc.empty()) << c.file;
  const SvgStripPlan plan = PlanSvgStrips(doc, c.width, c.height, 120);
  ASSERT_GE(plan.strips.size(), 4u);
  const Surface whole = DecodeWhole(doc, c.width, c.height);
  ASSERT_TRUE(whole);
  ASSERT_EQ(plan.width, whole->w);
  ASSERT_EQ(plan.height, whole->h);
  const Surface assembled = Assemble(plan, 8);
  ASSERT_TRUE(assembled);
  const Difference d = Compare(assembled.get(), whole.get(), true);
  RecordProperty("max_channel_difference", d.maxChannel);
  RecordProperty("pixels_over_2", static_cast<int>(d.over2));
  const double pixels = static_cast<double>(plan.width) * plan.height;
  EXPECT_LE(d.maxChannel, 40) << d;
  EXPECT_LT(d.over8 / pixels, 0.003) << d;
  EXPECT_LT(d.mean, 0.06) << d;
}

INSTANTIATE_TEST_SUITE_P(SvgStrips, SvgStripsBackground,
                         testing::Values(PictureCase{"park.svg", 1080, 1920}, PictureCase{"park.svg", 540, 960},
                                         PictureCase{"street_night.svg", 1080, 1920}, PictureCase{"street_night.svg", 540, 960},
                                         PictureCase{"kitchen.svg", 1080, 1920}, PictureCase{"kitchen.svg", 540, 960},
                                         PictureCase{"loading.svg", 1080, 1920}, PictureCase{"park.svg", 1000, 1777}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           n = n.substr(0, n.find('.')) + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                           return n;
                         });

const std::pair<int, int> kSizes[] = {{1080, 1920}, {540, 960}, {757, 1301}};
// The second and third boxes are a hair off the picture's aspect (wider, taller), so the decoder stretches them or,
// with the alignment spelled out, scales them uniformly and centres them; the last scales user units by one half.
const char* const kBoxes[] = {"0 0 1080 1920", "-10 20 1080 1921", "5 -7 1080 1919", "0 0 2160 3840"};
const char* const kAlignments[] = {"", R"( preserveAspectRatio="xMidYMid meet")"};

// Shapes whose edges do not drift (upright edges, fractional positions, gradients, translucency, transparent gaps
// whose pixels take their colour from their neighbours) must come out the same, colour of transparent pixels
// included: a band placed a fraction of a row off, or a seam, shows here. (No edge sits on one of the decoder's
// sample lines, a fifth of a row apart, where rounding alone would decide.)
TEST(SvgStripsSeams, UprightShapesAcrossBandBoundariesMatchExactly) {
  const std::string body =
      R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#123456"/>)"
      R"(<stop offset="1" stop-color="#fedcba"/></linearGradient>)"
      R"(<radialGradient id="r" cx="0.5" cy="0.4" r="0.6"><stop offset="0" stop-color="#ff0"/><stop offset="1" stop-color="#0ff" stop-opacity="0.2"/></radialGradient></defs>)"
      R"svg(<rect x="-50" y="-50" width="700" height="2100" fill="url(#g)"/>)svg"
      R"svg(<rect x="700" y="100" width="300" height="1700" fill="url(#r)"/>)svg"
      R"(<rect x="100.3" y="119.62" width="300" height="240.66" fill="#0a0"/>)"
      R"(<rect x="50" y="580.44" width="900" height="1.32" fill="#f00"/>)"
      R"(<rect x="40.25" y="775.96" width="999" height="97.22" fill="#00f" opacity="0.5"/>)";
  for (const char* align : kAlignments)
  for (const char* box : kBoxes)
    for (const auto& [w, h] : kSizes) {
      SCOPED_TRACE(testing::Message() << "viewBox " << box << align << " at " << w << "x" << h);
      const std::string doc = Doc(std::string(R"(width="1080" height="1920" viewBox=")") + box + "\"" + align, body);
      const SvgStripPlan plan = PlanSvgStrips(doc, w, h, 97);
      ASSERT_GE(plan.strips.size(), 9u);
      const Surface whole = DecodeWhole(doc, w, h);
      const Surface assembled = Assemble(plan, 4);
      ASSERT_TRUE(whole && assembled);
      EXPECT_LE(Compare(assembled.get(), whole.get(), false).maxChannel, 2) << Compare(assembled.get(), whole.get(), false);
    }
}

// A band shows its part of a long slanted line where the geometry puts it. The decoder steps an edge down from
// its first row in fixed point and drifts along the way, but each band starts the edge afresh: in a band's first
// row the line's centre must lie within a tenth of a pixel of the exact one (a band a fifth of a row off fails).
TEST(SvgStripsGeometry, EachBandStartsWhereTheGeometryPutsIt) {
  const std::string body = R"(<path d="M-100 -200 L1180 2120" stroke="#000" stroke-width="4" fill="none"/>)";
  for (const char* box : kBoxes)
    for (const auto& [w, h] : kSizes) {
      SCOPED_TRACE(testing::Message() << "viewBox " << box << " at " << w << "x" << h);
      const std::string doc = Doc(std::string(R"(width="1080" height="1920" viewBox=")") + box + "\"", body);
      const SvgStripPlan plan = PlanSvgStrips(doc, w, h, 97);
      ASSERT_FALSE(plan.strips.empty());
      const Surface assembled = Assemble(plan, 4);
      ASSERT_TRUE(assembled);
      double vb[4];
      ASSERT_EQ(std::sscanf(box, "%lf %lf %lf %lf", &vb[0], &vb[1], &vb[2], &vb[3]), 4);
      const double scale = std::min(w / 1080.0, h / 1920.0), sx = 1080 / vb[2], sy = 1920 / vb[3];
      for (const auto& strip : plan.strips) {
        double sum = 0, moment = 0;
        for (int x = 0; x < plan.width; ++x) {
          const double a = PixelAt(assembled.get(), x, strip.y0) >> 24;
          sum += a;
          moment += a * (x + 0.5);
        }
        const double v = (strip.y0 + 0.5) / (sy * scale) + vb[1];
        const double expected = (-100 + (v + 200) * 1280.0 / 2320.0 - vb[0]) * sx * scale;
        if (v > 2100 || expected < 4 || expected > plan.width - 4) continue;
        EXPECT_NEAR(moment / sum, expected, 0.1) << "row " << strip.y0;
      }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Bad input

TEST(SvgStripsDecode, RefusesWhatItCannotDecodeAndLeavesTheRowsAlone) {
  const SvgStripPlan plan = PlanSvgStrips(Doc(R"(width="100" height="400")"), 100, 400, 50);
  ASSERT_EQ(plan.strips.size(), 8u);
  const Surface target = NewTarget(100, 400, 0x11223344);
  const Surface wrongFormat(SDL_CreateRGBSurfaceWithFormat(0, 100, 400, 32, SDL_PIXELFORMAT_ABGR8888));

  struct Case {
    const char* what;
    SvgStripPlan::Strip strip;
    SDL_Surface* surface;
  } cases[] = {
      {"garbage document", {"this is not a picture", 0, 50}, target.get()},
      {"zero-size svg", {R"(<svg width="0" height="0"></svg>)", 0, 50}, target.get()},
      {"empty document", {"", 0, 50}, target.get()},
      {"rows past the bottom", {plan.strips[7].document, 360, 50}, target.get()},
      {"negative origin", {plan.strips[0].document, -1, 50}, target.get()},
      {"no rows", {plan.strips[0].document, 0, 0}, target.get()},
      {"no target", plan.strips[0], nullptr},
      {"wrong pixel format", plan.strips[0], wrongFormat.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecodeSvgStrip(c.strip, c.surface));
  }
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(PixelAt(target.get(), x, y), 0x11223344u) << x << "," << y;

  ASSERT_TRUE(DecodeSvgStrip(plan.strips[0], target.get()));
  EXPECT_EQ(PixelAt(target.get(), 50, 20), 0xFFFF0000u) << "the red square, as ARGB";
  EXPECT_EQ(PixelAt(target.get(), 50, 5), 0u) << "uncovered pixels are transparent";
  EXPECT_EQ(PixelAt(target.get(), 50, 50), 0x11223344u) << "the next band is not touched";
}

}  // namespace
}  // namespace Tavoro
