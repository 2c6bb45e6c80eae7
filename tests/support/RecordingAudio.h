#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace Tavoro::Test {

// The silent device that also remembers the name of every clip started, in order. Installed for
// its own lifetime.
class RecordingAudio : public SilentAudioDevice {
 public:
  RecordingAudio() { IAudioDevice::Install(this); }
  ~RecordingAudio() override { IAudioDevice::Install(nullptr); }
  int Play(AudioClip& clip, float volume, bool loop) override {
    started.push_back(clip.name);
    return SilentAudioDevice::Play(clip, volume, loop);
  }
  size_t Count(const std::string& name) const { return static_cast<size_t>(std::count(started.begin(), started.end(), name)); }
  std::vector<std::string> started;
};

}  // namespace Tavoro::Test
