/*
 * Hooks the networked services into the app: static initialisation registers both functions, one
 * to run when a world is created and the other at shutdown. Both work on process-wide holders, so
 * they keep no state here.
 */
#include "services/ServicesStartup.h"

#include "data/RemoteSettingProvider.h"
#include "engine/scene/World.h"
#include "engine/ui/AppHooks.h"
#include "services/config/DesktopRemoteSettings.h"
#include "services/config/Endpoints.h"
#include "services/crash/CrashReporting.h"
#include "services/crash/CrashlyticsInit.h"
#include "services/crash/DesktopCrashReporting.h"
#include "services/net/Http.h"

namespace Tavoro {

void InstallOutsideServices(AppContext& ctx) {
  Endpoints::Use(Endpoints::Load(ctx.world.resources(), ctx.dataDir));
  // Read back only after Use, since both services below are built from the endpoints now in force.
  const Endpoints& endpoints = Endpoints::Current();
  auto http = Http::Shared();
  RemoteSettingProvider::UseService(MakeDesktopRemoteSettings(ctx.dataDir, endpoints.remoteSettings, http));
  CrashReporting::Set(std::make_shared<DesktopCrashReporting>(ctx.dataDir, endpoints.crashUpload, http));
  // Runs last, when the crash service is already in its holder.
  CrashlyticsInit::Run();
}

void StopOutsideServices() { Http::Client().CancelAll(); }

namespace {
// Until the app calls the two functions from one place of its own.
const bool registered = AppHooks::OnWorldCreated("outside services", InstallOutsideServices) &&
                        AppHooks::OnShutdown("outside services", [](AppContext&) { StopOutsideServices(); });
}  // namespace

}  // namespace Tavoro
