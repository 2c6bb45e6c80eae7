/*
 * Covers the three accessibility settings from the switch in the settings popup, through the
 * stored integer, to the effect on popups, shakes and the screen transition. AccessibilityPrefs
 * moves values between the store and the static Accessibility state that the rest of the engine
 * reads. That state outlives a scene, so a test that changes it has to put the defaults back
 * before the next one runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/AccessibilityPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/Accessibility.h"
#include "engine/scene/NodeTweens.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/UiComponents.h"
#include "popups/TweeningPopup.h"
#include "screens/ScreenTransition.h"
#include "screens/SettingPopupUi.h"
#include "tests/support/SocialPopupsScene.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::SocialPopupsScene;

// The popup scene plus a reset of the global settings on destruction, which also runs when an
// ASSERT leaves the test early.
struct AccessSettings : SocialPopupsScene {
  ~AccessSettings() { Accessibility::Reset(); }
  // Opens the popup through its button, as a player would, and gives it one frame before handing
  // it out.
  SettingPopupUi* Open() {
    Load();
    EXPECT_TRUE(h->Tap("Canvas/BtnOpenSettings"));
    h->Frames(1);
    return h->Find("Canvas/SettingPopup")->GetComponent<SettingPopupUi>();
  }
  // The fallback of -1 tells a key that was never written from one stored as 0.
  int Stored(const char* key) { return GameData::Instance().Store().GetInt(key, -1); }
};

TEST(AccessibilitySettings, EachToggleIsStoredAndTakesEffectAtOnceAndTwoTapsRestoreIt) {
  AccessSettings s;
  SettingPopupUi* popup = s.Open();
  struct Toggle {
    const char* row;
    const char* key;
    GameObject* on;
    GameObject* off;
    // A plain function pointer is enough, since the lambdas below capture nothing and read static
    // state.
    bool (*applied)();
  };
  const Toggle toggles[] = {
      {"ColorVisionRow", AccessibilityPrefs::kColorVisionMode, popup->OnColorVision, popup->OffColorVision, [] { return Accessibility::ColorVision(); }},
      {"LargeTextRow", AccessibilityPrefs::kLargeText, popup->OnLargeText, popup->OffLargeText,
       [] { return Accessibility::TextScale() == Accessibility::kLargeTextScale; }},
      {"ReducedMotionRow", AccessibilityPrefs::kReducedMotion, popup->OnReducedMotion, popup->OffReducedMotion, [] { return Accessibility::ReducedMotion(); }},
  };
  // The second tap returns a row to off, so the three rows do not affect each other and all start
  // from the defaults.
  for (const auto& t : toggles) {
    ASSERT_NE(t.on, nullptr) << t.row;
    ASSERT_NE(t.off, nullptr) << t.row;
    EXPECT_FALSE(t.on->activeSelf()) << t.row << " is off on a new profile";
    EXPECT_TRUE(t.off->activeSelf()) << t.row;
    EXPECT_EQ(s.Stored(t.key), 0) << t.row << ": created on first read";
    ASSERT_TRUE(s.h->Tap(std::string("Canvas/SettingPopup/Panel/") + t.row)) << t.row;
    EXPECT_TRUE(t.on->activeSelf()) << t.row;
    EXPECT_FALSE(t.off->activeSelf()) << t.row;
    EXPECT_EQ(s.Stored(t.key), 1) << t.row;
    EXPECT_TRUE(t.applied()) << t.row << " applies without a restart";
    ASSERT_TRUE(s.h->Tap(std::string("Canvas/SettingPopup/Panel/") + t.row));
    EXPECT_FALSE(t.on->activeSelf()) << t.row;
    EXPECT_EQ(s.Stored(t.key), 0) << t.row;
    EXPECT_FALSE(t.applied()) << t.row;
  }
}

TEST(AccessibilitySettings, StoredValuesApplyAtStartAndBadOnesReadAsOff) {
  MemoryPreferenceStore store;
  store.SetInt(AccessibilityPrefs::kColorVisionMode, 1);
  store.SetInt(AccessibilityPrefs::kLargeText, 1);
  // Valid values are 0 and 1. The 7 must read as off, be logged and be overwritten with 0, so that
  // the next start finds a good value.
  store.SetInt(AccessibilityPrefs::kReducedMotion, 7);
  ::Tavoro::Test::Harness h;
  AccessibilityPrefs::Load(&store);
  EXPECT_TRUE(Accessibility::ColorVision());
  EXPECT_EQ(Accessibility::TextScale(), Accessibility::kLargeTextScale);
  EXPECT_FALSE(Accessibility::ReducedMotion());
  EXPECT_EQ(store.GetInt(AccessibilityPrefs::kReducedMotion, -1), 0) << "the bad value is replaced";
  EXPECT_TRUE(h.Logged("ReducedMotion holds 7"));
  // Loading without a store also leaves the defaults in the static state for the tests that
  // follow.
  AccessibilityPrefs::Load(nullptr);
  EXPECT_FALSE(Accessibility::ColorVision()) << "no store: the defaults";
  EXPECT_EQ(Accessibility::TextScale(), 1.0f);
}

// The settings popup opens with a springy scale; with reduced motion it fades in at its own size
// instead, and closes by fading out, every graphic ending at its own alpha.
TEST(AccessibilitySettings, ReducedMotionOpensAndClosesThePopupByAShortFadeWithoutScaling) {
  AccessSettings s;
  SettingPopupUi* popup = s.Open();
  GameObject* node = popup->gameObject();
  // A few frames in, the opening scale is still on its way, so it differs from 1.
  s.h->Frames(3);
  EXPECT_NE(node->transform().localScale().x, 1.0f) << "plain: the opening motion scales the popup";
  popup->ClickClose();
  s.h->Seconds(0.5);
  ASSERT_FALSE(node->activeSelf());

  AccessibilityPrefs::SetReducedMotion(true);
  auto* panel = s.h->Find("Canvas/SettingPopup/Panel")->GetComponent<Image>();
  // Taken while the popup is closed: this is the panel's resting alpha, which the fades have to
  // return to exactly.
  const float alpha = panel->color.a;
  ASSERT_TRUE(s.h->Tap("Canvas/BtnOpenSettings"));
  // Starts at the resting value and keeps the minimum over the frames, so the check does not
  // depend on which frame is the most transparent.
  float lowest = alpha;
  for (int i = 0; i < 12; ++i) {
    s.h->Frames(1);
    EXPECT_EQ(node->transform().localScale().x, 1.0f) << "frame " << i << ": no scale motion";
    lowest = std::min(lowest, panel->color.a);
  }
  EXPECT_LT(lowest, alpha * 0.6f) << "it fades in";
  EXPECT_FLOAT_EQ(panel->color.a, alpha) << "and ends at the panel's own alpha";
  EXPECT_FALSE(node->GetComponent<TweeningPopup>()->Fading());

  popup->ClickClose();
  s.h->Frames(3);
  EXPECT_TRUE(node->activeSelf()) << "the fade out takes a moment";
  EXPECT_LT(panel->color.a, alpha);
  s.h->Seconds(Accessibility::kFadeSeconds + 0.05);
  EXPECT_FALSE(node->activeSelf());
  // The fade out ends at alpha 0 on screen, yet the colour must be back at its own value once the
  // node is inactive; otherwise the next opening would take a faded value as the target.
  EXPECT_FLOAT_EQ(panel->color.a, alpha) << "ready for the next opening";
}

TEST(AccessibilitySettings, ReducedMotionHoldsShakesStillButKeepsTheirLengthAndEnd) {
  ::Tavoro::Test::Harness h;
  GameObject* node = h.world().Attach(GameObject::Create("Shaken", true), nullptr);
  // The plain round comes first as the control: it proves that the measurement notices a shake at
  // all.
  for (bool reduced : {false, true}) {
    Accessibility::SetReducedMotion(reduced);
    bool done = false;
    Tw::ShakeRotation(node, 0.5f, 30, 10)->OnComplete([&] { done = true; });
    float moved = 0;
    // Twenty frames stay under the shake's 0.5 s and the 0.3 s afterwards goes beyond it. The
    // callback writes to a variable local to this round, so it has to have run before the round
    // ends.
    for (int i = 0; i < 20; ++i) {
      h.Frames(1);
      moved = std::max(moved, std::fabs(node->transform().localEulerAngles().z));
    }
    EXPECT_EQ(moved > 1, !reduced) << (reduced ? "reduced: still" : "plain: it shakes");
    EXPECT_FALSE(done) << "half a second has not passed";
    h.Seconds(0.3);
    EXPECT_TRUE(done) << "whatever waits for the end still gets it";
  }
  // The loop ends with reduced motion on.
  Accessibility::Reset();
}

TEST(AccessibilitySettings, ReducedMotionCoversTheScreenByAFadeInsteadOfTheDrop) {
  ::Tavoro::Test::Harness h;
  // A transition built by hand in the persistent scene, with an Animator whose trigger history
  // shows which motion was asked for.
  auto node = GameObject::Create("SceneTransition", true);
  auto* anim = node->AddComponent<Animator>();
  auto* overlay = node->AddComponent<ScreenTransition>();
  h.world().Attach(node, nullptr, &h.world().PersistentScene());
  h.Frames(1);
  auto count = [&](const std::string& t) { return std::count(anim->history().begin(), anim->history().end(), "trigger:" + t); };
  Accessibility::SetReducedMotion(true);
  int actions = 0;
  overlay->SwitchScreen([&] { ++actions; });
  EXPECT_EQ(count("EndFade"), 1);
  EXPECT_EQ(count("End"), 0);
  // Stands in for the end of the covering motion. The action passed to SwitchScreen runs after
  // this call, once, whichever trigger was used.
  overlay->CompleteEnd();
  h.Frames(2);
  EXPECT_EQ(actions, 1) << "the switch goes on as before";
  Accessibility::Reset();
}

}  // namespace
}  // namespace Tavoro
