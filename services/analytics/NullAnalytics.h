#pragma once

#include "services/analytics/IAnalytics.h"

namespace Tavoro {

// Drops everything: for tests and tools that do not care about analytics.
class NullAnalytics : public IAnalytics {
 public:
  void LogEvent(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
};

}  // namespace Tavoro
