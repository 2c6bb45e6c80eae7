#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tavoro {

class World;

// What start-up code of a game module gets to see.
struct AppContext {
  World& world;
  // The per-user folder of the preference store, the log, analytics and crash files.
  std::filesystem::path dataDir;
  bool headless = false;
};

// Start-up seams for game modules, which cannot see the platform: a module registers from its own
// source file (a static initialiser) and the executable runs every hook once the world exists,
// before the first scene is loaded; shutdown hooks run before the world goes away.
class AppHooks {
 public:
  using Hook = std::function<void(AppContext&)>;
  // Returns true so it can initialise a static: `const bool r = AppHooks::OnWorldCreated(...)`.
  static bool OnWorldCreated(std::string name, Hook hook);
  static bool OnShutdown(std::string name, Hook hook);
  static void RunWorldCreated(AppContext& ctx);
  static void RunShutdown(AppContext& ctx);

 private:
  struct Entry {
    std::string name;
    Hook hook;
  };
  static std::vector<Entry>& Created();
  static std::vector<Entry>& Shutdown();
};

}  // namespace Tavoro
