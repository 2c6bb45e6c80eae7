/*
 * Keeps two lists of named hooks, one run in registration order and the other in reverse, so that
 * teardown mirrors start-up.
 */
#include "engine/ui/AppHooks.h"

#include <spdlog/spdlog.h>

namespace Tavoro {

// A function-local static is built on first call, so static initialisers in other source files can
// register whatever order they run in.
std::vector<AppHooks::Entry>& AppHooks::Created() {
  static std::vector<Entry> list;
  return list;
}
std::vector<AppHooks::Entry>& AppHooks::Shutdown() {
  static std::vector<Entry> list;
  return list;
}

bool AppHooks::OnWorldCreated(std::string name, Hook hook) {
  Created().push_back({std::move(name), std::move(hook)});
  return true;
}
bool AppHooks::OnShutdown(std::string name, Hook hook) {
  Shutdown().push_back({std::move(name), std::move(hook)});
  return true;
}

void AppHooks::RunWorldCreated(AppContext& ctx) {
  for (auto& e : Created()) {
    spdlog::debug("Start-up hook {}", e.name);
    e.hook(ctx);
  }
}
void AppHooks::RunShutdown(AppContext& ctx) {
  // Last registered, first torn down.
  for (auto it = Shutdown().rbegin(); it != Shutdown().rend(); ++it) it->hook(ctx);
}

}  // namespace Tavoro
