#pragma once

#include <memory>

#include "services/social/ISocialNetwork.h"

namespace Tavoro {

// The process-wide social-network SDK. Until one is set, the desktop stand-in.
class SocialNetwork {
 public:
  static void Set(std::shared_ptr<ISocialNetwork> sdk);
  static ISocialNetwork& Get();
};

}  // namespace Tavoro
