/*
 * Tests the shared popup pieces on small hand-built nodes instead of a loaded scene: opening and
 * closing motions, looping button effects, the typed-text dialog and the choice of coin picture.
 * Components are configured first and then attached to the harness world, after which the test
 * advances time and samples scale, angle, text or visibility. The dialog tests work through the
 * message bus, with a show message going in and a reward message and a callback coming out.
 */
#include <gtest/gtest.h>

#include "engine/reactive/MessageBus.h"
#include "engine/ui/UiComponents.h"
#include "messages/Messages.h"
#include "popups/EffectAnimButtons.h"
#include "popups/PopupBase.h"
#include "popups/ShowPopupAnimUi.h"
#include "popups/SpriteIcon.h"
#include "popups/TweeningPopup.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::Harness;

// Plain pointers to what the harness world holds, so they are good only while the harness and the
// node live.
struct Popup {
  GameObject* node;
  PopupBase* popup;
  TweeningPopup* tween;
};

// Builds a popup with its motion settings in place before it is attached, because the opening
// motion already applies on entering the world. For SCALE the punch is the final scale; for PUNCH
// it is the size of a swing around 1. Linear easing keeps values in mid-motion easy to predict.
Popup MakePopup(Harness& h, TypeAnimTweening type, Vec3 punch, bool visibleAtStart = true) {
  auto node = GameObject::Create("Popup", true);
  auto* tw = node->AddComponent<TweeningPopup>();
  tw->typeAnimTweening = type;
  tw->punch = punch;
  tw->openType = Ease::Linear;
  tw->closeType = Ease::Linear;
  auto* p = node->AddComponent<PopupBase>();
  p->enablePopupWhenStart = visibleAtStart;
  h.world().Attach(node, nullptr);
  return {node.get(), p, tw};
}

TEST(PopupBase, ScalePopupOpensFromOneToItsPunchAndReopensFromOne) {
  Harness h;
  auto p = MakePopup(h, TypeAnimTweening::SCALE, {1.2f, 1.2f, 1.2f});
  EXPECT_EQ(p.node->transform().localScale(), Vec3::One()) << "the open starts at (1, 1, 1)";
  h.Seconds(0.35);
  EXPECT_NEAR(p.node->transform().localScale().x, 1.2f, 1e-4);

  p.popup->ClickClose();
  // Still visible after 0.05 seconds and hidden by 0.15, so the node is switched off at the end of
  // the motion and not on the click.
  h.Seconds(0.05);
  EXPECT_TRUE(p.node->activeSelf());
  h.Seconds(0.1);
  EXPECT_FALSE(p.node->activeSelf()) << "hidden once the closing motion ends";
  EXPECT_EQ(p.node->transform().localScale(), Vec3::One()) << "scale reset after the close";

  p.node->SetActive(true);
  EXPECT_EQ(p.node->transform().localScale(), Vec3::One()) << "reopening starts at one, not at closeValue";
  h.Seconds(0.15);
  EXPECT_GT(p.node->transform().localScale().x, 1.05f);
}

TEST(PopupBase, PunchPopupSwingsAndSettlesAndStartHidesIt) {
  Harness h;
  auto p = MakePopup(h, TypeAnimTweening::PUNCH, {0.1f, 0.1f, 0.1f}, false);
  EXPECT_TRUE(p.node->activeSelf());
  // The hiding happens on the first frame, not on attaching, which gives the component time to
  // wake and subscribe.
  h.Frames(1);
  EXPECT_FALSE(p.node->activeSelf()) << "hidden at start, but alive and subscribed";
  p.node->SetActive(true);
  // A punch ends at the scale it began with, so the end value alone could not show that anything
  // moved. The largest scale seen over the frames does.
  float peak = 1;
  for (int i = 0; i < 18; ++i) {
    h.Frames(1);
    peak = std::max(peak, p.node->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_NEAR(p.node->transform().localScale().x, 1.0f, 1e-4);
}

TEST(PopupBase, WithoutMotionSettingsItOpensPlainlyAndCloseDoesNothing) {
  Harness h;
  auto node = GameObject::Create("Bare", true);
  auto* p = node->AddComponent<PopupBase>();
  p->enablePopupWhenStart = true;
  h.world().Attach(node, nullptr);
  h.Frames(1);
  p->ClickClose();
  // A full second rules out a close that is merely late: with no TweeningPopup on the node,
  // ClickClose leaves it open.
  h.Seconds(1);
  EXPECT_TRUE(node->activeSelf());
}

TEST(ButtonEffects, StartStopAndReset) {
  Harness h;
  auto node = GameObject::Create("Btn", true);
  auto* punch = node->AddComponent<PunchEffectAnim>();
  auto* rot = node->AddComponent<RotationEffectAnim>();
  auto* shake = node->AddComponent<ShakeEffefctAnim>();
  h.world().Attach(node, nullptr);

  // With nothing running, a stop only resets.
  node->transform().SetLocalScale({3, 3, 3});
  // The scale of 3 set above must go back to 1 even though no effect ever ran, and no tween may be
  // created on the way.
  punch->HandleAnim(false);
  EXPECT_EQ(node->transform().localScale(), Vec3::One());
  EXPECT_EQ(punch->tween, nullptr);

  rot->EaseType1 = Ease::Linear;
  rot->HandleAnim(true);
  h.Seconds(0.5);
  // Two turns a second is 720 degrees, so half a second gives 360.
  EXPECT_NEAR(node->transform().localEulerAngles().z, 360, 2) << "two turns a second";
  h.Seconds(0.6);
  // After 1.1 seconds an unbroken turn would read 792 degrees. Starting again at the 1-second mark
  // leaves 0.1 seconds of turning, about 72.
  EXPECT_LT(node->transform().localEulerAngles().z, 200) << "each cycle restarts from the start angle";
  rot->HandleAnim(false);
  EXPECT_EQ(node->transform().localEulerAngles(), Vec3::Zero());
  // Time is run on to show that the stopped tween no longer writes the angle.
  h.Seconds(0.2);
  EXPECT_EQ(node->transform().localEulerAngles(), Vec3::Zero()) << "killed where it stood";

  shake->HandleAnim(true);
  // The first handle is kept so that its end can be checked after the second start has replaced it
  // in the field.
  auto first = shake->tween;
  shake->HandleAnim(true);
  EXPECT_FALSE(first->IsActive()) << "a second start replaces the running effect";
  h.Seconds(3);
  EXPECT_TRUE(shake->tween->IsActive()) << "loops without end by default";
}

TEST(ObjectEffects, AnimByTweeingTwiceWithinTheDelayPunchesTwiceInARow) {
  Harness h;
  auto node = GameObject::Create("Deco", true);
  auto* fx = node->AddComponent<AnimByTweeing>();
  fx->delayTime = 0.5f;
  fx->duration = 0.4f;
  h.world().Attach(node, nullptr);
  fx->Open();
  h.Seconds(0.2);
  // The second call comes at 0.2 seconds, inside the first delay of 0.5. At 0.4 the node is still
  // at zero scale and at 0.55 it is not, so the second call did not restart the wait, which would
  // have lasted until 0.7. By 1.55 both punches are over and the scale rests at 1.
  fx->Open();
  EXPECT_EQ(node->transform().localScale(), Vec3::Zero());
  h.Seconds(0.2);
  EXPECT_EQ(node->transform().localScale(), Vec3::Zero()) << "invisible until the first delay ends";
  h.Seconds(0.15);
  EXPECT_NE(node->transform().localScale(), Vec3::Zero());
  h.Seconds(1.0);
  EXPECT_NEAR(node->transform().localScale().x, 1.0f, 1e-4);
}

// Builds the dialog and its label by hand and collects the rewards it publishes. The subscription
// is declared after the vector and the harness, so it is destroyed before either. The frame at the
// end of SetUp lets the dialog start and hide itself, which the first test relies on.
struct DialogFixture : ::testing::Test {
  Harness h;
  GameObject* box = nullptr;
  Text* label = nullptr;
  ShowPopupAnimUi* dialog = nullptr;
  std::vector<RecievedItemMessage> rewards;
  Subscription sub;
  void SetUp() override {
    auto node = GameObject::Create("Dialog", true);
    auto text = GameObject::Create("Text", true);
    label = text->AddComponent<Text>();
    dialog = node->AddComponent<ShowPopupAnimUi>();
    dialog->content = label;
    dialog->duration = 1;
    box = h.world().Attach(node, nullptr);
    h.world().Attach(text, box);
    sub = MessageBus::Default().Receive<RecievedItemMessage>([this](const RecievedItemMessage& m) { rewards.push_back(m); });
    h.Frames(1);
  }
};

TEST_F(DialogFixture, TypesTheTextThenPaysTheRewardAndCallsBack) {
  EXPECT_FALSE(box->activeSelf());
  std::vector<bool> done;
  MessageBus::Default().Publish(ShowPopupAnimMessage{"Hello there", [&](bool ok) { done.push_back(ok); }, true});
  EXPECT_TRUE(box->activeSelf());
  // Typing takes the 1 second set as duration, so halfway some but not all of the 11 characters
  // are there, and at 1.1 seconds the text is complete.
  h.Seconds(0.5);
  EXPECT_GT(label->text.size(), 0u);
  EXPECT_LT(label->text.size(), 11u);
  h.Seconds(0.6);
  EXPECT_EQ(label->text, "Hello there");
  // The final true in the message asks for the reward, which is 5 bombs; the callback is told true
  // once the typing ends.
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].TypeReceiveItem, ItemType::BOMB);
  EXPECT_EQ(rewards[0].number, 5);
  EXPECT_FALSE(rewards[0].activeBtnAds);
  EXPECT_TRUE(rewards[0].AutoClose);
  EXPECT_EQ(done, (std::vector<bool>{true}));
}

TEST_F(DialogFixture, AnEmptyTextHidesTheBoxButTheTypingStillCallsBack) {
  int done = 0;
  MessageBus::Default().Publish(ShowPopupAnimMessage{"Typing away", [&](bool) { ++done; }, false});
  h.Seconds(0.3);
  // A default message, with no text, arrives 0.3 seconds into the typing. It hides the box but
  // does not cancel the first message's callback, which must come exactly once.
  MessageBus::Default().Publish(ShowPopupAnimMessage{});
  EXPECT_FALSE(box->activeSelf());
  h.Seconds(1);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(rewards.empty());
  // With a null callback the typing still has to run to its end.
  MessageBus::Default().Publish(ShowPopupAnimMessage{"No callback", nullptr, false});
  h.Seconds(1.1);
  EXPECT_EQ(label->text, "No callback");
}

TEST(SpriteIcon, CoinPictureByAmount) {
  Harness h;
  SpriteIcon icons;
  icons.pathIconCoin1 = "Image/icons/coin1";
  icons.pathIconCoin100 = "Image/icons/coin100";
  icons.pathIconCoin500 = "Image/icons/coin500";
  icons.pathIconCoin1000 = "Image/icons/coin1000";
  // Amounts on both sides of each threshold: 99 and 100, 499 and 500, 999 and 1000. A threshold
  // itself belongs to the higher picture.
  const std::pair<int, std::string> table[] = {{0, "Image/icons/coin1"},     {99, "Image/icons/coin1"},
                                               {100, "Image/icons/coin100"}, {499, "Image/icons/coin100"},
                                               {500, "Image/icons/coin500"}, {999, "Image/icons/coin500"},
                                               {1000, "Image/icons/coin1000"}, {250000, "Image/icons/coin1000"}};
  for (const auto& [amount, path] : table) {
    auto s = icons.GetSpriteCoinWithNumber(amount);
    ASSERT_NE(s, nullptr) << amount;
    EXPECT_EQ(s->path, path) << amount;
  }
  // A negative amount matches no picture, and a path without a file also gives null.
  EXPECT_EQ(icons.GetSpriteCoinWithNumber(-1), nullptr);
  icons.pathIconBom = "Image/icons/no_such_picture";
  EXPECT_EQ(icons.iconBomb(), nullptr);
}

}  // namespace
}  // namespace Tavoro
