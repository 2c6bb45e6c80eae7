#pragma once

namespace Tavoro {

struct AppContext;

// The outside services of a desktop run, in the order they depend on each other: the endpoints
// file, the HTTP client, the remote settings (fetched in the background) and crash reporting
// (installed at once; last run's reports logged and sent). Call once the world exists, before
// the first scene loads.
void InstallOutsideServices(AppContext& ctx);
// Stops every request still waiting on a server, so the world's workers can finish.
void StopOutsideServices();

}  // namespace Tavoro
