#pragma once

#include <string>
#include <vector>

namespace Tavoro {

struct ShowExtraWordMessage {
  // The words found so far in this level, owned by the level controller (read, not copied).
  const std::vector<std::string>* listExtraWord = nullptr;
};

}  // namespace Tavoro
