#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// A game played for days keeps two files of bounded size, the latest lines in tavoro.log; the
// game's own log keeps no lines in memory.
TEST(Log, TheFileMovesAsideAtItsSizeAndTheGameKeepsNoLinesInMemory) {
  Tavoro::Test::TempDir dir;
  Log::Init(dir.path(), false, false);
  const std::string line(200, 'x');
  for (int i = 0; i < 60000; ++i) spdlog::info("{} {}", i, line);
  spdlog::info("the last line");
  spdlog::default_logger()->flush();
  const auto current = dir.path() / "tavoro.log", before = dir.path() / "tavoro.1.log";
  ASSERT_TRUE(std::filesystem::exists(current));
  ASSERT_TRUE(std::filesystem::exists(before)) << "12 MB of lines moved the first file aside";
  EXPECT_LE(std::filesystem::file_size(current), size_t{4} << 20);
  EXPECT_LE(std::filesystem::file_size(before), size_t{4} << 20);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "tavoro.2.log")) << "only one older file is kept";
  EXPECT_TRUE(Log::Captured().empty());

  Log::Init({}, false);  // as the tests' harness has it: lines kept for reading back
  spdlog::info("kept");
  EXPECT_TRUE(Log::Contains("kept"));
}

}  // namespace
}  // namespace Tavoro
