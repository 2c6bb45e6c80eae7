// The outside services of a desktop run: endpoints, HTTP, remote settings and crash reporting,
// installed as soon as the world exists.
#include "data/RemoteSettingProvider.h"
#include "engine/ui/AppHooks.h"
#include "engine/scene/World.h"
#include "services/config/DesktopRemoteSettings.h"
#include "services/config/Endpoints.h"
#include "services/crash/CrashReporting.h"
#include "services/crash/CrashlyticsInit.h"
#include "services/crash/DesktopCrashReporting.h"
#include "services/net/Http.h"

namespace Tavoro {
namespace {

const bool registered =
    AppHooks::OnWorldCreated("outside services",
                             [](AppContext& ctx) {
                               Endpoints::Use(Endpoints::Load(ctx.world.resources(), ctx.dataDir));
                               const Endpoints& endpoints = Endpoints::Current();
                               auto http = Http::Shared();
                               RemoteSettingProvider::UseService(MakeDesktopRemoteSettings(ctx.dataDir, endpoints.remoteSettings, http));
                               CrashReporting::Set(std::make_shared<DesktopCrashReporting>(ctx.dataDir, endpoints.crashUpload, http));
                               CrashlyticsInit::Run();
                             }) &&
    // The world waits for its workers as it goes: none may be left waiting on a server.
    AppHooks::OnShutdown("outside services", [](AppContext&) { Http::Client().CancelAll(); });

}  // namespace
}  // namespace Tavoro
