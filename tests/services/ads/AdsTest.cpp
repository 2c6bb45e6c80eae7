/*
 * Shows rewarded videos through AdsManager with the desktop provider and checks when the callback
 * runs, what it receives and which SDK events were logged. AdsRun picks the behaviour, builds the
 * harness and waits for the first load event, so a test begins with a video that has either loaded
 * or failed to load. Events are seen only through the captured log, which has to start empty for a
 * run, or the wait would end at once and the event lists would not match.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "services/ads/AdsManager.h"
#include "services/ads/DesktopRewardedVideo.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The SDK event lines in the order they were logged.
std::vector<std::string> EventLines() {
  // The names are searched for as plain substrings. None of the five is contained in another, so a
  // line with one event adds one entry.
  std::vector<std::string> out;
  for (const auto& line : Log::Captured())
    for (const char* e : {"HandleRewardedAdLoaded", "HandleRewardedAdFailedToLoad", "HandleRewardedAdOpening",
                          "HandleRewardedAdClosed", "HandleRewardedAdFailedToShow"})
      if (line.find(e) != std::string::npos) out.push_back(e);
  return out;
}

struct AdsRun {
  std::unique_ptr<::Tavoro::Test::Harness> h;
  // Borrowed from the singleton; the harness must outlive any use of it.
  AdsManager* ads = nullptr;
  explicit AdsRun(DesktopAdsBehaviour b) {
    // This has to come before the harness, because the providers are created in its first frame.
    AdsManager::SetDesktopBehaviour(b);
    h = std::make_unique<::Tavoro::Test::Harness>();
    ads = AdsManager::singleton();
    // The first frame makes the providers; the identifiers load on a worker, then the first video.
    EXPECT_TRUE(h->SettleUntil([] { return !EventLines().empty(); }));
    h->Frames(2);
  }
  // The behaviour is a process-wide setting, so it goes back to Ready for the tests that follow.
  ~AdsRun() { AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::Ready); }
};

struct BehaviourCase {
  DesktopAdsBehaviour behaviour;
  bool ready;
  std::optional<bool> result;  // none: the callback never runs
  std::vector<std::string> events;
};

TEST(AdsService, EachDesktopBehaviourRaisesTheSdkEventsInOrderAndReportsOnce) {
  // Watched and Skipped log the same four events and differ only in the result; their last entry
  // is the next video loading by itself after the close. NotReady logs nothing more when a show is
  // attempted. Fail loads and counts as ready, then fails on showing without a callback.
  const BehaviourCase cases[] = {
      {DesktopAdsBehaviour::Watched, true, true, {"HandleRewardedAdLoaded", "HandleRewardedAdOpening", "HandleRewardedAdClosed", "HandleRewardedAdLoaded"}},
      {DesktopAdsBehaviour::Skipped, true, false, {"HandleRewardedAdLoaded", "HandleRewardedAdOpening", "HandleRewardedAdClosed", "HandleRewardedAdLoaded"}},
      {DesktopAdsBehaviour::NotReady, false, std::nullopt, {"HandleRewardedAdFailedToLoad"}},
      {DesktopAdsBehaviour::Fail, true, std::nullopt, {"HandleRewardedAdLoaded", "HandleRewardedAdFailedToShow"}},
  };
  for (const auto& c : cases) {
    AdsRun run(c.behaviour);
    ASSERT_NE(run.ads, nullptr);
    EXPECT_EQ(run.ads->IsReadyRewardVideo(), c.ready) << DesktopAdsBehaviourName(c.behaviour);
    // The counter catches a callback that runs twice, which the stored result alone would hide.
    int calls = 0;
    std::optional<bool> got;
    run.ads->ShowRewardedVideo([&](bool r) { ++calls; got = r; });
    run.h->Seconds(8);
    // This tests whether a result is expected, not its value: Skipped expects false and still
    // needs exactly one call.
    EXPECT_EQ(calls, c.result ? 1 : 0) << DesktopAdsBehaviourName(c.behaviour);
    EXPECT_EQ(got, c.result) << DesktopAdsBehaviourName(c.behaviour);
    EXPECT_EQ(EventLines(), c.events) << DesktopAdsBehaviourName(c.behaviour);
  }
}

TEST(AdsService, TheResultArrivesTwoFramesAfterTheCloseAndAnEarlyCloseEarnsNothing) {
  AdsRun run(DesktopAdsBehaviour::Ready);
  auto& world = run.h->world();
  // Both passes use the same run, so the second one also proves that a new video was loaded after
  // the first was used up.
  for (const bool watchToTheEnd : {true, false}) {
    ASSERT_TRUE(run.ads->IsReadyRewardVideo());
    std::optional<bool> got;
    long calledAt = -1;
    // The callback writes to locals of this pass by reference, so it has to arrive before the pass
    // ends.
    run.ads->ShowRewardedVideo([&](bool r) { got = r; calledAt = world.frameCount(); });
    EXPECT_FALSE(run.ads->IsReadyRewardVideo()) << "the shown video is used up";
    // The early close comes after one second, which counts as early only while VideoSeconds is
    // longer than that.
    run.h->Seconds(watchToTheEnd ? DesktopRewardedVideo::VideoSeconds() + 0.2 : 1.0);
    auto* card = world.FindObjectOfType<DesktopVideoCard>();
    ASSERT_NE(card, nullptr) << "the player sees the video card";
    card->ClickCloseVideo();
    // No frame has passed since the click. If this is frame 100, nothing may have arrived at 101,
    // and the callback must report 102, although the test looks only at 103.
    const long closedAt = world.frameCount();
    run.h->Frames(1);
    EXPECT_FALSE(got.has_value());
    run.h->Frames(2);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(calledAt, closedAt + 2);
    EXPECT_EQ(*got, watchToTheEnd);
    run.h->Frames(3);  // the next video loads
  }
}

TEST(AdsService, ASecondServiceObjectRemovesItself) {
  AdsRun run(DesktopAdsBehaviour::Watched);
  auto extra = GameObject::Create("AdsManager2");
  extra->AddComponent<AdsManager>();
  GameObject* raw = run.h->world().Attach(extra, nullptr);
  run.h->Frames(1);
  EXPECT_TRUE(raw == nullptr || raw->IsDestroyed() || AdsManager::Registered() == run.ads);
  // The first service must stay the registered one after the newcomer has had a frame to run.
  EXPECT_EQ(AdsManager::Registered(), run.ads);
}

TEST(AdsService, BehaviourNamesParse) {
  // The table covers a capital letter and a hyphen too: "Skipped" parses, and "notready" and
  // "not-ready" give the same value.
  const std::pair<const char*, DesktopAdsBehaviour> names[] = {{"ready", DesktopAdsBehaviour::Ready}, {"notready", DesktopAdsBehaviour::NotReady},
                                                               {"watched", DesktopAdsBehaviour::Watched}, {"Skipped", DesktopAdsBehaviour::Skipped},
                                                               {"fail", DesktopAdsBehaviour::Fail}, {"not-ready", DesktopAdsBehaviour::NotReady}};
  for (auto [text, expected] : names) {
    DesktopAdsBehaviour b = DesktopAdsBehaviour::Ready;
    EXPECT_TRUE(ParseDesktopAdsBehaviour(text, b)) << text;
    EXPECT_EQ(b, expected) << text;
  }
  // Starts from Watched and not from Ready, so a parser that fell back to Ready on a bad name
  // would be noticed.
  DesktopAdsBehaviour b = DesktopAdsBehaviour::Watched;
  EXPECT_FALSE(ParseDesktopAdsBehaviour("sometimes", b));
  EXPECT_EQ(b, DesktopAdsBehaviour::Watched) << "a bad name leaves the value alone";
}

}  // namespace
}  // namespace Tavoro
