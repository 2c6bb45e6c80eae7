/*
 * Accepts downloaded bytes as a picture only after walking their file structure, without decoding
 * any pixels. Make chooses the format by the opening bytes, CheckPng or CheckJpeg reads the width
 * and height on the way, and Make then applies the size limit and copies the bytes into a Sprite.
 * A refusal at any step returns no sprite and leaves the reason in why.
 */
#include "services/net/DownloadedPicture.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/ui/Sprite.h"

namespace Tavoro {
namespace {

uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]); }
uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

// The usual reflected CRC-32, as PNG uses it. The table holds the result of eight bit steps for
// each byte value, so the loop below takes a whole byte at a time; it is built once, on first use.
uint32_t Crc32(const unsigned char* data, size_t n) {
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
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool CheckPng(const unsigned char* p, size_t n, int& w, int& h, std::string& why) {
  size_t at = 8;
  bool first = true;
  while (at + 12 <= n) {
    const uint32_t length = Be32(p + at);
    // Subtracting cannot wrap because the loop has ensured at + 12 <= n, whereas adding a huge
    // length to at could wrap where size_t has 32 bits.
    if (length > n - at - 12) break;
    const unsigned char* type = p + at + 4;
    // The checksum covers type and data but not the length. For the header chunk at 8 with length
    // 13, it sums 17 bytes from 12, compares them with the value at 29, and the next chunk starts
    // at 33.
    if (Crc32(type, length + 4) != Be32(p + at + 8 + length)) {
      why = "a PNG chunk with a wrong checksum";
      return false;
    }
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
        why = "a PNG without its header chunk";
        return false;
      }
      // A value of 2^31 or more turns negative here, and Make refuses it.
      w = static_cast<int>(Be32(type + 4));
      h = static_cast<int>(Be32(type + 8));
      first = false;
    }
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  why = "a PNG cut short";
  return false;
}

bool CheckJpeg(const unsigned char* p, size_t n, int& w, int& h, std::string& why) {
  if (n < 4 || p[n - 2] != 0xFF || p[n - 1] != 0xD9) {
    why = "a JPEG cut short";
    return false;
  }
  size_t at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) break;
    const unsigned char marker = p[at + 1];
    if (marker == 0xFF) {
      ++at;  // fill byte
      continue;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20.
    const uint32_t length = Be16(p + at + 2);
    if (length < 2 || at + 2 + length > n) break;
    // C4, C8 and CC lie in the frame range but do not start a frame.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length (2), precision (1), height (2) and width (2) make 7 bytes, which puts height at
      // offset 5 and width at offset 7 from the marker.
      if (length < 7) break;
      h = static_cast<int>(Be16(p + at + 5));
      w = static_cast<int>(Be16(p + at + 7));
      return true;
    }
    if (marker == 0xDA) break;  // image data before any frame header
    at += 2 + length;
  }
  why = "a JPEG without a frame header";
  return false;
}

}  // namespace

std::shared_ptr<Sprite> DownloadedPicture::Make(const std::string& bytes, const std::string& name, std::string& why) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  int w = 0, h = 0;
  if (n >= 8 && std::memcmp(p, png, 8) == 0) {
    if (!CheckPng(p, n, w, h, why)) return nullptr;
  } else if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
    if (!CheckJpeg(p, n, w, h, why)) return nullptr;
  } else {
    why = n == 0 ? "an empty answer" : "not a PNG or JPEG picture";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    why = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " + std::to_string(kMaxSide) + " a side)";
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = name;
  sprite->bytes.assign(bytes.begin(), bytes.end());
  sprite->isSvg = false;
  sprite->width = w;
  sprite->height = h;
  return sprite;
}

}  // namespace Tavoro
