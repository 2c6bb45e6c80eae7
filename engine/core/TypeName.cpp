/*
 * Demangles a type name and keeps what follows the last "::", or works on the mangled text itself
 * when demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Tavoro {

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : mangled;
  // The text was copied above; the buffer comes from malloc.
  std::free(d);
  // Registered names are plain class names.
  if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
  return out;
}

}  // namespace Tavoro
