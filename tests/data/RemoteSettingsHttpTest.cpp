/*
 * Runs the desktop remote settings over real HTTP against a local test server, from the request
 * through validation to the saved copy and the provider that reads the factors. A good answer
 * replaces the values and is saved to the data folder; a bad one is refused as a whole and leaves
 * values and file alone. Without an answer, the saved copy is preferred to the local file, and
 * with neither there are no values. Since requests run in the background, a test must wait for the
 * client, run a frame and let the workers finish before it checks the results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/FetchedRemoteSettings.h"
#include "data/LocalRemoteSettings.h"
#include "data/RemoteSettingProvider.h"
#include "engine/scene/World.h"
#include "services/config/DesktopRemoteSettings.h"
#include "services/net/CurlHttpClient.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::LocalHttpServer;
using namespace std::chrono_literals;
using Values = FetchedRemoteSettings::Values;

// Holds the world, server and client shared by the tests, plus counters for the two notifications.
// Each Make replaces the subscriptions but not the counters, so a test that calls it repeatedly
// has to reset them.
struct RemoteSettingsHttp : ::testing::Test {
  ::Tavoro::Test::Harness h;
  LocalHttpServer server;
  std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
  int updated = 0;
  int completed = 0;
  Subscription onUpdated, onCompleted;

  // The fetch is already under way when this returns, and the handlers attached here still see its
  // outcome. An empty path passes an empty address, which means no fetch.
  std::shared_ptr<FetchedRemoteSettings> Make(const std::string& path, RemoteSettingsTimeouts timeouts = {1000ms, 1000ms}) {
    auto s = MakeDesktopRemoteSettings(h.dataDir(), path.empty() ? "" : server.Url(path), client, timeouts);
    onUpdated = s->OnUpdated([this] { ++updated; });
    onCompleted = s->OnFetchCompleted([this] { ++completed; });
    return s;
  }
  // The answer arrives, then the saved copy is written.
  void Settle() {
    // The order matters: first the network finishes, then a frame delivers the answer to the game
    // side, and only then is there a write for the workers to complete. Reading the saved file
    // earlier could find the old content.
    ASSERT_TRUE(client->WaitIdle(10s));
    h.Frames(1);
    h.SettleWorkers();
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next line runs.
  void WriteData(const char* name, const std::string& text) { std::ofstream(h.dataDir() / name) << text; }
  std::string ReadData(const char* name) {
    // A file that does not exist reads as empty text.
    std::ifstream in(h.dataDir() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(RemoteSettingsHttp, GoodValuesAreTakenKeptInTheDataFolderAndUsedOffline) {
  server.Route("/settings", LocalHttpServer::Json(R"({"SpawnRateFactor": 1.5, "EnemySpeedFactor": 0.75, "Bonus": -3})"));
  auto s = Make("/settings");
  EXPECT_EQ(s->KeyCount(), 0u);
  EXPECT_TRUE(s->Fetching());
  Settle();
  // Keys the game does not know are kept as well, and Bonus shows that a negative number is fine
  // for a key that is not one of the factors.
  EXPECT_EQ(s->values(), (Values{{"SpawnRateFactor", 1.5f}, {"EnemySpeedFactor", 0.75f}, {"Bonus", -3.0f}}));
  EXPECT_FLOAT_EQ(s->GetFloat("EnemySpeedFactor", 1), 0.75f);
  EXPECT_FLOAT_EQ(s->GetFloat("EnemyStrengthFactor", 1.25f), 1.25f);
  EXPECT_EQ(s->source(), "remote");
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(completed, 1);

  // The same answer again is no update, but a completed fetch.
  s->Fetch();
  // Completion is reported for every finished fetch, while an update is reported only when the
  // values differ.
  Settle();
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(completed, 2);

  // Offline, the next run starts from the saved values.
  std::string why;
  EXPECT_EQ(FetchedRemoteSettings::Parse(ReadData(FetchedRemoteSettings::kCacheFile), why), s->values()) << why;
  // Same data folder but no address, so the values can only come from the file written above.
  auto offline = MakeDesktopRemoteSettings(h.dataDir(), "", client);
  EXPECT_EQ(offline->values(), s->values());
  EXPECT_EQ(offline->source(), "cache");
  EXPECT_FALSE(offline->Fetching());
}

// One bad answer; reason is a piece of text that must appear in the log, not the full message.
struct Rejected {
  const char* name;
  LocalHttpServer::Answer answer;
  const char* reason;
};

// Covers malformed JSON, wrong types, range limits, bad keys and transport failures. One bad entry
// spoils the whole answer: the valid SpawnRateFactor beside "fast" is not taken either. Factors
// have tighter limits than other keys, with 0, -1 and 5000 all refused.
TEST_F(RemoteSettingsHttp, ABadAnswerIsRejectedWholeAndTheLastGoodValuesStay) {
  const Rejected cases[] = {
      {"not JSON", LocalHttpServer::Json("<html>maintenance</html>"), "not JSON"},
      {"NaN", LocalHttpServer::Json(R"({"SpawnRateFactor": NaN})"), "not JSON"},
      {"a list", LocalHttpServer::Json("[1, 2]"), "not a JSON object"},
      {"a text", LocalHttpServer::Json(R"({"SpawnRateFactor": 2, "EnemySpeedFactor": "fast"})"), "\"EnemySpeedFactor\" is not a number"},
      {"a bool", LocalHttpServer::Json(R"({"SpawnRateFactor": true})"), "\"SpawnRateFactor\" is not a number"},
      {"a nested object", LocalHttpServer::Json(R"({"SpawnRateFactor": {"v": 2}})"), "is not a number"},
      {"infinite", LocalHttpServer::Json(R"({"EnemySpeedFactor": 1e999})"), "EnemySpeedFactor"},
      {"a huge factor", LocalHttpServer::Json(R"({"SpawnRateFactor": 5000})"), "\"SpawnRateFactor\" is out of range"},
      {"a zero factor", LocalHttpServer::Json(R"({"EnemyStrengthFactor": 0})"), "\"EnemyStrengthFactor\" is out of range"},
      {"a negative factor", LocalHttpServer::Json(R"({"EnemySpeedFactor": -1})"), "\"EnemySpeedFactor\" is out of range"},
      {"an absurd value", LocalHttpServer::Json(R"({"Other": 1e12})"), "\"Other\" is out of range"},
      {"a strange key", LocalHttpServer::Json(R"({"../../etc": 1})"), "a key that is not a setting name"},
      {"a server error", LocalHttpServer::Text(500, R"({"SpawnRateFactor": 3})"), "HTTP 500"},
      {"not HTTP", LocalHttpServer::Garbage(), "BadAnswer"},
      {"too long", LocalHttpServer::Huge(1024 * 1024, true), "TooLarge"},
      {"a hanging server", LocalHttpServer::Hang(), "Timeout"},
  };
  // Seeds the last good state, which every case must leave byte for byte as it is.
  WriteData(FetchedRemoteSettings::kCacheFile, R"({"SpawnRateFactor": 2})");
  for (const auto& c : cases) {
    // The case's position in the array gives each one its own route, and below it also gives the
    // expected number of rejections so far.
    const std::string path = "/bad" + std::to_string(&c - cases);
    server.Route(path, c.answer);
    updated = completed = 0;
    // Short timeouts keep the hanging server case quick, well within the ten seconds Settle waits.
    auto s = Make(path, {300ms, 300ms});
    EXPECT_EQ(s->source(), "cache") << c.name;
    Settle();
    EXPECT_EQ(s->values(), (Values{{"SpawnRateFactor", 2.0f}})) << c.name;
    EXPECT_EQ(updated, 0) << c.name;
    // A refused answer still completes the fetch, so code waiting for completion is not left
    // hanging.
    EXPECT_EQ(completed, 1) << c.name;
    // The log accumulates over the loop, so after case i there must be exactly i + 1 rejections:
    // one per case, with no retries logged.
    EXPECT_EQ(h.LogCount(std::string("fetch rejected (")), static_cast<int>(&c - cases) + 1) << c.name;
    EXPECT_TRUE(h.Logged(c.reason)) << c.name << ": " << c.reason;
    EXPECT_EQ(ReadData(FetchedRemoteSettings::kCacheFile), R"({"SpawnRateFactor": 2})") << c.name << ": the saved values are not touched";
  }
}

TEST_F(RemoteSettingsHttp, OfflineTheSavedValuesWinOverTheLocalOnesAndWithoutEitherThereAreNone) {
  std::string closed;
  {
    // The server is destroyed at the end of this block, which leaves an address where nothing
    // listens any more.
    LocalHttpServer gone;
    closed = gone.Url("/settings");
  }
  auto fetchFrom = [&](const std::string& url) {
    auto s = MakeDesktopRemoteSettings(h.dataDir(), url, client, {300ms, 300ms});
    EXPECT_TRUE(client->WaitIdle(10s));
    h.Frames(1);
    return s;
  };
  // The files are added one at a time from here on, so each step shows which source takes
  // precedence over those already present.
  auto none = fetchFrom(closed);
  EXPECT_EQ(none->KeyCount(), 0u);
  EXPECT_EQ(none->source(), "none");

  WriteData(LocalRemoteSettings::kFileName, R"({"EnemySpeedFactor": 1.25})");
  auto local = fetchFrom(closed);
  EXPECT_EQ(local->values(), (Values{{"EnemySpeedFactor", 1.25f}}));
  EXPECT_EQ(local->source(), "local");

  WriteData(FetchedRemoteSettings::kCacheFile, R"({"EnemySpeedFactor": 0.5})");
  auto cached = fetchFrom(closed);
  EXPECT_EQ(cached->values(), (Values{{"EnemySpeedFactor", 0.5f}}));
  EXPECT_EQ(cached->source(), "cache");

  // The closing brace is missing, so the saved copy does not parse. The local file written earlier
  // is still there to take over.
  WriteData(FetchedRemoteSettings::kCacheFile, R"({"EnemySpeedFactor": "garbled")");
  auto damaged = fetchFrom(closed);
  EXPECT_EQ(damaged->source(), "local") << "an unreadable saved copy falls back to the local values";
}

TEST_F(RemoteSettingsHttp, TheProviderNeverWaitsAndReadsTheFactorsWhenTheFetchCompletes) {
  server.Route("/settings", LocalHttpServer::Held(LocalHttpServer::Json(R"({"EnemyStrengthFactor": 2.5})")));
  // Generous timeouts, so that holding the answer back during the 60 frames does not end in a
  // timeout.
  auto s = Make("/settings", {5000ms, 30000ms});
  RemoteSettingProvider::UseService(s);
  auto node = GameObject::Create("RemoteSettingProvider");
  auto* provider = node->AddComponent<RemoteSettingProvider>();
  h.world().Attach(node, nullptr);
  EXPECT_FALSE(provider->Ready());
  EXPECT_FLOAT_EQ(provider->EnemyStrengthFactor(), 1.0f);
  // Makes sure the request has reached the server; otherwise the frames below might run before
  // there is anything to wait for.
  ASSERT_TRUE(server.WaitForRequests("/settings", 1));
  const long frame = h.world().frameCount();
  h.Frames(60);
  EXPECT_EQ(h.world().frameCount(), frame + 60) << "the game runs on while the server thinks";
  EXPECT_FLOAT_EQ(provider->EnemyStrengthFactor(), 1.0f);
  server.Release("/settings");
  Settle();
  // The provider takes the new factor when the fetch completes, without being attached again.
  EXPECT_FLOAT_EQ(provider->EnemyStrengthFactor(), 2.5f);
  // The provider is removed and a frame run before the service is cleared, so nothing of either
  // remains for the next test.
  GameObject::Destroy(node.get());
  h.Frames(1);
  RemoteSettingProvider::UseService(nullptr);
}

}  // namespace
}  // namespace Tavoro
