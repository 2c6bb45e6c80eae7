#pragma once

#include <cstdint>
#include <string>

namespace Tavoro::Test {

// Small picture files made in memory, for tests that download or load pictures.
// A whole, valid PNG of w x h pixels of one colour (0xRRGGBBAA), stored without compression.
std::string MakePng(int width, int height, uint32_t rgba);
// A PNG whose header claims w x h but holds no pixel data (only for size checks).
std::string MakePngHeaderOnly(int width, int height);
// The markers of a baseline JPEG of w x h (frame header, scan, end), without real image data.
std::string MakeJpegSkeleton(int width, int height);

}  // namespace Tavoro::Test
