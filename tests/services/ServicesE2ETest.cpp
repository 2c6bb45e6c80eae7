// The real `tavoro` executable with its outside services: a run that crashes, and the next run
// that reports it, sends it and fetches the remote settings from a server of our own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "data/FetchedRemoteSettings.h"
#include "services/crash/CrashReportStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::LocalHttpServer;
using ::Tavoro::Test::TempDir;
using Game = ::Tavoro::Test::GameProcess;

// Whether a child died of `sig`. Under the address sanitizer its own handler has the last word on
// the signals it watches and exits with an error instead.
bool DiedOf(int status, int sig) {
#if defined(__SANITIZE_ADDRESS__)
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE)) return true;
#endif
  return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ServicesE2E, ACrashedRunIsReportedSentAndTheRemoteSettingsArriveOnTheNextStart) {
  TempDir data;
  LocalHttpServer server;
  server.Route("/settings.json", LocalHttpServer::Json(R"({"SpawnRateFactor": 1.5, "EnemySpeedFactor": 0.8})"));
  server.Route("/crash", LocalHttpServer::Text(200, "thanks"));
  std::ofstream(data.path() / "Endpoints.json") << R"({"remoteSettings": ")" << server.Url("/settings.json") << R"(", "crashUpload": ")" << server.Url("/crash") << R"("})";
  const std::vector<std::string> common = {"--headless", "--window", "270x480", "--assets", ::Tavoro::Test::Harness::DefaultAssets().string(),
                                           "--data-dir", data.path().string(), "--scene", "PlatformTest"};

  {
    auto args = common;
    args.insert(args.end(), {"--seconds", "60"});
    Game first(args);
    ASSERT_TRUE(first.WaitFor("Crash reporting on")) << first.output();
    // By the first frame the crash handler knows the scene.
    ASSERT_TRUE(first.WaitFor("first frame at")) << first.output();
    first.Signal(SIGSEGV);
    const int status = first.Wait();
    ASSERT_TRUE(DiedOf(status, SIGSEGV)) << first.output();
  }
  const auto crashes = data.path() / CrashReportStore::kFolder;
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(crashes), {}), 1) << "one report";
  const std::string sentLine = "Crash report " + std::filesystem::directory_iterator(crashes)->path().stem().string() + ".txt sent";

  // The answers reach the game on its main thread some frames after the server saw the requests:
  // the run goes on until it has logged both, then is asked to stop.
  auto args = common;
  args.insert(args.end(), {"--seconds", "60"});
  Game second(args);
  ASSERT_TRUE(server.WaitForRequests("/crash", 1));
  ASSERT_TRUE(server.WaitForRequests("/settings.json", 1));
  ASSERT_TRUE(second.WaitFor("Remote settings: 2 values fetched")) << second.output();
  ASSERT_TRUE(second.WaitFor(sentLine)) << second.output();
  second.Signal(SIGTERM);
  const int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << second.output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << second.output();
  EXPECT_NE(second.output().find("The last run crashed: SIGSEGV (invalid memory access), sent by process"), std::string::npos) << second.output();
  EXPECT_NE(second.output().find("Remote settings: 2 values fetched"), std::string::npos) << second.output();
  const auto sent = server.Requests();
  const std::string& report = std::find_if(sent.begin(), sent.end(), [](auto& r) { return r.path == "/crash"; })->body;
  EXPECT_NE(report.find("scene: PlatformTest"), std::string::npos) << report;
  EXPECT_NE(report.find("thread: "), std::string::npos) << report;
  EXPECT_TRUE(CrashReportStore(crashes).Reports().empty()) << "the accepted report is gone";
  EXPECT_NE(Read(data.path() / "analytics.jsonl").find(R"("event":"crash_last_run")"), std::string::npos);
  std::string why;
  EXPECT_TRUE(FetchedRemoteSettings::Parse(Read(data.path() / FetchedRemoteSettings::kCacheFile), why)) << why;
}

TEST(ServicesE2E, TheSocialModeIsCheckedOnTheCommandLine) {
  TempDir data;
  Game bad({"--headless", "--data-dir", data.path().string(), "--social", "maybe"});
  const int status = bad.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(bad.output().find("expected ok, cancel or fail"), std::string::npos) << bad.output();
}

}  // namespace
}  // namespace Tavoro
