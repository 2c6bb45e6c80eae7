// The crash handler is tested for real: this test binary starts itself again as a child (the
// environment says what to do) that installs the handler and crashes in a function with a name of
// its own; the parent reads the report the child left, as the next start would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/crash/CrashHandler.h"
#include "services/crash/CrashReportStore.h"
#include "services/crash/CrashReporting.h"
#include "services/crash/CrashlyticsInit.h"
#include "services/crash/DesktopCrashReporting.h"
#include "services/net/CurlHttpClient.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace Tavoro {

// The crashing functions: each keeps its own frame so the backtrace can name it.
[[gnu::noinline, gnu::noclone]] void TavoroCrashTestWriteThroughNull() {
  volatile int* volatile p = nullptr;
  *p = 42;
  asm volatile("");
}

[[gnu::noinline, gnu::noclone]] void TavoroCrashTestAbort() {
  std::abort();
  asm volatile("");
}

[[gnu::noinline, gnu::noclone]] void TavoroCrashTestBusError(const char* file) {
  const int fd = open(file, O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ftruncate(fd, 4096) != 0) _exit(10);
  auto* map = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  if (map == MAP_FAILED || ftruncate(fd, 0) != 0) _exit(11);
  map[100] = 1;  // the page no longer has a file behind it
  asm volatile("");
}

[[gnu::noinline, gnu::noclone]] void TavoroCrashTestDivideByZero() {
  volatile int zero = 0;
  volatile int result = 7 / zero;
  (void)result;
  raise(SIGFPE);  // where integer division does not trap
  asm volatile("");
}

[[gnu::noinline, gnu::noclone]] void TavoroCrashTestIllegalInstruction() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("ud2");
#else
  raise(SIGILL);
#endif
  asm volatile("");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
[[gnu::noinline, gnu::noclone]] void TavoroCrashTestThrowThroughNoexcept() noexcept {
  throw std::runtime_error("the level file vanished");
}
#pragma GCC diagnostic pop

[[gnu::noinline, gnu::noclone]] int TavoroCrashTestOverflowStack(int depth) {
  volatile char pad[4096];
  pad[depth % sizeof pad] = static_cast<char>(depth);
  return TavoroCrashTestOverflowStack(depth + 1) + pad[0];
}

void CrashWhileReporting() { TavoroCrashTestWriteThroughNull(); }

// Written to by malloc_stats() while it holds the allocator's lock: a crash here is a crash inside
// malloc, as heap corruption brings.
[[gnu::noinline, gnu::noclone]] ssize_t TavoroCrashTestWhileMallocIsLocked(void*, const char*, size_t size) {
  TavoroCrashTestWriteThroughNull();
  return static_cast<ssize_t>(size);
}

void CrashInsideMalloc() {
  // The allocator takes no locks at all while a process has one thread, as the game never has.
  std::thread([] { pause(); }).detach();
  // The thread's cache of small free blocks is emptied first (and left so), or an allocation in
  // the handler would be served from it without the lock.
  for (size_t size = 8; size <= 4096; size += 8)
    for (int i = 0; i < 16; ++i) asm volatile("" : : "r"(std::malloc(size)) : "memory");
  cookie_io_functions_t io{};
  io.write = &TavoroCrashTestWhileMallocIsLocked;
  FILE* crashing = fopencookie(nullptr, "w", io);
  if (!crashing) _exit(12);
  setvbuf(crashing, nullptr, _IONBF, 0);  // every line reaches the writer at once
  stderr = crashing;
  malloc_stats();
}

namespace {

constexpr const char* kWhatVar = "TAVORO_CRASH_CHILD";
constexpr const char* kDirVar = "TAVORO_CRASH_DIR";

// The child's whole life, before main: crash as told and never return.
const bool childRan = [] {
  const char* what = std::getenv(kWhatVar);
  if (!what) return false;
  const std::string w = what, dir = std::getenv(kDirVar);
  // A handler that looped would be ended by SIGALRM, which the parent tells apart.
  alarm(30);
  if (!CrashHandler::Install(dir, "9.8.7-test")) _exit(20);
  CrashHandler::SetScene("Gameplay");
  CrashHandler::SetLevel(42);
  if (w == "segv") TavoroCrashTestWriteThroughNull();
  else if (w == "abort") TavoroCrashTestAbort();
  else if (w == "bus") TavoroCrashTestBusError((dir + "/../bus.bin").c_str());
  else if (w == "fpe") TavoroCrashTestDivideByZero();
  else if (w == "ill") TavoroCrashTestIllegalInstruction();
  else if (w == "terminate") TavoroCrashTestThrowThroughNoexcept();
  else if (w == "overflow") TavoroCrashTestOverflowStack(0);
  else if (w == "inmalloc") CrashInsideMalloc();
  else if (w == "nested") {
    CrashHandler::SetInsideHandlerHook(&CrashWhileReporting);
    TavoroCrashTestAbort();
  }
  _exit(0);
}();

// Whether a child died of `sig`. Under the address sanitizer its own handler has the last word on
// the signals it watches and exits with an error instead.
bool DiedOf(int status, int sig) {
#if defined(__SANITIZE_ADDRESS__)
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE)) return true;
#endif
  return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

// Runs the child; its wait status.
int RunChild(const std::string& what, const std::filesystem::path& crashDir) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kWhatVar) + "=" + what);
  env.push_back(std::string(kDirVar) + "=" + crashDir.string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", name = "crash-child";
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The library's own terminate message is expected; keep the test output clean.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The backtrace part of a report.
std::string Backtrace(const std::string& report) {
  const auto at = report.find("backtrace:\n");
  return at == std::string::npos ? std::string() : report.substr(at);
}

struct CrashCase {
  const char* what;
  int signal;
  const char* function;
  const char* reason;
};

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReport, EachFatalEndLeavesOneReadableReportNamingTheCrashingFunction) {
  const CrashCase& c = GetParam();
  ::Tavoro::Test::TempDir dir;
  const auto folder = dir.path() / "crashes";
  std::filesystem::create_directories(folder);

  const int status = RunChild(c.what, folder);
  ASSERT_TRUE(DiedOf(status, c.signal)) << c.what << ": the child ended with status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                                         << ", signal " << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "none");

  CrashReportStore store(folder);
  const auto made = store.ProcessNew();
  ASSERT_EQ(made.size(), 1u) << c.what;
  const std::string report = Read(made[0]);
  EXPECT_EQ(report.rfind("Tavoro crash report\n", 0), 0u);
  EXPECT_NE(report.find(std::string("reason: ") + c.reason), std::string::npos) << report;
  for (const char* line : {"version: 9.8.7-test\n", "scene: Gameplay\n", "level: 42\n", "started: ", "time: 20", "end of report\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
  EXPECT_NE(Backtrace(report).find(std::string("Tavoro::") + c.function + "("), std::string::npos) << "demangled name of the crashing function in\n" << report;
  EXPECT_EQ(report.find("_ZN6Tavoro"), std::string::npos) << "names are made readable";

  EXPECT_TRUE(store.ProcessNew().empty()) << "a report is new only once";
  EXPECT_EQ(store.Reports().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    FatalSignalsAndTerminate, CrashReport,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "TavoroCrashTestWriteThroughNull", "SIGSEGV (invalid memory access), code 1, address 0x0"},
                      CrashCase{"abort", SIGABRT, "TavoroCrashTestAbort", "SIGABRT"},
                      CrashCase{"bus", SIGBUS, "TavoroCrashTestBusError", "SIGBUS"},
                      CrashCase{"fpe", SIGFPE, "TavoroCrashTestDivideByZero", "SIGFPE"},
                      CrashCase{"ill", SIGILL, "TavoroCrashTestIllegalInstruction", "SIGILL"},
                      CrashCase{"terminate", SIGABRT, "TavoroCrashTestThrowThroughNoexcept", "std::terminate: uncaught std::runtime_error: the level file vanished"},
                      CrashCase{"overflow", SIGSEGV, "TavoroCrashTestOverflowStack", "SIGSEGV"},
                      CrashCase{"inmalloc", SIGSEGV, "TavoroCrashTestWhileMallocIsLocked", "SIGSEGV (invalid memory access), code 1, address 0x0"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CrashHandler, ACrashInsideTheHandlerEndsTheProcessInsteadOfLooping) {
  ::Tavoro::Test::TempDir dir;
  const auto folder = dir.path() / "crashes";
  std::filesystem::create_directories(folder);
  const int status = RunChild("nested", folder);
  EXPECT_TRUE(DiedOf(status, SIGSEGV) || DiedOf(status, SIGABRT)) << "ended with status " << status;
  EXPECT_LE(CrashReportStore(folder).ProcessNew().size(), 1u);
}

TEST(CrashHandler, AFolderThatCannotBeWrittenCostsTheReportOnly) {
  // The child's folder does not exist: the handler cannot open its file, says so, and the
  // process still dies of its own signal.
  ::Tavoro::Test::TempDir dir;
  const int status = RunChild("segv", dir.path() / "missing" / "crashes");
  EXPECT_TRUE(DiedOf(status, SIGSEGV));
}

TEST(CrashReportStore, KeepsOnlyTheNewestTenReports) {
  ::Tavoro::Test::TempDir dir;
  CrashReportStore store(dir.path() / "crashes");
  std::string why;
  ASSERT_TRUE(store.Prepare(why)) << why;
  for (int i = 0; i < 13; ++i) {
    std::ofstream(store.folder() / ("crash-202601" + std::to_string(10 + i) + "T000000Z-1.raw")) << "Tavoro crash report\nreason: SIGSEGV\nend of report\n";
  }
  EXPECT_EQ(store.ProcessNew().size(), CrashReportStore::kKept);
  const auto kept = store.Reports();
  ASSERT_EQ(kept.size(), CrashReportStore::kKept);
  EXPECT_EQ(kept.front().filename().string(), "crash-20260113T000000Z-1.txt");
  EXPECT_EQ(kept.back().filename().string(), "crash-20260122T000000Z-1.txt");
  // A report cut short is still shown, and says so.
  std::ofstream(store.folder() / "crash-20260201T000000Z-2.raw") << "Tavoro crash report\nreason: SIGBUS\nbacktrace:\n#00 0x1 _ZN6Tavoro4Game4StepEv+0x1f\n";
  const auto made = store.ProcessNew();
  ASSERT_EQ(made.size(), 1u);
  const std::string text = Read(made[0]);
  EXPECT_NE(text.find("#00 0x1 Tavoro::Game::Step()+0x1f"), std::string::npos) << text;
  EXPECT_NE(text.find("cut short"), std::string::npos) << text;
  EXPECT_EQ(store.Reports().size(), CrashReportStore::kKept);
}

// The next start of the game, with the SDK check and start as the app runs them.
struct NextStart : ::testing::Test {
  ::Tavoro::Test::Harness h;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::filesystem::path folder = h.dataDir() / CrashReportStore::kFolder;

  NextStart() { Analytics::Set(analytics); }
  ~NextStart() override {
    CrashHandler::Uninstall();
    CrashReporting::Set(nullptr);
    CrashlyticsInit::ResetForTests();
    Analytics::Set(nullptr);
  }
  // Leaves the report of a real crash in the data folder, as a run that crashed would.
  void CrashOnce() {
    std::filesystem::create_directories(folder);
    const int status = RunChild("segv", folder);
    ASSERT_TRUE(DiedOf(status, SIGSEGV));
  }
  void Start(std::string uploadUrl = "", std::shared_ptr<IHttpClient> http = nullptr) {
    CrashReporting::Set(std::make_shared<DesktopCrashReporting>(h.dataDir(), std::move(uploadUrl), std::move(http)));
    CrashlyticsInit::ResetForTests();
    CrashlyticsInit::Run();
    h.SettleWorkers();
  }
};

TEST_F(NextStart, TheRunAfterACrashSaysSoOnceAndRecordsOneEvent) {
  CrashOnce();
  Start();
  EXPECT_TRUE(CrashHandler::Installed());
  EXPECT_EQ(h.LogCount("The last run crashed: SIGSEGV"), 1);
  EXPECT_EQ(analytics->Count(DesktopCrashReporting::kCrashEvent), 1u);
  EXPECT_EQ(CrashHandler::ReportPath().parent_path(), folder);

  Start();
  EXPECT_EQ(h.LogCount("The last run crashed"), 1) << "the same report is not news twice";
  EXPECT_EQ(analytics->Count(DesktopCrashReporting::kCrashEvent), 1u);
  EXPECT_EQ(CrashReportStore(folder).Reports().size(), 1u);
}

TEST_F(NextStart, AFolderThatCannotBeWrittenIsOneLogLineAndTheGameGoesOn) {
  std::ofstream(folder) << "a file where the folder should be";
  Start();
  EXPECT_FALSE(CrashHandler::Installed());
  EXPECT_EQ(h.LogCount("Crash reporting cannot start: dependency status UnavailableStorage"), 1);
  const long before = h.world().frameCount();
  h.Frames(10);
  EXPECT_EQ(h.world().frameCount(), before + 10);
}

TEST_F(NextStart, ReportsAreUploadedAndRemovedOnlyWhenTheServerAcceptsThem) {
  ::Tavoro::Test::LocalHttpServer server;
  auto http = std::make_shared<CurlHttpClient>();
  CrashOnce();
  server.Route("/crash", ::Tavoro::Test::LocalHttpServer::Text(503, "busy"));
  Start(server.Url("/crash"), http);
  ASSERT_TRUE(server.WaitForRequests("/crash", 1));
  ASSERT_TRUE(http->WaitIdle(std::chrono::seconds(10)));
  h.Frames(1);
  EXPECT_EQ(CrashReportStore(folder).Reports().size(), 1u) << "a refused report stays";
  EXPECT_EQ(h.LogCount("not sent (HTTP 503); kept for the next start"), 1);

  server.Route("/crash", ::Tavoro::Test::LocalHttpServer::Text(200, "thanks"));
  Start(server.Url("/crash"), http);
  ASSERT_TRUE(server.WaitForRequests("/crash", 2));
  ASSERT_TRUE(http->WaitIdle(std::chrono::seconds(10)));
  h.Frames(1);
  EXPECT_TRUE(CrashReportStore(folder).Reports().empty()) << "an accepted report is removed";
  const auto sent = server.Requests().back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body.rfind("Tavoro crash report\n", 0), 0u);
  EXPECT_NE(sent.body.find("TavoroCrashTestWriteThroughNull"), std::string::npos);
  EXPECT_EQ(sent.headers.at("content-type"), "text/plain; charset=utf-8");
}

}  // namespace
}  // namespace Tavoro
