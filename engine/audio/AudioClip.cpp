/*
 * Turns the bytes of Ogg Vorbis and WAV files into clips whose play length is known without
 * decoding any sound. A loader registered at program start copies the bytes, picks the reader by
 * file extension and refuses a file whose length cannot be read. Both readers work on the raw
 * bytes and check the size before they touch a field.
 */
#include "engine/audio/AudioClip.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstring>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace Tavoro {
namespace {

// The top byte is widened before the shift, since moving it up 24 places as an int could run into
// the sign bit.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

bool OggLength(const unsigned char* d, size_t n, double& seconds) {
  // The identification header (first page) holds the sample rate; the last page's granule
  // position is the total number of samples.
  if (n < 64 || std::memcmp(d, "OggS", 4) != 0) return false;
  const unsigned segments = d[26];
  const size_t body = 27 + segments;
  if (body + 16 > n || std::memcmp(d + body, "\x01vorbis", 7) != 0) return false;
  const uint32_t rate = Le32(d + body + 12);
  if (rate == 0) return false;
  // Searches backwards, so the first match is the last page. Starting at n - 14 leaves room for
  // the 4-byte mark, 2 more bytes and the 8-byte granule position.
  for (size_t i = n - 14; i > 0; --i) {
    if (d[i] == 'O' && std::memcmp(d + i, "OggS", 4) == 0) {
      const uint64_t granule = Le64(d + i + 6);
      seconds = static_cast<double>(granule) / rate;
      return true;
    }
  }
  return false;
}

bool WavLength(const unsigned char* d, size_t n, double& seconds) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
  uint32_t byteRate = 0;
  for (size_t p = 12; p + 8 <= n;) {
    const uint32_t size = Le32(d + p + 4);
    if (std::memcmp(d + p, "fmt ", 4) == 0 && p + 20 <= n) {
      byteRate = Le32(d + p + 16);
      (void)Le16;
    } else if (std::memcmp(d + p, "data", 4) == 0) {
      // The byte rate comes from the "fmt " chunk, so a "data" chunk met before it gives no
      // length.
      if (byteRate == 0) return false;
      // A cut-off file may hold less than its header claims, so the bytes really there count:
      // 176400 of them at 88200 per second last 2 seconds.
      const size_t avail = std::min<size_t>(size, n - p - 8);
      seconds = static_cast<double>(avail) / byteRate;
      return true;
    }
    p += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

bool ReadClipLength(const std::vector<char>& bytes, bool ogg, double& seconds) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  return ogg ? OggLength(d, bytes.size(), seconds) : WavLength(d, bytes.size(), seconds);
}

namespace {
const bool kAudioClipLoader = Resources::AddStandardLoaders([](Resources& r) { RegisterAudioClipLoader(r); });
}  // namespace

void RegisterAudioClipLoader(Resources& resources) {
  resources.RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const std::string& path, const std::filesystem::path& file, const Resources::Bytes& bytes) -> std::shared_ptr<AudioClip> {
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->name = file.stem().string();
    c->bytes = bytes;
    c->isOgg = file.extension() == ".ogg";
    if (!ReadClipLength(c->bytes, c->isOgg, c->length)) {
      spdlog::error("Broken sound {}: cannot read its length", file.string());
      return nullptr;
    }
    return c;
  });
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().resources().Load<AudioClip>(path);
}

}  // namespace Tavoro
