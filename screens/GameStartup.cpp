// The game's part of start-up: its services stand on the run's data folder.
#include "engine/ui/AppHooks.h"
#include "services/GameServices.h"

namespace Tavoro {
namespace {

const bool registered =
    AppHooks::OnWorldCreated("game services", [](AppContext& ctx) { InstallGameServices(DesktopGameServices(ctx.dataDir)); });

}  // namespace
}  // namespace Tavoro
