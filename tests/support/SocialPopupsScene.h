/*
 * Swaps the process-wide services for test ones while an object lives. The constructor resets the
 * game data, installs analytics, network and endpoints and then makes the harness; the destructor
 * undoes this with the harness first. Because that state is global, two of these scenes must not
 * overlap.
 */
#pragma once

#include <memory>

#include "data/GameData.h"
#include "engine/ui/Device.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/config/Endpoints.h"
#include "services/social/DesktopSocialNetwork.h"
#include "services/social/SocialNetwork.h"
#include "tests/support/Harness.h"

namespace Tavoro::Test {

// The settings and free-coins popups in their development scene, with a fresh profile, recorded
// analytics, the desktop social network and endpoints of our own.
struct SocialPopupsScene {
  // Names under .test are reserved and belong to no real site.
  static constexpr const char* kStore = "https://store.test/tavoro";
  static constexpr const char* kMaker = "https://social.test/tavorogames";
  static constexpr const char* kGroup = "https://social.test/groups/tavoro";
  static constexpr const char* kChannel = "https://video.test/@tavoro";
  static constexpr const char* kPhotos = "https://photos.test/tavoro";

  // Kept here as well as installed, so a test can read what was recorded.
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<DesktopSocialNetwork> sdk = std::make_shared<DesktopSocialNetwork>();
  std::unique_ptr<Harness> h;

  explicit SocialPopupsScene(DesktopSocialBehaviour social = DesktopSocialBehaviour::Ok) {
    GameData::ResetForTests();
    Analytics::Set(analytics);
    Device::Reset();
    DesktopSocialNetwork::SetBehaviour(social);
    SocialNetwork::Set(sdk);
    Endpoints e;
    e.storePage = kStore;
    e.makerPage = kMaker;
    e.groupPage = kGroup;
    e.videoChannel = kChannel;
    e.photoPage = kPhotos;
    Endpoints::Use(e);
    // Made last, so that it starts with the services above in place.
    h = std::make_unique<Harness>();
  }
  ~SocialPopupsScene() {
    // Destroyed by hand, as members would otherwise go only after this body, when the services are
    // already reset.
    h.reset();
    DesktopSocialNetwork::SetBehaviour(DesktopSocialBehaviour::Ok);
    SocialNetwork::Set(nullptr);
    Endpoints::Reset();
    Device::Reset();
    Analytics::Set(nullptr);
    GameData::ResetForTests();
  }
  void Load() {
    h->Load("SocialPopupsTest");
    h->Frames(2);
  }
  // Lets the desktop network answer.
  void Answer() { h->Seconds(DesktopSocialNetwork::kAnswerSeconds + 0.05); }
  // A key never stored and a stored 0 both read as 0.
  int Flag(const char* key) { return GameData::Instance().Store().GetInt(key, 0); }
  void SetPlayDay(int day) {
    // Changes a copy and stores it whole, so the record's other fields keep their values.
    auto record = GameData::Instance().CurrentDay().Value();
    record.currentDay = day;
    GameData::Instance().CurrentDay().SetValue(record);
  }
};

}  // namespace Tavoro::Test
