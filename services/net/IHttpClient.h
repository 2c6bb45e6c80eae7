#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "services/net/HttpRequest.h"

namespace Tavoro {

// Sends HTTP requests in the background. Send returns at once: the exchange runs on a worker
// thread and `done` runs later on the main thread, during a frame, exactly once, unless the owner
// has gone by then; an owner that goes away also stops its exchange early. A phone build puts
// its own networking behind this interface.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  virtual void Send(HttpRequest request, Lifetime owner, std::function<void(HttpResponse)> done) = 0;
  // Stops every exchange in flight; their callbacks get HttpError::Cancelled. Later requests run
  // as usual (the app calls this before the world goes away).
  virtual void CancelAll() = 0;
};

}  // namespace Tavoro
