/*
 * Runs bounded HTTP exchanges through libcurl and turns each outcome into an HttpResponse. Send
 * counts the exchange in State, has a worker run Perform, and posts the response to the main
 * thread before Finished lowers the count. CancelAll touches no transfer itself: it raises a
 * generation number, which each worker compares with the one its request was sent under. Perform
 * makes its own libcurl handles on every call, collects the body through Write and lets Classify
 * map the result code to an HttpError. State is held by shared_ptr, so a worker can finish its
 * bookkeeping after the client is destroyed.
 */
#include "services/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/scene/World.h"
#include "services/BuildInfo.h"

namespace Tavoro {
namespace {

// How long a worker waits for network events before it looks at its owner again.
constexpr int kPollMs = 50;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) spdlog::error("HTTP: libcurl cannot start; every request will fail");
  });
}

bool IsHttpUrl(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3 && url.compare(scheme.size(), 3, "://") == 0;
}

struct Sink {
  std::string* body;
  std::size_t cap;
  bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never grows past the cap, and an answer of exactly cap
  // bytes is accepted. With a cap of 1000 and 900 bytes held, a piece of 100 fits and one of 101
  // ends the transfer.
  if (sink->body->size() + n > sink->cap) {
    sink->tooLarge = true;
    return 0;  // libcurl stops the transfer
  }
  sink->body->append(data, n);
  return n;
}

HttpError Classify(CURLcode code, bool tooLarge, const char* detail) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    // Write refuses data by returning 0, which libcurl reports as a plain write error; only the
    // sink's flag tells that the cap was the reason.
    case CURLE_WRITE_ERROR: return tooLarge ? HttpError::TooLarge : HttpError::Network;
    case CURLE_WEIRD_SERVER_REPLY: return HttpError::BadAnswer;
    // Also what libcurl says of an answer without a status line.
    case CURLE_UNSUPPORTED_PROTOCOL: return std::strstr(detail, "HTTP/0.9") ? HttpError::BadAnswer : HttpError::BadUrl;
    case CURLE_URL_MALFORMAT: return HttpError::BadUrl;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return HttpError::Tls;
    default: return HttpError::Network;
  }
}

}  // namespace

CurlHttpClient::CurlHttpClient() { GlobalInit(); }

CurlHttpClient::~CurlHttpClient() { CancelAll(); }

// Exchanges already sent hold the old number and stop at their next check; a later Send reads the
// new number and runs normally.
void CurlHttpClient::CancelAll() { state_->generation.fetch_add(1); }

void CurlHttpClient::State::Finished() {
  // The count changes under the same mutex WaitIdle uses, so a waiter cannot miss the notification
  // between testing the count and going to sleep.
  std::lock_guard<std::mutex> lock(mutex);
  if (--inFlight == 0) idle.notify_all();
}

int CurlHttpClient::InFlight() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->inFlight;
}

bool CurlHttpClient::WaitIdle(std::chrono::milliseconds guard) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->idle.wait_for(lock, guard, [this] { return state_->inFlight == 0; });
}

void CurlHttpClient::Send(HttpRequest request, Lifetime owner, std::function<void(HttpResponse)> done) {
  if (!World::HasCurrent()) {
    spdlog::error("HTTP: {} {} dropped: no running world to answer on", request.method, request.url);
    return;
  }
  Scheduler& scheduler = World::Current().scheduler();
  // The worker gets its own reference to State and never uses this, because the destructor cancels
  // exchanges but does not wait for them.
  auto state = state_;
  // Read here and not on the worker, so that a CancelAll also stops a request that is still
  // waiting for its worker to start.
  const unsigned generation = state->generation.load();
  {
    // Counted before the worker can run; otherwise Finished could lower the count first and
    // WaitIdle could see zero too early.
    std::lock_guard<std::mutex> lock(state->mutex);
    ++state->inFlight;
  }
  // The answer is posted from the worker itself, so that WaitIdle returns only once it is queued.
  // The scheduler outlives its workers, which makes the reference safe.
  scheduler.RunOnWorker(
      [&scheduler, state, generation, owner, request = std::move(request), done = std::move(done)]() mutable {
        HttpResponse response = Perform(request, [&] { return owner.expired() || state->generation.load() != generation; });
        // With the owner gone nobody is left to answer. After CancelAll with a living owner, the
        // Cancelled response is still posted.
        if (response.error == HttpError::Cancelled && owner.expired()) {
          state->Finished();
          return;
        }
        scheduler.Post([owner, done = std::move(done), response = std::move(response)]() mutable {
          // Tested again on the main thread, since the owner can go away between the post and this
          // call.
          if (!owner.expired()) done(std::move(response));
        });
        state->Finished();
      },
      [] {}, Scheduler::Forever());
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request, const std::function<bool()>& cancelled) {
  HttpResponse r;
  if (!IsHttpUrl(request.url)) {
    r.error = HttpError::BadUrl;
    r.errorText = "not an http:// or https:// address: \"" + request.url.substr(0, 80) + "\"";
    return r;
  }
  // Perform is static and can run without any client having been constructed, so it makes sure of
  // the global start itself.
  GlobalInit();
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    r.error = HttpError::Network;
    r.errorText = "libcurl cannot make a transfer";
    return r;
  }
  Sink sink{&r.body, request.maxBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // No "Expect: 100-continue" round trip before small uploads.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which does not work well with transfers on
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  // libcurl takes 0 as no total limit, not as an immediate timeout.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  // Lets libcurl refuse an answer whose declared length is already too large; Write enforces the
  // cap when no length is declared or the data unpacks to more.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, BuildInfo::UserAgent());
  // Compressed answers are welcome; the size cap applies to what they unpack to.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    // POSTFIELDS below makes the request a POST; this replaces only the method word, so a PUT
    // sends its body the same way.
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl keeps this pointer without copying, so request.body must stay unchanged until the
    // transfer ends. The explicit size above lets a body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }

  curl_multi_add_handle(multi, easy);
  bool stopped = false;
  for (int running = 1;;) {
    // Completion is tested before cancellation, so an exchange that has just finished is reported
    // with its real result.
    if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) break;
    if (cancelled()) {
      stopped = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  CURLcode code = CURLE_OK;
  int left = 0;
  // curl_multi_perform reports only on the multi handle; the result of the transfer itself arrives
  // as a message.
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) code = msg->data.result;

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  char* type = nullptr;
  // The string belongs to the easy handle, so it is copied before the cleanup below. The header
  // list is freed last because the handle refers to it.
  if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);

  if (stopped) {
    r.error = HttpError::Cancelled;
    r.errorText = "stopped before the answer arrived";
  } else {
    r.error = Classify(code, sink.tooLarge, errorBuffer);
    if (r.error == HttpError::TooLarge) r.errorText = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    else if (r.error != HttpError::None) r.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  }
  r.status = static_cast<int>(status);
  // A partial body is dropped, but the status stays: a 200 answer that outgrew the cap has status
  // 200 and error TooLarge, and Ok() is false.
  if (r.error != HttpError::None) r.body.clear();
  return r;
}

}  // namespace Tavoro
