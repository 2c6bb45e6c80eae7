#pragma once

#include <cctype>
#include <string>

namespace Tavoro {

// Words are stored lower-case; tiles and slots show them upper-case.
inline std::string DisplayLetter(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace Tavoro
