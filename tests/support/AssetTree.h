#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace Tavoro::Test {

// The shipped assets seen through a folder of links, with some files left out or replaced, so a
// test can play the real game with a scene, a level or a table missing or broken.
class AssetTree {
 public:
  explicit AssetTree(const std::filesystem::path& from = Harness::DefaultAssets());
  const std::filesystem::path& path() const { return dir_.path(); }
  // Removes a file by its path under the assets folder ("Scenes/Home.json").
  void Remove(const std::string& relative);
  // Writes a file in place of the shipped one.
  void Write(const std::string& relative, const std::string& text);

 private:
  // Replaces the link of a folder on the way by a folder of links, so one entry can change.
  void Split(const std::filesystem::path& relativeDir);
  TempDir dir_;
  std::filesystem::path from_;
};

}  // namespace Tavoro::Test
