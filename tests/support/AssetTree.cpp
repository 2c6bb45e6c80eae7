/*
 * Mirrors an assets folder as symbolic links in a temporary folder, where single entries can be
 * dropped or replaced while the originals stay untouched. Write relies on Remove, which relies on
 * Split to turn linked parent folders into real ones first.
 */
#include "tests/support/AssetTree.h"

#include <fstream>

namespace Tavoro::Test {

namespace fs = std::filesystem;

// The source is made absolute because a relative link target would be resolved from the temporary
// folder.
AssetTree::AssetTree(const fs::path& from) : from_(fs::absolute(from)) {
  for (const auto& entry : fs::directory_iterator(from_)) fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
}

void AssetTree::Split(const fs::path& relativeDir) {
  fs::path at;
  for (const auto& part : relativeDir) {
    at /= part;
    const fs::path here = dir_.path() / at;
    // A folder split earlier is no longer a link and keeps its changes.
    if (!fs::is_symlink(here)) continue;
    fs::remove(here);
    fs::create_directory(here);
    for (const auto& entry : fs::directory_iterator(from_ / at)) fs::create_symlink(entry.path(), here / entry.path().filename());
  }
}

void AssetTree::Remove(const std::string& relative) {
  const fs::path rel(relative);
  Split(rel.parent_path());
  fs::remove(dir_.path() / rel);
}

void AssetTree::Write(const std::string& relative, const std::string& text) {
  // Opening the link itself would overwrite the shipped file behind it.
  Remove(relative);
  std::ofstream(dir_.path() / relative, std::ios::binary) << text;
}

}  // namespace Tavoro::Test
