// Packs loose resource files into the content pack the installed game reads:
//   tavoro_pack OUT.pack ASSETS ENTRY...
// Each ENTRY is a file or a folder relative to ASSETS; a folder adds every .json file under it.
// The written pack is read back and compared with the files, so a pack that would not give the
// game its content fails the build instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/ContentPack.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT.pack ASSETS ENTRY...\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path assets = argv[2];

  std::vector<fs::path> files;
  for (int i = 3; i < argc; ++i) {
    const fs::path entry = assets / argv[i];
    std::error_code ec;
    if (fs::is_directory(entry, ec)) {
      for (const auto& f : fs::recursive_directory_iterator(entry, ec))
        if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
    } else if (fs::is_regular_file(entry, ec)) {
      files.push_back(entry);
    } else {
      std::fprintf(stderr, "tavoro_pack: %s is neither a file nor a folder\n", entry.c_str());
      return 1;
    }
  }
  std::sort(files.begin(), files.end());

  Tavoro::ContentPackWriter writer;
  std::vector<std::pair<std::string, Tavoro::Resources::Bytes>> expected;
  size_t rawBytes = 0;
  for (const auto& f : files) {
    Tavoro::Resources::Bytes bytes;
    if (!Tavoro::ReadFileBytes(f, bytes)) {
      std::fprintf(stderr, "tavoro_pack: cannot read %s\n", f.c_str());
      return 1;
    }
    const std::string name = f.lexically_relative(assets).generic_string();
    writer.Add(name, std::string(bytes.begin(), bytes.end()));
    rawBytes += bytes.size();
    expected.emplace_back(name, std::move(bytes));
  }

  std::string error;
  if (!writer.Write(out, error)) {
    std::fprintf(stderr, "tavoro_pack: %s\n", error.c_str());
    return 1;
  }
  auto pack = Tavoro::ContentPack::Open(out, error);
  if (!pack || pack->size() != expected.size()) {
    std::fprintf(stderr, "tavoro_pack: the written pack does not open: %s\n", error.c_str());
    return 1;
  }
  for (const auto& [name, bytes] : expected) {
    Tavoro::ContentPack::Bytes back;
    if (!pack->Read(name, back, error) || back != bytes) {
      std::fprintf(stderr, "tavoro_pack: %s does not read back (%s)\n", name.c_str(), error.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::printf("tavoro_pack: %zu files, %zu bytes -> %s, %ju bytes\n", expected.size(), rawBytes, out.c_str(),
              static_cast<uintmax_t>(fs::file_size(out, ec)));
  return 0;
}
