/*
 * Checks the message bus and the reactive value through recorded callbacks: a handler appends to a
 * vector or raises a counter, and the test compares that record after each publish or set. The
 * subscription-lifetime case works on the shared default bus, so it also checks that no subscriber
 * is left there; the others use a bus or value of their own.
 */
#include <gtest/gtest.h>

#include "engine/reactive/MessageBus.h"
#include "engine/reactive/ReactiveValue.h"
#include "messages/Messages.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct Base {
  int v = 0;
};
struct Derived : Base {};

TEST(MessageBus, DeliversInSubscriptionOrderByExactTypeOnly) {
  MessageBus bus;
  std::vector<std::string> got;
  auto s1 = bus.Receive<Base>([&](const Base& b) { got.push_back("first " + std::to_string(b.v)); });
  auto s2 = bus.Receive<Base>([&](const Base& b) { got.push_back("second " + std::to_string(b.v)); });
  bus.Publish(Base{7});
  bus.Publish(Derived{});  // no delivery by base type
  bus.Publish(PlayGameMessage{});  // nobody listens: dropped
  EXPECT_EQ(got, (std::vector<std::string>{"first 7", "second 7"}));
  s1.Dispose();
  bus.Publish(Base{8});
  EXPECT_EQ(got.back(), "second 8");
  // Two records come from Base{7} and one from Base{8}; the disposed first subscriber adds
  // nothing.
  EXPECT_EQ(got.size(), 3u);
}

TEST(MessageBus, SubscriberMadeDuringDeliveryGetsOnlyTheRepublishedRecord) {
  // The popup host makes its overlay on the first record and publishes it again.
  MessageBus bus;
  int overlayGot = 0;
  bool overlayMade = false;
  Subscription overlay;
  auto host = bus.Receive<ShowShopMessage>([&](const ShowShopMessage& m) {
    // The publish at the end of this handler re-enters it. The flag is set before that, so the
    // inner call returns at once instead of making another overlay and recursing without end.
    if (overlayMade) return;
    overlayMade = true;
    overlay = bus.Receive<ShowShopMessage>([&](const ShowShopMessage&) { ++overlayGot; });
    bus.Publish(m);
  });
  bus.Publish(ShowShopMessage{});
  // One, not two: the outer delivery was already under way when the overlay subscribed and must
  // pass it by, so it sees the nested publish alone.
  EXPECT_EQ(overlayGot, 1);
  bus.Publish(ShowShopMessage{});
  EXPECT_EQ(overlayGot, 2) << "later records go straight to the existing overlay";
}

TEST(MessageBus, SubscriptionsEndWithTheirObject) {
  ::Tavoro::Test::Harness h;
  auto node = GameObject::Create("Listener");
  struct Listener : Component {};
  auto* c = node->AddComponent<Listener>();
  h.world().Attach(node, nullptr);
  int got = 0;
  c->AddTo(MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++got; }));
  MessageBus::Default().Publish(WinMessage{});
  GameObject::Destroy(node.get());
  // Destruction is deferred, so a frame has to pass before the subscription ends with its
  // component.
  h.Frames(1);
  MessageBus::Default().Publish(WinMessage{});
  EXPECT_EQ(got, 1);
  EXPECT_EQ(MessageBus::Default().SubscriberCount<WinMessage>(), 0u);
}

TEST(ReactiveValue, CurrentValueAtSubscriptionAndNoNotifyOnEqual) {
  ReactiveValue<int> coins(5);
  std::vector<int> seen;
  auto s = coins.Subscribe([&](const int& v) { seen.push_back(v); });
  coins.SetValue(5);
  coins.SetValue(6);
  EXPECT_EQ(seen, (std::vector<int>{5, 6}));

  // A custom equality decides what counts as a change.
  ReactiveValue<int> parity(1, [](const int& a, const int& b) { return a % 2 == b % 2; });
  int calls = 0;
  auto p = parity.Subscribe([&](const int&) { ++calls; });
  parity.SetValue(3);
  parity.SetValue(4);
  // The first call comes at subscription with 1. Setting 3 has the same parity and stays silent; 4
  // differs and makes the second call.
  EXPECT_EQ(calls, 2);
  s.Dispose();
  coins.SetValue(9);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace Tavoro
