#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct SDL_Surface;

namespace Tavoro::Test {

// Small picture files made in memory, for tests that download or load pictures.
// A whole, valid PNG of w x h pixels of one colour (0xRRGGBBAA), stored without compression.
std::string MakePng(int width, int height, uint32_t rgba);
// A PNG whose header claims w x h but holds no pixel data (only for size checks).
std::string MakePngHeaderOnly(int width, int height);
// The markers of a baseline JPEG of w x h (frame header, scan, end), without real image data.
std::string MakeJpegSkeleton(int width, int height);

// How far two ARGB8888 pictures of one size are apart, channel by channel: the most, where, how many
// pixels by more than 2 and more than 8, and the mean of each pixel's largest difference.
struct Difference {
  int maxChannel = 0;
  int x = -1, y = -1;
  long over2 = 0, over8 = 0;
  double mean = 0;
};
// `premultiplied` compares what is seen (colour times alpha): the colour a fully transparent
// pixel carries is then ignored.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b, bool premultiplied);
std::ostream& operator<<(std::ostream& os, const Difference& d);

}  // namespace Tavoro::Test
