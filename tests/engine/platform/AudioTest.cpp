/*
 * Builds small WAVE files in memory and checks clip loading and source playback against them.
 * Lengths are read first from raw bytes, then through LoadAudioClip, which takes a path without
 * extension and logs the ones it can't load. Playback tests install a SilentAudioDevice, write
 * their sounds into a temporary folder, open a Harness on it and step its time, so the files must
 * exist before anything loads them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;

// A mono 16-bit PCM WAVE of `seconds` at 8 kHz.
std::vector<char> Wave(double seconds) {
  // Two bytes per sample: 0.5 s gives 0.5 * 8000 * 2 = 8000 data bytes after the 44-byte header,
  // all zero and so silent.
  const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate * 2);
  std::vector<char> out(44 + bytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
  std::memcpy(out.data(), "RIFF", 4);
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  put32(4, 36 + bytes);
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  // Bytes per second; a reader can divide the data size by it, here 8000 / 16000 = 0.5 s.
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(out.data() + 36, "data", 4);
  put32(40, bytes);
  return out;
}

TEST(AudioClip, LengthsOfWaveAndOggFilesAndRejectsOtherBytes) {
  double s = 0;
  EXPECT_TRUE(ReadClipLength(Wave(0.5), false, s));
  EXPECT_NEAR(s, 0.5, 1e-3);
  EXPECT_FALSE(ReadClipLength(std::vector<char>(100, 'x'), false, s));
  EXPECT_FALSE(ReadClipLength(std::vector<char>(100, 'x'), true, s));
  // A valid WAVE must still fail when the flag asks for Ogg: the flag picks the format, not the
  // bytes.
  EXPECT_FALSE(ReadClipLength(Wave(0.5), true, s));

  Harness h;
  auto clip = LoadAudioClip("Sounds/correct_key");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "correct_key");
  EXPECT_GT(clip->length, 0.05);
  EXPECT_LT(clip->length, 30);
  EXPECT_EQ(LoadAudioClip("Sounds/no_such_sound"), nullptr);
  EXPECT_TRUE(h.Logged("Sounds/no_such_sound"));
}

class SilentDevice : public ::testing::Test {
 protected:
  void SetUp() override { IAudioDevice::Install(&device); }
  // Runs after the test body's locals, Harness included, are gone but before the device member is
  // destroyed, so no dangling pointer stays installed.
  void TearDown() override { IAudioDevice::Install(nullptr); }
  SilentAudioDevice device;
};

TEST_F(SilentDevice, SourcesPlayForTheClipsLengthLoopAndMuteLikeARealDevice) {
  Tavoro::Test::TempDir dir;
  {
    std::filesystem::create_directories(dir.path() / "Sounds");
    auto bytes = Wave(0.5);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the clip is loaded.
    std::ofstream(dir.path() / "Sounds/beep.wav", std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    std::ofstream(dir.path() / "Sounds/broken.ogg") << "not a sound";
  }
  Harness h(dir.path());
  auto node = GameObject::Create("Speaker");
  auto* once = node->AddComponent<AudioSource>();
  auto* looped = node->AddComponent<AudioSource>();
  h.world().Attach(node, nullptr);
  once->SetClip(LoadAudioClip("Sounds/beep"));
  // Both sources share one clip, so only the loop flag can make their playback differ.
  looped->SetClip(once->clip);
  looped->loop = true;

  once->Play();
  looped->Play();
  EXPECT_TRUE(once->isPlaying());
  h.Seconds(0.4);
  EXPECT_TRUE(once->isPlaying());
  // Now 0.6 s in, past the clip's 0.5 s: the single play has ended while the looped one has
  // started over.
  h.Seconds(0.2);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());

  // Muting keeps the voice at zero volume; unmuting brings the volume back.
  looped->SetVolume(0.6f);
  looped->SetMute(true);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_FLOAT_EQ(device.VolumeOf(looped->voice()), 0);
  looped->SetMute(false);
  EXPECT_FLOAT_EQ(device.VolumeOf(looped->voice()), 0.6f);

  // Disabling the node stops its sounds.
  node->SetActive(false);
  EXPECT_FALSE(looped->isPlaying());
  // The first source ran out earlier and the looped one was stopped by the node, so no voice may
  // remain.
  EXPECT_EQ(device.PlayingCount(), 0u);

  EXPECT_EQ(LoadAudioClip("Sounds/broken"), nullptr);
  EXPECT_TRUE(h.Logged("Broken sound"));
}

TEST_F(SilentDevice, ClipFieldsInFilesLoadClips) {
  Tavoro::Test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Sounds");
  std::filesystem::create_directories(dir.path() / "Scenes");
  auto bytes = Wave(1);
  std::ofstream(dir.path() / "Sounds/tone.wav", std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  std::ofstream(dir.path() / "Scenes/S.json") << R"({"roots": [{"name": "M", "components": [
      {"type": "AudioSource", "clip": "Sounds/tone", "loop": true, "volume": 0.3, "playOnAwake": true}]}]})";
  Harness h(dir.path());
  h.Load("S");
  auto* src = h.Find("M")->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  ASSERT_NE(src->clip, nullptr);
  EXPECT_NEAR(src->clip->length, 1.0, 1e-3);
  // Nothing here calls Play(): playOnAwake in the scene file has to start it during the load.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(device.VolumeOf(src->voice()), 0.3f);
}

}  // namespace
}  // namespace Tavoro
