#pragma once

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "screens/UiManagerMultiScene.h"
#include "services/ads/AdsManager.h"
#include "tests/popups/PopupsTestSupport.h"
#include "tests/support/AssetTree.h"

namespace Tavoro::RewardsTest {

using PopupsTest::Catch;
using PopupsTest::Fixture;

// The rewards published while it lives, each once: the popup host hands the first reward of a
// screen on a second time (to the popup it has just made), within the same delivery.
struct Paid {
  std::vector<RecievedItemMessage> got;
  long lastFrame_ = -1;
  Subscription sub = MessageBus::Default().Receive<RecievedItemMessage>([this](const RecievedItemMessage& m) {
    const long frame = Time::frameCount();
    if (!got.empty() && frame == lastFrame_ && got.back().number == m.number && got.back().TypeReceiveItem == m.TypeReceiveItem) return;
    lastFrame_ = frame;
    got.push_back(m);
  });
};

// A spin table as the resource holds it: (percent, amount, itemType) per segment.
inline std::string SpinTable(const std::vector<std::vector<int>>& rows) {
  std::string s = "{\"spinReward\": [";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) s += ", ";
    s += "{\"percent\": " + std::to_string(rows[i][0]) + ", \"amount\": " + std::to_string(rows[i][1]) +
         ", \"itemType\": " + std::to_string(rows[i][2]) + "}";
  }
  return s + "]}";
}

// Effects of that name playing now.
inline int Playing(const std::string& name) {
  auto* sm = SoundManager::Registered();
  if (!sm) return 0;
  int n = 0;
  for (auto* s : sm->soundSources)
    if (s->isPlaying() && s->clip && s->clip->name == name) ++n;
  return n;
}

// Runs frames until the ads service has a video ready or has failed to load one (its
// identifiers load in the background first).
inline void WaitForVideo(Test::Harness& h) {
  h.SettleUntil([&h] { return AdsManager::singleton()->IsReadyRewardVideo() || h.Logged("HandleRewardedAdFailedToLoad"); });
}

// Sets the desktop videos' behaviour for one test and puts it back after.
struct AdsMode {
  explicit AdsMode(DesktopAdsBehaviour b) { AdsManager::SetDesktopBehaviour(b); }
  ~AdsMode() { AdsManager::SetDesktopBehaviour(DesktopAdsBehaviour::Ready); }
};

}  // namespace Tavoro::RewardsTest
