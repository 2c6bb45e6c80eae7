/*
 * Turns an HttpError or a whole HttpResponse into short text for log lines.
 */
#include "services/net/HttpRequest.h"

namespace Tavoro {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::BadUrl: return "BadUrl";
    case HttpError::Network: return "Network";
    case HttpError::Tls: return "Tls";
    case HttpError::BadAnswer: return "BadAnswer";
    case HttpError::Timeout: return "Timeout";
    case HttpError::TooLarge: return "TooLarge";
    case HttpError::Cancelled: return "Cancelled";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new error is not named.
  return "Unknown";
}

std::string HttpResponse::Describe() const {
  if (error != HttpError::None) return std::string(HttpErrorName(error)) + (errorText.empty() ? "" : ": " + errorText);
  return "HTTP " + std::to_string(status);
}

}  // namespace Tavoro
