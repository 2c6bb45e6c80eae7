/*
 * Drives a HUD made from the Prefabs/GameplayUI template and checks what it shows and sends.
 * Changes in the game data must redraw its counters, while button handlers publish messages, ask
 * for a video or log an event unless the effect lock or a tutorial holds them back. The fixture's
 * subscriptions and its video stub append to one list of strings, so the order between messages
 * and videos can be checked too. A video ends when the test calls the stored callback. Other tests
 * follow the entry and exit animations, the background, the icon and the attention and sparkle
 * effects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ParticleSystem.h"
#include "gameplay/BombBtn.h"
#include "gameplay/EffectGetExtraWordUI.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/HandleWrongManyTime.h"
#include "popups/EffectAnimButtons.h"
#include "screens/ScreenTransition.h"
#include "tests/gameplay/HudFixture.h"

namespace Tavoro {

// Stands in for a button's attention effect and remembers what it was told.
class EffectProbe : public Component, public IHandleEffectAnimButton {
 public:
  // One entry per call, in order, so a test sees repeated calls as well as wrong values.
  std::vector<bool> calls;
  void HandleAnim(bool enable) override { calls.push_back(enable); }
};
TAVORO_COMPONENT(EffectProbe, "") {}

namespace HudTest {
namespace {

class HudScreen : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The stub keeps the callback instead of calling it, so the test decides when a video ends and
    // whether it counts as watched.
    GameplayUI::RewardedVideo() = [this](std::function<void(bool)> done) {
      order.push_back("video");
      videoDone = std::move(done);
    };
    root = Make("Prefabs/GameplayUI");
    ui = root->GetComponent<GameplayUI>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use ui
    // without checking it again.
    ASSERT_NE(ui, nullptr);
    auto& bus = MessageBus::Default();
    // These handlers capture this fixture, so their subscriptions go to AddTo, whose list the base
    // class clears in TearDown. A flag in a message becomes part of the recorded text, which lets
    // one list of strings hold all of them.
    AddTo(bus.Receive<BombMessage>([this](const BombMessage&) { order.push_back("bomb"); }));
    AddTo(bus.Receive<ShowShopMessage>([this](const ShowShopMessage&) { order.push_back("shop"); }));
    AddTo(bus.Receive<WrongManyTimesMessage>([this](const WrongManyTimesMessage& m) { order.push_back(m.enableAnim ? "wrong on" : "wrong off"); }));
    AddTo(bus.Receive<SpinMessage>([this](const SpinMessage& m) { order.push_back(m.openPopupAndSpin ? "spin and turn" : "spin"); }));
    AddTo(bus.Receive<EffectUIMessage>([this](const EffectUIMessage& m) { order.push_back(m.isOff ? "coins off" : "coins fly"); }));
    h->Frames(1);
  }
  void TearDown() override {
    // RewardedVideo() refers to a hook that lives outside the fixture, and the stub captures this,
    // so it must be gone before the fixture is.
    GameplayUI::RewardedVideo() = nullptr;
    HudFixture::TearDown();
  }
  bool Shown(Text* t) { return t->gameObject()->activeSelf(); }

  GameObject* root = nullptr;
  GameplayUI* ui = nullptr;
  std::vector<std::string> order;
  std::function<void(bool)> videoDone;
};

TEST_F(HudScreen, CountersRedrawOnEveryChange) {
  auto& data = GameData::Instance();
  data.Coin().SetValue(120);
  EXPECT_EQ(ui->coin->text, "120");
  data.Coin().SetValue(85);
  EXPECT_EQ(ui->coin->text, "85");
  data.CurrentLevelPlay().SetValue(12);
  EXPECT_EQ(ui->level->text, "Lv: 12");

  data.Bomb().SetValue(0);
  EXPECT_FALSE(Shown(ui->bomb));
  EXPECT_TRUE(Shown(ui->bombCoin)) << "the price shows instead of the count";
  data.Bomb().SetValue(3);
  EXPECT_TRUE(Shown(ui->bomb));
  EXPECT_EQ(ui->bomb->text, "3");
  EXPECT_FALSE(Shown(ui->bombCoin));
}

TEST_F(HudScreen, AFullExtraWordMeterShakesTheButtonUntilTheRewardIsClaimed) {
  auto table = GameData::Instance().ExtraWordData();
  ASSERT_NE(table, nullptr);
  const int needed = table->CurrentExtraWordToGetCoin();
  ASSERT_GT(needed, 0);
  auto& meter = table->ListExtraWordIsFound();
  // Changes the found count alone. The word list and the index are carried over from the current
  // value, so the goal read above still applies.
  auto set = [&](int found) {
    const auto now = meter.Value();
    meter.SetValue(ExtraWordConfig(now.extraWords, found, now.currentIndex));
  };
  set(needed - 1);
  // One short of the goal: were the goal 5, the text would read 4/5 and the button would keep
  // still.
  EXPECT_EQ(ui->extraWord->text, std::to_string(needed - 1) + "/" + std::to_string(needed));
  EXPECT_FALSE(ui->activeAnimBtnExtra);
  set(needed);
  EXPECT_TRUE(ui->activeAnimBtnExtra);
  ASSERT_TRUE(ui->tweenShake && ui->tweenShake->IsActive());
  // Holds on to the first tween, because the next change puts another in ui->tweenShake and the
  // old one must be seen to have stopped.
  auto first = ui->tweenShake;
  set(needed + 1);
  EXPECT_TRUE(ui->tweenShake->IsActive());
  EXPECT_FALSE(first->IsActive()) << "one shake at a time";
  h->Seconds(2.5);
  EXPECT_TRUE(ui->tweenShake->IsActive()) << "shakes endlessly";
  set(0);
  EXPECT_FALSE(ui->activeAnimBtnExtra);
  EXPECT_EQ(ui->tweenShake, nullptr);
  // A shake stopped in mid-swing would leave the button tilted, so its rotation has to be put back
  // as well.
  EXPECT_EQ(ui->btnExtra->transform().localEulerAngles(), Vec3(0, 0, 0));
}

// A handler, what it publishes when it may act, and its analytics event (at level 7).
struct ButtonCase {
  // The handler is invoked by this name, so the spelling must match exactly, as in ClicKExtraWord.
  const char* handler;
  // Uses the texts that HudScreen's subscriptions and video stub write into order, in the sequence
  // they are expected.
  std::vector<std::string> published;
  // Null when the press logs no event, as for ClickSpin.
  const char* event;
};

const std::vector<ButtonCase>& Buttons() {
  static const std::vector<ButtonCase> cases = {
      {"ClickBomb", {"bomb", "wrong off"}, "gameplay_btt_bomb_level_7"},
      {"ClickShop", {"shop"}, "gameplay_btt_coin_level_7"},
      {"ClickAds", {"wrong off", "video"}, "gameplay_btt_video_level_7"},
      {"ClickSpin", {"wrong off", "video"}, nullptr},
      {"ClickPause", {}, "gameplay_btt_pause_level_7"},
      {"ClicKExtraWord", {}, "gameplay_btt_extra_level_7"},
  };
  return cases;
}

TEST_F(HudScreen, ButtonsActAndLogTheirEventsWithTheLevelNumber) {
  GameData::Instance().CurrentLevelPlay().SetValue(7);
  for (const auto& c : Buttons()) {
    SCOPED_TRACE(c.handler);
    // One HUD serves all the cases, so both records are emptied before each press; otherwise the
    // traces of the last button would count for the next.
    order.clear();
    analytics->Clear();
    ASSERT_TRUE(ComponentRegistry::Instance().Invoke(ui, c.handler));
    EXPECT_EQ(order, c.published);
    if (c.event) EXPECT_EQ(analytics->Events(), std::vector<std::string>{c.event});
    else EXPECT_TRUE(analytics->Events().empty());
  }
  EXPECT_TRUE(h->Logged("Click Bomb"));
}

TEST_F(HudScreen, TheEffectLockAndTutorialsGateTheButtons) {
  auto& tut = GameData::Instance().Tutorials();
  // set puts the gate up and clear takes it down. bombWorks tells whether the bomb button still
  // acts in between.
  struct Gate {
    const char* name;
    std::function<void()> set, clear;
    bool bombWorks;
  };
  // The gates run one after another on the same HUD, so each is cleared before the next is set; a
  // leftover one would hide what the next does by itself.
  const std::vector<Gate> gates = {
      {"effect lock", [] { MessageBus::Default().Publish(AnimEffectMessage{true}); }, [] { MessageBus::Default().Publish(AnimEffectMessage{false}); }, false},
      {"letter tutorial", [&] { tut.tutorialPlay.SetBeginTut(); }, [&] { tut.tutorialPlay.SetDoneTut(); }, false},
      {"bomb tutorial", [&] { tut.tutorialUseBomb.SetBeginTut(); }, [&] { tut.tutorialUseBomb.SetDoneTut(); }, true},
      {"hint tutorial", [&] { tut.tutorialUseHint.SetBeginTut(); }, [&] { tut.tutorialUseHint.SetDoneTut(); }, true},
  };
  for (const auto& g : gates) {
    SCOPED_TRACE(g.name);
    g.set();
    for (const auto& c : Buttons()) {
      SCOPED_TRACE(c.handler);
      order.clear();
      analytics->Clear();
      ComponentRegistry::Instance().Invoke(ui, c.handler);
      // Of the 24 presses, six buttons under four gates, only two may act: ClickBomb in the bomb
      // tutorial and ClickBomb in the hint tutorial.
      const bool acts = std::string(c.handler) == "ClickBomb" && g.bombWorks;
      // Both records are needed, because some buttons leave a trace in only one: ClickSpin logs no
      // event, while ClickPause and ClicKExtraWord add nothing to order.
      EXPECT_EQ(order.empty(), !acts);
      EXPECT_EQ(analytics->Events().empty(), !acts);
    }
    // ClickLevel is not in the table. It is judged by the transition overlay, which must not have
    // been registered.
    ui->ClickLevel();
    EXPECT_EQ(ScreenTransition::Registered(), nullptr) << "no screen change while gated";
    g.clear();
  }
}

TEST_F(HudScreen, VideosPayOnlyWhenWatched) {
  auto& coins = GameData::Instance().Coin();
  coins.SetValue(10);
  ui->ClickAds();
  ASSERT_TRUE(videoDone);
  EXPECT_EQ(order, (std::vector<std::string>{"wrong off", "video"})) << "the attention stops before the video";
  // false means the video was not watched to its end, so the coins stay at 10.
  videoDone(false);
  EXPECT_EQ(coins.Value(), 10);
  order.clear();
  ui->ClickAds();
  videoDone(true);
  // A watched video is worth 35 coins here: 10 + 35 = 45. The coin flight is the last thing
  // published.
  EXPECT_EQ(coins.Value(), 45);
  EXPECT_EQ(order.back(), "coins fly");

  order.clear();
  ui->ClickSpin();
  videoDone(false);
  EXPECT_EQ(order, (std::vector<std::string>{"wrong off", "video"}));
  ui->ClickSpin();
  videoDone(true);
  // order still holds the entries of the unwatched spin, so only its last one is compared.
  EXPECT_EQ(order.back(), "spin and turn");
}

TEST_F(HudScreen, InBringsTheSecondGroupAfterTheFirstAndOutTakesBothAtOnce) {
  // A report carries 0 for an entry or 1 for an exit, together with the part that has finished.
  // when holds the time of the report at the same index.
  std::vector<std::pair<int, TypeCompleteGamplayUIAnim>> reports;
  std::vector<double> when;
  AnimUIMessage in{"In", [&](int io, TypeCompleteGamplayUIAnim t) {
                     reports.push_back({io, t});
                     when.push_back(Now());
                   }};
  const double t0 = Now();
  MessageBus::Default().Publish(in);
  EXPECT_EQ(ui->trigggerAnimUI, "In");
  h->Seconds(2);
  using T = TypeCompleteGamplayUIAnim;
  ASSERT_EQ(reports.size(), 3u) << "each part reports its In exactly once";
  EXPECT_EQ(reports[0], std::make_pair(0, T::GamePlay)) << "the first group enters first";
  // The two parts of the second group may finish in either order, so they are searched for and not
  // compared by position.
  std::vector<T> second = {reports[1].second, reports[2].second};
  EXPECT_NE(std::find(second.begin(), second.end(), T::BombBtn), second.end());
  EXPECT_NE(std::find(second.begin(), second.end(), T::HintBtn), second.end());
  EXPECT_GT(when[1] - t0, 0.8) << "the second group starts only after the first reported";

  reports.clear();
  when.clear();
  const double t1 = Now();
  MessageBus::Default().Publish(AnimUIMessage{"Out", [&](int io, TypeCompleteGamplayUIAnim t) {
                                                reports.push_back({io, t});
                                                when.push_back(Now());
                                              }});
  h->Seconds(1);
  ASSERT_EQ(reports.size(), 3u);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].first, 1);
    // The entry needed more than 0.8 s before its second report, so a limit of 0.5 s for each part
    // rules out an exit that waits for one group in the same way.
    EXPECT_LT(when[i] - t1, 0.5) << "all parts leave together";
  }
}

TEST_F(HudScreen, SetAnimTriggersOnlyTheGroupsItShould) {
  auto* first = ui->animatorspriorityFirst.at(0);
  auto* second = ui->animatorsprioritySecond.at(0);
  // A name other than "In" or "Out" must not reach the animators.
  ui->SetAnim("Sideways");
  EXPECT_FALSE(first->WasTriggered("Sideways"));
  ui->SetAnim("In");
  EXPECT_TRUE(first->WasTriggered("In"));
  EXPECT_FALSE(second->WasTriggered("In")) << "the second group waits for a report";
  // Reports the end of the first group's entry by hand, 0 standing for "In", so the second group
  // is triggered without any animation time passing.
  ui->CompleteAnimPriorityFirstUI(0, TypeCompleteGamplayUIAnim::GamePlay);
  EXPECT_TRUE(second->WasTriggered("In"));
  ui->SetAnim("Out");
  EXPECT_TRUE(first->WasTriggered("Out"));
  EXPECT_TRUE(second->WasTriggered("Out"));
}

TEST_F(HudScreen, TheBackgroundDimsBehindAStory) {
  auto* image = ui->bg->GetComponent<Image>();
  ui->SetBgAAnim(true);
  EXPECT_EQ(image->sprite, ui->square);
  EXPECT_EQ(image->color, Color(0, 0, 0, 0.4f));
  ui->SetBgAAnim(false);
  EXPECT_EQ(image->sprite, ui->bgSprite);
  EXPECT_EQ(image->color, Color::White());
  // With false as the second argument the image is switched off, yet its sprite is still swapped
  // to the square.
  ui->SetBgAAnim(true, false);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(image->sprite, ui->square);
}

TEST_F(HudScreen, TheBoosterIconFollowsTheBoard) {
  auto* btn = ui->btnBomb->GetComponent<BombBtn>();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->icon->sprite, btn->bombIcon) << "the scene's icon until the first press";
  MessageBus::Default().Publish(BombChangeIconMessage{true});
  EXPECT_EQ(btn->icon->sprite, btn->hintIcon);
  MessageBus::Default().Publish(BombChangeIconMessage{false});
  EXPECT_EQ(btn->icon->sprite, btn->bombIcon);
}

TEST_F(HudScreen, WrongManyTimesTogglesEveryEffectOnTheButton) {
  auto node = GameObject::Create("Helper", true);
  // Two probes on one object show that the message reaches both effects there and not just the
  // first one found.
  auto* a = node->AddComponent<EffectProbe>();
  auto* b = node->AddComponent<EffectProbe>();
  node->AddComponent<HandleWrongManyTime>();
  h->world().Attach(node, canvas);
  h->Frames(1);
  MessageBus::Default().Publish(WrongManyTimesMessage{true});
  MessageBus::Default().Publish(WrongManyTimesMessage{false});
  EXPECT_EQ(a->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(b->calls, (std::vector<bool>{true, false}));

  // The template's help buttons carry real effects: they start and stop.
  auto* punch = ui->btnAds->GetComponent<PunchEffectAnim>();
  ASSERT_NE(punch, nullptr);
  ui->btnAds->SetActive(true);
  MessageBus::Default().Publish(WrongManyTimesMessage{true});
  EXPECT_TRUE(punch->tween && punch->tween->IsActive());
  // ClickAds publishes the "wrong off" message itself before it asks for the video, and that
  // message ends the punch.
  ui->ClickAds();
  // A cleared tween and one that is no longer active both count as stopped.
  EXPECT_FALSE(punch->tween && punch->tween->IsActive()) << "a tap on the video button stops it";
}

TEST_F(HudScreen, ANewExtraWordFliesASparkleToTheButton) {
  // true extends the search to inactive objects, which is needed because the effect starts out
  // hidden.
  auto* fx = root->GetComponentInChildren<EffectGetExtraWordUI>(true);
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->gameObject()->activeSelf()) << "hidden until needed";
  MessageBus::Default().Publish(EffectExtraUIMessage{});
  EXPECT_TRUE(h->Logged("Effect Get Extra Word UI"));
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  GameObject* particle = fx->particleSystem->gameObject();
  EXPECT_TRUE(particle->activeSelf());
  EXPECT_TRUE(fx->particleSystem->isPlaying());
  // The extra 0.05 s carries the check past the end of the flight, which advances frame by frame.
  h->Seconds(fx->duration + 0.05);
  const Vec3 end = fx->endPosExtra->transform().localPosition();
  EXPECT_NEAR(particle->transform().localPosition().x, end.x, 1);
  EXPECT_NEAR(particle->transform().localPosition().y, end.y, 1);
  EXPECT_TRUE(particle->activeSelf()) << "lingers for delayOff";
  h->Seconds(fx->delayOff + 0.05);
  EXPECT_FALSE(particle->activeSelf());
  MessageBus::Default().Publish(EffectExtraUIMessage{});
  // Read right after publishing, with no frame in between, so the particle must already be back at
  // startPos and not on its way. Hence the much tighter tolerance.
  EXPECT_NEAR(particle->transform().localPosition().x, fx->startPos.x, 1e-3) << "each flight starts from the start";
}

}  // namespace
}  // namespace HudTest
}  // namespace Tavoro
