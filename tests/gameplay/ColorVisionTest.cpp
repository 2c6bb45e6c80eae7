/*
 * Measures whether the looks of a correct, an extra and a wrong answer can be told apart with a
 * colour vision deficiency, and checks that the slots use the right look. The first test renders
 * the pictures and averages the pixels of each. The averages go in linear light through a
 * deficiency matrix, then into Lab, where distances and lightness gaps are compared with limits.
 * The second test builds real slots with the mode off and on. The mode is shared static state, so
 * that test resets it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Accessibility.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/AnswerLetterBox.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;

// The simulation of Machado, Oliveira and Fernandes (2009) at full severity, on linear RGB
// (tools/access/cvd_views.py draws the same views for people to look at).
using Matrix = std::array<std::array<double, 3>, 3>;
// Each matrix row gives one output channel as a weighted sum of linear red, green and blue. The
// rows add up to about 1, so greys and white pass through nearly unchanged.
struct Deficiency {
  const char* name;
  Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

using Rgb = std::array<double, 3>;  // linear
// Undoes the sRGB transfer curve for a channel scaled to 0..1, so 0.5 becomes about 0.214. The
// matrices and the Lab conversion both expect linear values.
double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb Simulate(const Rgb& c, const Matrix& m) {
  Rgb out{};
  // Saturated colours can leave the displayable range: pure red under protanopia gives a blue of
  // -0.0039, which is clamped to 0.
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
  return out;
}

struct Lab {
  double L, a, b;
};
// Converts linear RGB to XYZ relative to the D65 white, then to CIE Lab. White (1, 1, 1) gives L
// near 100 with a and b near 0.
Lab ToLab(const Rgb& c) {
  const double X = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
  const double Y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double Z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
  // Near zero the cube root gives way to a straight line, as the standard defines, so black yields
  // 16/116 here and L = 0.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}
// Plain Euclidean distance in Lab, the CIE 1976 colour difference.
double DeltaE(const Lab& p, const Lab& q) { return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b)); }

// The three outcome looks of the answer slots drawn side by side, plain and colour-vision twins,
// by the real renderer from the shipped pictures. 540 x 960 pixels: a canvas unit is half a pixel.
struct OutcomeBoard {
  ::Tavoro::Test::TempDir dir;
  // Declared after dir, so it is destroyed first and the harness does not outlive its asset
  // folder.
  std::unique_ptr<Harness> h;
  static constexpr const char* kLooks[3] = {"slot_correct", "slot_extra", "slot_wrong"};
  static constexpr float kX[3] = {-300, 0, 300};
  static constexpr float kPlainY = 300, kTwinY = -300;
  OutcomeBoard() {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "Scenes");
    // Links the shipped pictures and fonts next to a scene written below, so the colours measured
    // are those of the real files.
    fs::create_directory_symlink(Harness::DefaultAssets() / "Image", dir.path() / "Image");
    fs::create_directory_symlink(Harness::DefaultAssets() / "Fonts", dir.path() / "Fonts");
    std::string children;
    // Row 0 holds the plain looks at y = 300 and row 1 their twins at y = -300, with the same
    // column order as kLooks. Mean finds a look by these positions.
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 3; ++i) {
        if (!children.empty()) children += ",";
        children += R"({"name": "L)" + std::to_string(row * 3 + i) + R"(", "rect": {"pos": [)" + std::to_string(kX[i]) + ", " +
                    std::to_string(row ? kTwinY : kPlainY) + R"(], "size": [300, 340]}, "components": [{"type": "Image", "sprite": "Image/ui/)" +
                    kLooks[i] + (row ? AnswerLetterBox::kColorVisionSuffix : "") + R"("}]})";
      }
    std::ofstream(dir.path() / "Scenes/S.json") << R"({"roots": [
        {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#FFF4D6"}]},
        {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [)" + children + "]}]}";
    h = std::make_unique<Harness>(dir.path());
    h->UsePlatform(540, 960);
    h->Load("S");
    h->Frames(1);
    h->Screenshot(dir.path() / "board.png");
  }
  // The mean colour of the body of a look (its middle, clear of the corner mark).
  Rgb Mean(int look, bool twin) const {
    const float cx = kX[look], cy = twin ? kTwinY : kPlainY;
    Rgb sum{};
    int n = 0;
    // The window reaches 90 left and 80 down from the centre but just 60 right and up. Steps of 4
    // canvas units are 2 pixels, which gives 38 by 36 samples.
    for (float y = cy - 80; y <= cy + 60; y += 4)
      for (float x = cx - 90; x <= cx + 60; x += 4) {
        // Canvas coordinates start at the centre with y upwards, pixels at the top left with y
        // downwards. The plain correct look at (-300, 300) is therefore centred on pixel (120,
        // 330).
        const uint32_t p = h->Pixel(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
        // Channels are made linear before they are summed, because a mean of encoded values would
        // not be the mean light.
        sum[0] += ToLinear(((p >> 16) & 255) / 255.0);
        sum[1] += ToLinear(((p >> 8) & 255) / 255.0);
        sum[2] += ToLinear((p & 255) / 255.0);
        ++n;
      }
    return {sum[0] / n, sum[1] / n, sum[2] / n};
  }
};

// Both minima start far above any real difference, so the first pair replaces them.
struct Separation {
  double minDeltaE = 1e9;
  double minLightness = 1e9;
};

// Compares the three looks of one row pair by pair. A null matrix measures them as drawn. The two
// minima are kept separately and may come from different pairs.
Separation Measure(const OutcomeBoard& board, bool twin, const Matrix* m, const std::string& what) {
  Lab lab[3];
  for (int i = 0; i < 3; ++i) {
    Rgb c = board.Mean(i, twin);
    if (m) c = Simulate(c, *m);
    lab[i] = ToLab(c);
  }
  Separation s;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      s.minDeltaE = std::min(s.minDeltaE, DeltaE(lab[i], lab[j]));
      s.minLightness = std::min(s.minLightness, std::fabs(lab[i].L - lab[j].L));
    }
  spdlog::info("outcome looks {} {}: L* {:.0f} / {:.0f} / {:.0f}, smallest dE {:.1f}, smallest dL* {:.1f}", twin ? "colour-vision" : "plain", what,
               lab[0].L, lab[1].L, lab[2].L, s.minDeltaE, s.minLightness);
  return s;
}

// In the colour-vision mode correct, extra and wrong stay far apart under each of the three
// common deficiencies, and by brightness alone; the plain looks lean on hue, and two of them come
// close in brightness, which is what the mode is for.
TEST(ColorVision, TheModesOutcomeLooksStayApartUnderEverySimulatedDeficiency) {
  OutcomeBoard board;
  constexpr double kMinDeltaE = 25, kMinLightness = 20;
  const Separation seen = Measure(board, true, nullptr, "as drawn");
  EXPECT_GE(seen.minDeltaE, kMinDeltaE);
  for (const auto& d : kDeficiencies) {
    const Separation twin = Measure(board, true, &d.m, d.name);
    EXPECT_GE(twin.minDeltaE, kMinDeltaE) << d.name;
    EXPECT_GE(twin.minLightness, kMinLightness) << d.name << ": told apart by brightness alone";
    const Separation plain = Measure(board, false, &d.m, d.name);
    // This is an upper limit: redrawing the plain pictures so that every pair differs by 20 or
    // more in lightness makes the test fail too.
    EXPECT_LT(plain.minLightness, kMinLightness) << d.name << ": the plain looks differ mainly by hue";
  }
  // Setting the variable to a path keeps a copy of the rendered board for viewing, replacing the
  // one from an earlier run.
  if (const char* out = std::getenv("TAVORO_CVD_OUT")) std::filesystem::copy_file(board.dir.path() / "board.png", out, std::filesystem::copy_options::overwrite_existing);
}

// The slots switch to the twins only in the mode, and the bright correct twin carries a dark letter.
TEST(ColorVision, TheModeSwapsTheOutcomeLooksOfTheAnswerSlots) {
  Harness h;
  GameObject* canvas = h.world().Attach(GameObject::Create("Canvas", true), nullptr);
  canvas->AddComponent<Canvas>();
  for (bool mode : {false, true}) {
    Accessibility::SetColorVision(mode);
    struct Case {
      const char* look;
      // The lambdas below capture nothing, so they convert to plain function pointers.
      void (*effect)(AnswerLetterBox&);
      bool darkLetter;
    };
    const Case cases[] = {
        {"Image/ui/slot_correct", [](AnswerLetterBox& b) { b.EffectCorrect(); }, true},
        {"Image/ui/slot_extra", [](AnswerLetterBox& b) { b.EffectExtra(); }, false},
        {"Image/ui/slot_wrong", [](AnswerLetterBox& b) { b.EffectWrong(0); }, false},
    };
    for (const auto& c : cases) {
      GameObject* slot = h.world().Instantiate("Prefabs/AnswerLetterBox", canvas);
      ASSERT_NE(slot, nullptr);
      auto* box = slot->GetComponent<AnswerLetterBox>();
      box->ShowLetter("a");
      c.effect(*box);
      ASSERT_NE(box->CurrentLook(), nullptr);
      EXPECT_EQ(box->CurrentLook()->path, std::string(c.look) + (mode ? AnswerLetterBox::kColorVisionSuffix : "")) << c.look;
      // Of the six combinations, just the correct look with the mode on expects the normal letter
      // colour; the other five expect the effect colour.
      const Color expected = mode && c.darkLetter ? box->letterColor : box->effectLetterColor;
      EXPECT_EQ(box->current->color, expected) << c.look << (mode ? " in the mode" : "");
      GameObject::Destroy(slot);
      h.Frames(1);
    }
  }
  // The loop ends with the mode on, and without this later tests in the same process would start
  // with it.
  Accessibility::Reset();
  EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
}

}  // namespace
}  // namespace Tavoro
