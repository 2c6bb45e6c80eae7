// The game's part of start-up: the player profile lives in the run's data folder.
#include "data/GameData.h"
#include "engine/ui/AppHooks.h"

namespace Tavoro {
namespace {

const bool registered =
    AppHooks::OnWorldCreated("player profile", [](AppContext& ctx) { GameData::Init(ctx.dataDir); });

}  // namespace
}  // namespace Tavoro
