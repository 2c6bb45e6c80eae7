#pragma once

#include "services/analytics/IAnalytics.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Tavoro {

// Keeps what the game reports, in order, so tests can check which events a screen logged.
class RecordingAnalytics : public IAnalytics {
 public:
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    propertyHistory.emplace_back(name, value);
    properties[name] = value;
  }

  // Every event name logged so far, oldest first.
  const std::vector<std::string>& Events() const { return events; }
  // How many times an event of exactly this name was logged.
  std::size_t Count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), name));
  }
  // The latest value of a user property, or "" when it was never set.
  std::string Property(const std::string& name) const {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
  }
  // Every property set so far as (name, value), oldest first.
  const std::vector<std::pair<std::string, std::string>>& PropertyHistory() const { return propertyHistory; }
  void Clear() {
    events.clear();
    properties.clear();
    propertyHistory.clear();
  }

 private:
  std::vector<std::string> events;
  std::map<std::string, std::string> properties;
  std::vector<std::pair<std::string, std::string>> propertyHistory;
};

}  // namespace Tavoro
