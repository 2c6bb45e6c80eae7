#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "services/net/IHttpClient.h"

namespace Tavoro {

// The desktop HTTP client on libcurl. Each exchange runs on one of the world's worker threads
// (Scheduler::RunOnWorker) and hands its answer to the main thread (Scheduler::Post); the main
// thread never waits for the network. Only http:// and https:// are spoken (redirects too, at
// most five), certificates and host names are verified, and every exchange watches its owner and
// the client: when either goes away the exchange stops within about a twentieth of a second, so
// no worker is held up by a server that hangs.
class CurlHttpClient : public IHttpClient {
 public:
  CurlHttpClient();
  // Stops every exchange still in flight.
  ~CurlHttpClient() override;

  void Send(HttpRequest request, Lifetime owner, std::function<void(HttpResponse)> done) override;
  void CancelAll() override;

  // Blocks until no exchange is in flight and every answer has been handed to the main thread,
  // or until `guard` passes; false when the guard passed (tests: the next frame delivers).
  bool WaitIdle(std::chrono::milliseconds guard);
  // Exchanges started and not yet handed back.
  int InFlight() const;

  // Runs one exchange on the calling thread, stopping early when `cancelled` says so (checked
  // between network events). Send uses it on a worker; it never runs on the main thread.
  static HttpResponse Perform(const HttpRequest& request, const std::function<bool()>& cancelled);

 private:
  struct State {
    std::atomic<unsigned> generation{0};
    mutable std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;
    void Finished();
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Tavoro
