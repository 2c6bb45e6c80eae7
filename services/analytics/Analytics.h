#pragma once

#include <memory>
#include <string>

#include "services/analytics/IAnalytics.h"

namespace Tavoro {

// The process-wide analytics service. Until one is set, events go nowhere.
class Analytics {
 public:
  static void Set(std::shared_ptr<IAnalytics> service);
  // The service in use; a do-nothing one when none was set.
  static IAnalytics& Get();
  static bool IsSet();

  static void LogEvent(const std::string& name) { Get().LogEvent(name); }
  // An event whose number is appended in decimal without a separator ("play_lv_" + 12).
  static void LogEvent(const std::string& prefix, int number) { Get().LogEvent(prefix + std::to_string(number)); }
  static void SetUserProperty(const std::string& name, const std::string& value) { Get().SetUserProperty(name, value); }
};

}  // namespace Tavoro
