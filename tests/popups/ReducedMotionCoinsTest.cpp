#include <gtest/gtest.h>

#include "engine/core/Accessibility.h"
#include "engine/ui/UiComponents.h"
#include "messages/EffectUIMessage.h"
#include "popups/EffectCollectionCoinUI.h"
#include "screens/UiManagerMultiScene.h"
#include "tests/popups/PopupsTestSupport.h"

namespace Tavoro {
namespace {

// With reduced motion the coins of a payment show on the counter and fade there instead of
// flying across the screen; they end hidden at their own alpha, ready for the next payment.
TEST(CoinFlight, WithReducedMotionTheCoinsShowOnTheCounterAndFadeInsteadOfFlying) {
  PopupsTest::Fixture f;
  Accessibility::SetReducedMotion(true);
  EffectUIMessage fly;
  fly.isOff = false;
  fly.posEnd = Vec3{300, 800, 0};
  MessageBus::Default().Publish(fly);
  GameObject* node = UiManagerMultiScene::singleton()->effectCollectCoinNode();
  ASSERT_NE(node, nullptr);
  auto* flight = node->GetComponent<EffectCollectionCoinUI>();
  ASSERT_FALSE(flight->images.empty());
  std::vector<float> alphas;
  for (GameObject* coin : flight->images) {
    ASSERT_TRUE(coin->activeSelf());
    const Vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, 300, 0.5f) << "on the counter at once";
    EXPECT_NEAR(p.y, 800, 0.5f);
    alphas.push_back(coin->GetComponent<Graphic>()->color.a);
  }
  f.h->Seconds(0.3);
  for (GameObject* coin : flight->images) {
    const Vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, 300, 0.5f) << "it does not move";
    EXPECT_NEAR(p.y, 800, 0.5f);
  }
  f.h->Seconds(1.0);
  for (size_t i = 0; i < flight->images.size(); ++i) {
    EXPECT_FALSE(flight->images[i]->activeSelf()) << "faded out";
    EXPECT_FLOAT_EQ(flight->images[i]->GetComponent<Graphic>()->color.a, alphas[i]) << "its alpha back for the next payment";
  }
  Accessibility::Reset();
}

}  // namespace
}  // namespace Tavoro
