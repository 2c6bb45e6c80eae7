#pragma once

// 16-bit PCM WAV files: what oggenc takes in and what sox hands back.

#include <filesystem>
#include <vector>

namespace Tavoro::Sfx {

// Writes mono 16-bit samples; values are clamped to [-1, 1]. Throws std::runtime_error on I/O failure.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

// Reads a 16-bit PCM WAV, mixing channels down to mono. Throws std::runtime_error on a file it cannot read.
std::vector<float> ReadWav(const std::filesystem::path& path, int* sampleRate = nullptr);

// The 16-bit value a sample is stored as.
short ToPcm16(float sample);

}  // namespace Tavoro::Sfx
