/*
 * Runs CurlHttpClient against local servers: plain exchanges, bad answers, refused addresses,
 * delivery on the main thread, cancellation and certificate checks. A request goes out through
 * Send with an owner and a callback; WaitIdle blocks until the exchange has ended, yet the
 * callback runs only when the harness steps a frame. Tests therefore keep the order send, wait,
 * frame, which Exchange packs into one call. The fixture's owner pointer stands for whoever wants
 * the answer, and dropping it is how a test walks away from an exchange. The certificate test
 * talks to a separate openssl process instead of the fixture's plain HTTP server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "services/net/CurlHttpClient.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::LocalHttpServer;
using ::Tavoro::Test::Harness;
using namespace std::chrono_literals;

// Members go in reverse order of declaration, so the fixture lets go of the owner and the client
// before the server and the harness are destroyed.
struct HttpClientFixture : ::testing::Test {
  Harness h;
  LocalHttpServer server;
  std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
  // The number in it is not read; what counts is how long the pointer lives, since the client
  // drops an exchange whose owner has gone.
  std::shared_ptr<const int> owner = std::make_shared<const int>(0);

  // Sends, lets the worker finish (guarded), then runs the frame that delivers the answer.
  std::optional<HttpResponse> Exchange(HttpRequest request) {
    // Stays empty when no callback ran during the single frame below, which is why callers assert
    // on the result before they dereference it.
    std::optional<HttpResponse> got;
    client->Send(std::move(request), owner, [&](HttpResponse r) { got = std::move(r); });
    EXPECT_TRUE(client->WaitIdle(10s)) << "the exchange did not end";
    h.Frames(1);
    return got;
  }
};

TEST_F(HttpClientFixture, GetsAndPostsOverHttpWithTheGamesUserAgent) {
  server.Route("/hello", LocalHttpServer::Text(200, "hi there", "text/plain; charset=utf-8"));
  auto got = Exchange(HttpRequest::Get(server.Url("/hello")));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->Ok()) << got->Describe();
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "hi there");
  EXPECT_EQ(got->contentType, "text/plain; charset=utf-8");

  server.Route("/upload", LocalHttpServer::Text(201, ""));
  got = Exchange(HttpRequest::Post(server.Url("/upload"), "line one\nline two\n", "text/plain"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->Ok()) << got->Describe();
  // The two exchanges ran one after the other, so index 0 is the GET and index 1 the POST. Header
  // names are looked up in lower case.
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "line one\nline two\n");
  EXPECT_EQ(requests[1].headers.at("content-type"), "text/plain");
  // With a start position of 0, rfind can match only at the front, so a result of 0 means the
  // header begins with this prefix; the version after it is left open.
  EXPECT_EQ(requests[0].headers.at("user-agent").rfind("Tavoro/", 0), 0u);
}

struct BadCase {
  const char* name;
  LocalHttpServer::Answer answer;
  HttpError error;
  int status;  // -1: any
};

// A status such as 500 is a complete answer: Ok() is false, but the error stays None and the
// status tells the story. The other cases fail as exchanges and must come back with their own
// error and no body, so that half an answer is not taken for a whole one.
TEST_F(HttpClientFixture, EveryBadAnswerEndsInTimeWithItsOwnError) {
  const BadCase cases[] = {
      {"server error", LocalHttpServer::Text(500, "oops"), HttpError::None, 500},
      {"not HTTP", LocalHttpServer::Garbage(), HttpError::BadAnswer, -1},
      {"huge, announced", LocalHttpServer::Huge(8 * 1024 * 1024, true), HttpError::TooLarge, -1},
      {"huge, unannounced", LocalHttpServer::Huge(8 * 1024 * 1024, false), HttpError::TooLarge, -1},
      {"hanging", LocalHttpServer::Hang(), HttpError::Timeout, -1},
      {"trickling past the deadline", LocalHttpServer::Trickle(std::string(400, 'x'), 20ms), HttpError::Timeout, -1},
  };
  for (const auto& c : cases) {
    // The reference points into the array, so subtracting its start gives the index: the first
    // case is served at /0, the last at /5. Iterating by value would break this.
    const std::string path = std::string("/") + std::to_string(&c - cases);
    server.Route(path, c.answer);
    HttpRequest request = HttpRequest::Get(server.Url(path));
    request.totalTimeout = 400ms;
    // 64 KiB against a body of 8 MiB, 128 times the limit, so the huge answers must stop on size
    // before the 400 ms run out. The trickled body is just 400 bytes and can fail on time alone.
    request.maxBytes = 64 * 1024;
    auto got = Exchange(request);
    ASSERT_TRUE(got) << c.name;
    EXPECT_FALSE(got->Ok()) << c.name;
    EXPECT_EQ(got->error, c.error) << c.name << ": " << got->Describe();
    if (c.status >= 0) EXPECT_EQ(got->status, c.status) << c.name;
    if (c.error != HttpError::None) EXPECT_TRUE(got->body.empty()) << c.name;
  }
}

TEST_F(HttpClientFixture, RefusesWhatIsNotHttpAndReportsUnreachableServers) {
  // Refused addresses, the empty one included, still answer through the callback, so a caller
  // needs no second path for them.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", ""}) {
    auto got = Exchange(HttpRequest::Get(url));
    ASSERT_TRUE(got) << url;
    EXPECT_EQ(got->error, HttpError::BadUrl) << url;
  }
  // A redirect may not lead off the web either.
  server.Route("/moved", LocalHttpServer::Redirect("file:///etc/passwd"));
  auto moved = Exchange(HttpRequest::Get(server.Url("/moved")));
  ASSERT_TRUE(moved);
  EXPECT_FALSE(moved->Ok());
  EXPECT_EQ(moved->error, HttpError::BadUrl) << moved->Describe();
  server.Route("/hop", LocalHttpServer::Redirect(server.Url("/hello")));
  server.Route("/hello", LocalHttpServer::Text(200, "after a hop"));
  moved = Exchange(HttpRequest::Get(server.Url("/hop")));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->body, "after a hop");
  // Declared outside the block because the address has to outlive its server: once the block ends,
  // nobody answers at that port and the request must report Network.
  std::string closedPort;
  {
    LocalHttpServer gone;
    closedPort = gone.Url("/nothing");
  }
  auto got = Exchange(HttpRequest::Get(closedPort));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error, HttpError::Network) << got->Describe();
  // https to a server that speaks plain HTTP: the handshake fails, nothing is read.
  HttpRequest secure = HttpRequest::Get("https://127.0.0.1:" + std::to_string(server.port()) + "/hello");
  // Bounds a handshake that might otherwise stall. The checks below accept whichever error
  // results, as long as there is one.
  secure.totalTimeout = 500ms;
  got = Exchange(secure);
  ASSERT_TRUE(got);
  EXPECT_NE(got->error, HttpError::None);
  EXPECT_FALSE(got->Ok());
}

TEST_F(HttpClientFixture, TheGameRunsOnWhileTheServerTakesItsTimeAndTheAnswerArrivesOnTheMainThread) {
  server.Route("/slow", LocalHttpServer::Held(LocalHttpServer::Json(R"({"ok":true})")));
  int calls = 0;
  std::thread::id calledOn;
  long calledAtFrame = -1;
  client->Send(HttpRequest::Get(server.Url("/slow")), owner, [&](HttpResponse r) {
    ++calls;
    calledOn = std::this_thread::get_id();
    calledAtFrame = h.world().frameCount();
    EXPECT_EQ(r.body, R"({"ok":true})");
  });
  // Without this wait the 30 frames could pass before the request reached the server, and the test
  // would show nothing about frames running during an exchange.
  ASSERT_TRUE(server.WaitForRequests("/slow", 1));
  const long sentAt = h.world().frameCount();
  h.Frames(30);
  EXPECT_EQ(calls, 0) << "no answer yet, and the frames went on";
  EXPECT_EQ(h.world().frameCount(), sentAt + 30);
  server.Release("/slow");
  // The exchange is over here, but its answer stays queued: calls remains 0 until a frame runs,
  // which puts the callback on the thread that steps the frames.
  ASSERT_TRUE(client->WaitIdle(10s));
  EXPECT_EQ(calls, 0) << "answers wait for a frame";
  h.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_GT(calledAtFrame, sentAt);
  h.Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientFixture, AnOwnerThatGoesAwayStopsItsExchangeAndHearsNothing) {
  server.Route("/hang", LocalHttpServer::Hang());
  int calls = 0;
  HttpRequest request = HttpRequest::Get(server.Url("/hang"));
  request.totalTimeout = 60s;  // only the owner's going can end it in time
  client->Send(request, owner, [&](HttpResponse) { ++calls; });
  // The owner may go only after the request has arrived; otherwise the test could end up covering
  // a request that had not started yet.
  ASSERT_TRUE(server.WaitForRequests("/hang", 1));
  EXPECT_EQ(client->InFlight(), 1);
  owner.reset();
  // Five seconds is far below the request's own 60, so passing means that the lost owner ended the
  // exchange, not the timeout.
  ASSERT_TRUE(client->WaitIdle(5s)) << "the exchange went on without its owner";
  h.Frames(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientFixture, CancelAllEndsEveryExchangeAtOnceAndLaterOnesRun) {
  server.Route("/hang", LocalHttpServer::Hang());
  std::vector<HttpError> errors;
  HttpRequest request = HttpRequest::Get(server.Url("/hang"));
  request.totalTimeout = 60s;
  for (int i = 0; i < 3; ++i) client->Send(request, owner, [&](HttpResponse r) { errors.push_back(r.error); });
  ASSERT_TRUE(server.WaitForRequests("/hang", 3));
  client->CancelAll();
  ASSERT_TRUE(client->WaitIdle(5s));
  h.Frames(1);
  // Unlike a lost owner, a cancelled exchange still reports back. The comparison also fixes the
  // count: three requests give exactly three Cancelled answers.
  EXPECT_EQ(errors, (std::vector<HttpError>(3, HttpError::Cancelled)));

  server.Route("/hello", LocalHttpServer::Text(200, "again"));
  auto got = Exchange(HttpRequest::Get(server.Url("/hello")));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "again");
}

// A TLS server with a certificate nobody vouches for: `openssl s_server` on a free port.
class SelfSignedServer {
 public:
  // Each early return leaves ready_ false and pid_ at -1, so the test can report the failed start
  // and the destructor has no process to stop.
  explicit SelfSignedServer(const std::filesystem::path& dir) {
    const auto key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                             key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    port_ = FreePort();
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string accept = std::to_string(port_);
    std::vector<std::string> args = {"openssl", "s_server", "-accept", accept, "-cert", cert, "-key", key, "-www"};
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn
    // call returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end; while it is open, read could not report
    // end of file if the child exits early.
    close(out[1]);
    // It prints "ACCEPT" once it listens.
    std::string said;
    char buf[256];
    // The word may arrive split over two reads, for example "ACC" and then "EPT", so the search
    // covers all the text gathered so far. Ten seconds of silence, end of file or a read error
    // ends the loop.
    while (pid_ > 0 && said.find("ACCEPT") == std::string::npos) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      said.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    ready_ = said.find("ACCEPT") != std::string::npos;
  }
  ~SelfSignedServer() {
    // The guard matters because kill with a pid of -1 would signal every process this user may
    // signal. waitpid then collects the child so that no zombie remains.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  // The address is zeroed, so bind asks for port 0 and the system picks a free one; getsockname
  // reads back which, in network byte order.
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }
  pid_t pid_ = -1;
  int port_ = 0;
  bool ready_ = false;
};

TEST_F(HttpClientFixture, AServerWhoseCertificateDoesNotVerifyIsRefused) {
  ::Tavoro::Test::TempDir dir;
  // Declared after dir and so destroyed before it: the openssl process ends while its key and
  // certificate files still exist.
  SelfSignedServer tls(dir.path());
  ASSERT_TRUE(tls.ready()) << "openssl s_server did not start";
  auto got = Exchange(HttpRequest::Get(tls.Url()));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->error, HttpError::Tls) << got->Describe();
  EXPECT_NE(got->errorText.find("certificate"), std::string::npos) << got->errorText;
  EXPECT_TRUE(got->body.empty());
}

}  // namespace
}  // namespace Tavoro
