/*
 * Parses hexadecimal colour text two digits at a time into channels of 0 to 1.
 */
#include "engine/core/Math.h"

namespace Tavoro {

bool Color::FromHex(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form is opaque: "#ff0000" gives 1, 0, 0, 1.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char ch = text[1 + i * 2 + k];
      unsigned nib;
      if (ch >= '0' && ch <= '9') nib = ch - '0';
      else if (ch >= 'a' && ch <= 'f') nib = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') nib = ch - 'A' + 10;
      else return false;
      byte = byte * 16 + nib;
    }
    v[i] = byte;
  }
  // Written only after every digit has passed, which keeps the caller's colour intact on failure.
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace Tavoro
