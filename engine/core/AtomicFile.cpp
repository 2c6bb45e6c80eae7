/*
 * Replaces a file by writing a sibling ".tmp" and renaming it over the target.
 */
#include "engine/core/AtomicFile.h"

#include <fstream>
#include <system_error>

namespace Tavoro {

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  const auto temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing here brings out write errors while the old file is still untouched.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace Tavoro
