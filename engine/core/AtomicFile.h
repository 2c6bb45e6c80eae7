#pragma once

#include <filesystem>
#include <string>

namespace Tavoro {

// Writes `text` as the whole of `file` by way of a temporary file beside it, so a crash or a full
// disk leaves either the old file or the new one, never half of it. False when it could not.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace Tavoro
