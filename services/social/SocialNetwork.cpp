/*
 * Keeps one shared SDK object in a function-local static; Get fills an empty slot itself, so its
 * reference always points to an object.
 */
#include "services/social/SocialNetwork.h"

#include "services/social/DesktopSocialNetwork.h"

namespace Tavoro {
namespace {
std::shared_ptr<ISocialNetwork>& Slot() {
  static std::shared_ptr<ISocialNetwork> sdk;
  return sdk;
}
}  // namespace

void SocialNetwork::Set(std::shared_ptr<ISocialNetwork> sdk) { Slot() = std::move(sdk); }

ISocialNetwork& SocialNetwork::Get() {
  auto& s = Slot();
  if (!s) s = std::make_shared<DesktopSocialNetwork>();
  return *s;
}

}  // namespace Tavoro
