/*
 * Steps one toast through its life on simulated time: fading in, replaced while showing by a
 * published message and by another direct call, then cleared and hidden. The requests all land on
 * one Toast object, so the pointer found at the start serves to the end.
 */
#include <gtest/gtest.h>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/ToastMessage.h"
#include "popups/Toast.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

TEST(Toast, ShowMakesASurvivingToastThatFadesInStaysAndGoes) {
  ::Tavoro::Test::Harness h;
  Toast::Show("Link copied!");
  auto* toast = h.world().FindObjectOfType<Toast>(true);
  ASSERT_NE(toast, nullptr);
  ASSERT_NE(toast->panel, nullptr);
  EXPECT_EQ(toast->gameObject()->scene(), &h.world().PersistentScene());
  EXPECT_EQ(toast->Showing(), "Link copied!");
  EXPECT_TRUE(toast->panel->activeSelf());
  h.Seconds(0.1);
  EXPECT_GT(toast->label->color.a, 0.0f);
  EXPECT_LT(toast->label->color.a, 1.0f) << "fading in";
  h.Seconds(1.0);
  EXPECT_FLOAT_EQ(toast->label->color.a, 1.0f);
  MessageBus::Default().Publish(ToastMessage{"Second", 0.5f});
  EXPECT_EQ(toast->Showing(), "Second") << "a newer toast replaces the one showing";
  Toast::Show("Third");
  EXPECT_EQ(h.world().FindObjectsOfType<Toast>(true).size(), 1u);
  // Covers the stay plus a fade at both ends, with 0.1 s to spare.
  h.Seconds(toast->seconds + 2 * Toast::kFadeSeconds + 0.1);
  EXPECT_EQ(toast->Showing(), "");
  EXPECT_FALSE(toast->panel->activeSelf());
}

}  // namespace
}  // namespace Tavoro
