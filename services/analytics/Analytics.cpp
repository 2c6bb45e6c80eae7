/*
 * Keeps one service for the whole process in a function-local static, created on first use.
 */
#include "services/analytics/Analytics.h"

#include "services/analytics/NullAnalytics.h"

namespace Tavoro {

namespace {
std::shared_ptr<IAnalytics>& Slot() {
  static std::shared_ptr<IAnalytics> service;
  return service;
}
}  // namespace

void Analytics::Set(std::shared_ptr<IAnalytics> service) { Slot() = std::move(service); }

// The reference owns nothing: a later Set may destroy the service behind it.
IAnalytics& Analytics::Get() {
  static NullAnalytics none;
  auto& s = Slot();
  return s ? *s : none;
}

bool Analytics::IsSet() { return Slot() != nullptr; }

}  // namespace Tavoro
