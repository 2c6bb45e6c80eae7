#pragma once

#include <memory>

#include "services/net/IHttpClient.h"

namespace Tavoro {

// The process-wide HTTP client. Until one is set, the desktop client on libcurl.
class Http {
 public:
  static void Set(std::shared_ptr<IHttpClient> client);
  static std::shared_ptr<IHttpClient> Shared();
  static IHttpClient& Client() { return *Shared(); }
};

}  // namespace Tavoro
