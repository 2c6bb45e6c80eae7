#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Accessibility.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// Labels drawn by the real text renderer at one pixel per canvas unit, the player's text scale
// switched between plain and larger.
struct TextScale : ::testing::Test {
  ::Tavoro::Test::Harness h;
  GameObject::Ptr node = GameObject::Create("Label", true);
  Text* label = node->AddComponent<Text>();
  void SetUp() override {
    h.UsePlatform(540, 960);
    h.Frames(1);
    ASSERT_NE(h.platform()->renderer(), nullptr);
  }
  void TearDown() override { Accessibility::Reset(); }
  TextRenderer& text() { return h.platform()->renderer()->text(); }
  Vec2 Drawn(Vec2 box) {
    const LabelTexture t = text().Render(*label, 1.0f, box);
    return t.texture ? Vec2{static_cast<float>(t.texture->width), static_cast<float>(t.texture->height)} : Vec2{0, 0};
  }
};

TEST_F(TextScale, LargerTextGrowsLabelsThatHaveRoomAndNeverPushesOneOutOfItsBox) {
  label->text = "Reduced motion";
  label->fontSize = 40;
  label->wrap = false;
  const Vec2 roomy{900, 200};
  const Vec2 plain = Drawn(roomy);
  ASSERT_GT(plain.x, 0);

  Accessibility::SetTextScale(Accessibility::kLargeTextScale);
  const Vec2 large = Drawn(roomy);
  EXPECT_NEAR(large.x / plain.x, 1.25, 0.06) << "a quarter wider";
  EXPECT_NEAR(large.y / plain.y, 1.25, 0.1);

  // A box that the plain label just fills: the larger label shrinks back to fit it.
  const Vec2 tight{plain.x + 4, plain.y + 4};
  const Vec2 fitted = Drawn(tight);
  EXPECT_LE(fitted.x, tight.x + 1);
  EXPECT_GE(fitted.x, plain.x - 1) << "never smaller than without the setting";

  // A label that already shrinks to fit keeps its own minimum.
  label->bestFit = true;
  label->minSize = 10;
  const Vec2 small{plain.x * 0.5f, plain.y};
  const Vec2 shrunk = Drawn(small);
  EXPECT_LE(shrunk.x, small.x + 1);
  EXPECT_GT(shrunk.x, 0);
}

TEST_F(TextScale, TheSizesFollowTheScaleAndBadScalesFallBackToPlain) {
  label->fontSize = 48;
  label->minSize = 12;
  struct Case {
    float scale;
    bool bestFit;
    int size, minSize;
    bool fit;
  };
  const Case cases[] = {
      {1.0f, false, 48, 12, false},  // plain: untouched
      {1.0f, true, 48, 12, true},
      {1.25f, false, 60, 48, true},  // grows, shrinks back no further than its own size
      {1.25f, true, 60, 12, true},   // grows, keeps its own minimum
      {2.0f, false, 96, 48, true},
  };
  for (const auto& c : cases) {
    Accessibility::SetTextScale(c.scale);
    label->bestFit = c.bestFit;
    const auto s = TextRenderer::SizingOf(*label);
    EXPECT_EQ(s.size, c.size) << c.scale << " " << c.bestFit;
    EXPECT_EQ(s.minSize, c.minSize) << c.scale << " " << c.bestFit;
    EXPECT_EQ(s.fit, c.fit) << c.scale << " " << c.bestFit;
  }
  for (float bad : {0.5f, 3.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Accessibility::SetTextScale(bad);
    EXPECT_EQ(Accessibility::TextScale(), 1.0f) << bad;
  }
  EXPECT_TRUE(h.Logged("out of range"));
}

}  // namespace
}  // namespace Tavoro
