// The game's part of start-up: its services stand on the run's data folder, and requests still
// waiting on a server are stopped before the world goes.
#include "engine/scene/World.h"
#include "engine/ui/AppHooks.h"
#include "services/GameServices.h"

namespace Tavoro {
namespace {

const bool registered =
    AppHooks::OnWorldCreated("game services", [](AppContext& ctx) { InstallGameServices(DesktopGameServices(ctx.world, ctx.dataDir)); }) &&
    AppHooks::OnShutdown("game services", [](AppContext&) { StopGameServices(); });

}  // namespace
}  // namespace Tavoro
