#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tavoro {

// One HTTP(S) exchange as the game asks for it. Every request is bounded: it gives up when the
// connection is not made within connectTimeout, when the whole exchange takes longer than
// totalTimeout, and when the answer grows past maxBytes.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{15000};
  std::size_t maxBytes = 1024 * 1024;

  static HttpRequest Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest Post(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
  }
};

// Why a request produced no usable answer.
enum class HttpError {
  None = 0,
  // The address is not an http:// or https:// address.
  BadUrl,
  // No connection, a refused or broken connection, a name that does not resolve.
  Network,
  // The server's certificate did not verify, or the secure connection could not be made.
  Tls,
  // What came back is not an HTTP answer.
  BadAnswer,
  // The connect or total timeout passed.
  Timeout,
  // The answer was larger than maxBytes.
  TooLarge,
  // The client shut down before the answer arrived.
  Cancelled,
};

const char* HttpErrorName(HttpError error);

// What came back. A server's error status (404, 500...) is an answer, not an error: check Ok().
struct HttpResponse {
  HttpError error = HttpError::None;
  // A short English description of the error, for the log.
  std::string errorText;
  // The HTTP status, 0 when no answer arrived.
  int status = 0;
  std::string contentType;
  std::string body;

  // The exchange worked and the server said 2xx.
  bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
  // "HTTP 500", "Timeout: ..." and so on: what went wrong, for a log line.
  std::string Describe() const;
};

}  // namespace Tavoro
