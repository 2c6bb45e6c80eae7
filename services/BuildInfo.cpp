/*
 * Exposes the TAVORO_VERSION build macro, or "0.0.0" when undefined, as constant strings.
 */
#include "services/BuildInfo.h"

#ifndef TAVORO_VERSION
#define TAVORO_VERSION "0.0.0"
#endif

namespace Tavoro {

const char* BuildInfo::Version() { return TAVORO_VERSION; }
const char* BuildInfo::UserAgent() { return "Tavoro/" TAVORO_VERSION; }

}  // namespace Tavoro
