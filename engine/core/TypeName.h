#pragma once

#include <string>

namespace Tavoro {

// The plain class name of a type from its mangled name ("Tavoro::Image" -> "Image"), for log
// lines and registered component names.
std::string DemangleTypeName(const char* mangled);

}  // namespace Tavoro
