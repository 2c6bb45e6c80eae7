/*
 * Writes and reads 16-bit PCM WAV data, building the fixed mono header by hand and walking the
 * chunk list on input. Multi-byte fields go through little-endian helpers, so the host's byte
 * order does not matter. Writing scales by 32767 and reading divides by 32768, so a round trip can
 * shift a sample slightly. Failures are thrown as std::runtime_error.
 */
#include "tools/sfx/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Tavoro::Sfx {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}

// The top byte is widened to unsigned before its shift, because shifting it as an int could run
// into the sign bit.
std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Get16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

short ToPcm16(float sample) {
    float c = std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1.0 inside a short; -1.0 becomes -32767, and 0.5 gives 16383.5,
    // which rounds away from zero to 16384.
    return static_cast<short>(std::lround(c * 32767.0f));
}

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. One second at 44100 Hz has 88200 data bytes, so 88236 goes here.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples) {
        Put16(out, static_cast<std::uint16_t>(ToPcm16(s)));
    }
    if (!out) {
        throw std::runtime_error("failed writing " + path.string());
    }
}

std::vector<float> ReadWav(const std::filesystem::path& path, int* sampleRate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error(path.string() + " is not a WAV file");
    }
    int channels = 0;
    int bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::uint32_t size = Get32(&bytes[pos + 4]);
        const unsigned char* body = &bytes[pos + 8];
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= bytes.size()) {
            channels = Get16(body + 2);
            if (sampleRate) {
                *sampleRate = static_cast<int>(Get32(body + 4));
            }
            bits = Get16(body + 14);
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            // Both values start at 0, so a data chunk that comes before a usable fmt chunk is
            // rejected here too.
            if (bits != 16 || channels < 1) {
                throw std::runtime_error(path.string() + " is not 16-bit PCM");
            }
            // The declared size may exceed what the file holds, so it is cut to the bytes present.
            // A trailing partial frame is dropped: 10 stereo bytes give 2 frames.
            std::size_t avail = std::min<std::size_t>(size, bytes.size() - pos - 8);
            std::size_t frames = avail / (2 * channels);
            std::vector<float> out(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                double sum = 0.0;
                for (int ch = 0; ch < channels; ++ch) {
                    // The cast restores the sign: 0xFFFF becomes -1, not 65535.
                    sum += static_cast<std::int16_t>(Get16(body + (f * channels + ch) * 2)) / 32768.0;
                }
                out[f] = static_cast<float>(sum / channels);
            }
            return out;
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size, so a
        // 5-byte body moves pos by 14.
        pos += 8 + size + (size & 1);
    }
    throw std::runtime_error(path.string() + " has no audio data");
}

}  // namespace Tavoro::Sfx
