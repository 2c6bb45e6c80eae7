#pragma once

#include <string>

namespace Tavoro {

// The analytics service as the game sees it: named events without parameters (a number the event
// carries is part of its name, e.g. "play_lv_12") and user properties set to a text.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace Tavoro
