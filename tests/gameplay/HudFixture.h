/*
 * Base for tests that put HUD templates under a canvas: it starts a harness, records analytics and
 * notes each change of the effect lock with its time. Subscriptions end before the harness is
 * destroyed, and the analytics recorder is uninstalled last.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/Messages.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"

namespace Tavoro::HudTest {

// The real assets, a fresh profile, recorded analytics and one canvas to put templates under.
class HudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    analytics = std::make_shared<RecordingAnalytics>();
    // Installed before the harness starts, so events logged during its start are recorded too.
    InstallGameServices({.analytics = analytics});
    h = std::make_unique<::Tavoro::Test::Harness>();
    auto node = GameObject::Create("Canvas", true);
    node->AddComponent<Canvas>();
    canvas = h->world().Attach(node, nullptr, &h->world().PersistentScene());
    AddTo(MessageBus::Default().Receive<AnimEffectMessage>([this](const AnimEffectMessage& m) {
      lockChanges.push_back({Now(), m.animEffect});
    }));
  }
  void TearDown() override {
    // The handlers capture this fixture and read the world's time through Now(), so they must be
    // gone before h is.
    subs.clear();
    h.reset();
    InstallGameServices({});
  }

  GameObject* Make(const std::string& prefab) {
    GameObject* go = h->world().Instantiate(prefab, canvas);
    EXPECT_NE(go, nullptr) << prefab;
    return go;
  }
  // Unscaled time, so a changed time scale does not distort measured durations.
  double Now() { return h->world().time().unscaledTime; }
  void AddTo(Subscription s) { subs.push_back(std::move(s)); }
  // The effect lock as the last AnimEffectMessage left it.
  bool Locked() const { return !lockChanges.empty() && lockChanges.back().second; }

  std::unique_ptr<::Tavoro::Test::Harness> h;
  std::shared_ptr<RecordingAnalytics> analytics;
  GameObject* canvas = nullptr;
  // Time and state of each change. While it is empty, Locked() answers false.
  std::vector<std::pair<double, bool>> lockChanges;
  std::vector<Subscription> subs;
};

}  // namespace Tavoro::HudTest
