// The real `tavoro` executable with its outside services: a run that crashes, and the next run
// that reports it, sends it and fetches the remote settings from a server of our own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "data/FetchedRemoteSettings.h"
#include "services/crash/CrashReportStore.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::LocalHttpServer;
using ::Tavoro::Test::TempDir;

std::filesystem::path Binary() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "tavoro"; }

// A run of the game; its output is read as it comes.
class Game {
 public:
  explicit Game(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "HOME=/tmp"};
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), Binary().string());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fd_ = out[0];
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) close(fd_);
  }
  // Reads output until a line holds `text` (false at the end of the output or after the guard).
  bool WaitFor(const std::string& text, int guardMs = 20000) {
    char buf[4096];
    while (output_.find(text) == std::string::npos) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, guardMs) <= 0) return false;
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // The wait status, after reading the rest of the output.
  int Wait() {
    WaitFor("\x01never");
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  void Signal(int sig) { kill(pid_, sig); }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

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
