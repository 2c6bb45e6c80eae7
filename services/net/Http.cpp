/*
 * Keeps the shared client in a function-local slot, which Shared fills with a CurlHttpClient
 * whenever it finds the slot empty.
 */
#include "services/net/Http.h"

#include "services/net/CurlHttpClient.h"

namespace Tavoro {
namespace {
std::shared_ptr<IHttpClient>& Slot() {
  static std::shared_ptr<IHttpClient> client;
  return client;
}
}  // namespace

void Http::Set(std::shared_ptr<IHttpClient> client) { Slot() = std::move(client); }

std::shared_ptr<IHttpClient> Http::Shared() {
  auto& s = Slot();
  if (!s) s = std::make_shared<CurlHttpClient>();
  return s;
}

}  // namespace Tavoro
