/*
 * Shared setup for the popup tests: it installs recording services, starts a harness and by
 * default loads the PopupsTest scene, and it offers a collector for published messages.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "messages/Messages.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"

namespace Tavoro::PopupsTest {

// A fresh profile, recorded analytics and the popups' test scene.
struct Fixture {
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::unique_ptr<::Tavoro::Test::Harness> h;

  explicit Fixture(const std::filesystem::path& assets = ::Tavoro::Test::Harness::DefaultAssets(), bool load = true) {
    InstallGameServices({.analytics = analytics});
    // Made after the services are installed, so the scene finds the recorder from its first frame.
    h = std::make_unique<::Tavoro::Test::Harness>(assets);
    if (load) {
      h->Load("PopupsTest");
      h->Frames(2);
    }
  }
  ~Fixture() {
    // The scene goes first, while the services it uses are still installed; only then are the
    // defaults put back.
    h.reset();
    InstallGameServices({});
  }
  World& world() { return h->world(); }
  GameObject* Find(const std::string& path) { return h->Find(path); }
};

// Collects every record of one type published while it lives.
template <class T>
struct Catch {
  // Declared before the subscription, so it outlives the handler that fills it.
  std::vector<T> got;
  Subscription sub = MessageBus::Default().Receive<T>([this](const T& m) { got.push_back(m); });
};

}  // namespace Tavoro::PopupsTest
