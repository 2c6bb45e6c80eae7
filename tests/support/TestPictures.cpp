/*
 * Builds picture files byte by byte, without an encoder, and measures how far two surfaces differ.
 * The PNG makers share the chunk helpers, which add the length and checksum that the format asks
 * for.
 */
#include "tests/support/TestPictures.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <vector>

namespace Tavoro::Test {
namespace {

// Rows are pitch bytes apart, which may be more than width times 4, so the row is found in bytes
// and the column in pixels.
uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch)[x];
}


// The CRC-32 that PNG uses, with a table built on the first call.
uint32_t Crc(const std::string& data) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  Be32(png, Crc(body));
}

std::string Header(int w, int h) {
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(w));
  Be32(ihdr, static_cast<uint32_t>(h));
  // The length is given because the zero bytes would otherwise end the string.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", ihdr);
  return png;
}

}  // namespace

std::string MakePng(int w, int h, uint32_t rgba) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) Be32(raw, rgba);
  }
  // A zlib stream of stored blocks, then its Adler-32.
  std::string z = "\x78\x01";
  // A stored block has a 16-bit length, so it holds at most 65535 bytes. A picture of 200 x 100
  // has 100 rows of 801 bytes, 80100 in all, split into 65535 and 14565. The test for at == 0
  // still writes one final block when there are no rows.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    // The format repeats the length with its bits inverted.
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
    if (last) break;
  }
  // The checksum runs over the raw rows, without the block headers.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  std::string png = Header(w, h);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

std::string MakePngHeaderOnly(int w, int h) {
  std::string png = Header(w, h);
  Chunk(png, "IEND", "");
  return png;
}

std::string MakeJpegSkeleton(int w, int h) {
  std::string j = "\xFF\xD8";
  j += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  j += std::string("\xFF\xC0\x00\x0B\x08", 5);
  // A JPEG frame header gives the height before the width, each in two bytes with the high one
  // first: 300 becomes 01 2C.
  j += static_cast<char>(h >> 8);
  j += static_cast<char>(h & 0xFF);
  j += static_cast<char>(w >> 8);
  j += static_cast<char>(w & 0xFF);
  j += std::string("\x01\x01\x11\x00", 4);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  j += std::string("\x12\x34\x56", 3);
  j += "\xFF\xD9";
  return j;
}

// Walks the size of a, so b must be at least as large, and both need 32-bit pixels with alpha in
// the top byte.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b, bool premultiplied) {
  Difference d;
  double sum = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const uint32_t p = Pixel(a, x, y), q = Pixel(b, x, y);
      const int pa = static_cast<int>(p >> 24), qa = static_cast<int>(q >> 24);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        int u = static_cast<int>((p >> shift) & 0xFF), v = static_cast<int>((q >> shift) & 0xFF);
        // Alpha itself is compared as it is. A colour of 200 at alpha 128 counts as 100, and at
        // alpha 0 as 0.
        if (premultiplied && shift < 24) {
          u = u * pa / 255;
          v = v * qa / 255;
        }
        worst = std::max(worst, std::abs(u - v));
      }
      sum += worst;
      d.over2 += worst > 2;
      d.over8 += worst > 8;
      // Only a larger difference moves the position, so the first of several equal ones is
      // reported, and equal pictures keep -1,-1.
      if (worst > d.maxChannel) {
        d.maxChannel = worst;
        d.x = x;
        d.y = y;
      }
    }
  d.mean = sum / (static_cast<double>(a->w) * a->h);
  return d;
}

std::ostream& operator<<(std::ostream& os, const Difference& d) {
  return os << "max " << d.maxChannel << " at " << d.x << "," << d.y << ", " << d.over2 << " pixels over 2, " << d.over8
            << " over 8, mean " << d.mean;
}

}  // namespace Tavoro::Test
