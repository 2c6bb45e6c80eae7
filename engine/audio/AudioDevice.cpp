/*
 * Keeps the pointer to the sound device in use and implements the silent stand-by device, which
 * tracks voices by their end time on the world's unscaled clock. Finished voices are not removed
 * by a timer but when someone asks about them.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/scene/World.h"

namespace Tavoro {
namespace {
IAudioDevice* g_device = nullptr;
}

IAudioDevice& IAudioDevice::Current() {
  static SilentAudioDevice silent;
  return g_device ? *g_device : silent;
}

void IAudioDevice::Install(IAudioDevice* device) { g_device = device; }

double SilentAudioDevice::Now() { return World::HasCurrent() ? World::Current().time().unscaledTime : 0.0; }

int SilentAudioDevice::Play(AudioClip& clip, float volume, bool loop) {
  const int id = ++nextId_;
  // A clip of 1.5 seconds started at 10 ends at 11.5; a looping voice ignores this time.
  voices_[id] = {Now() + clip.length, loop, volume, clip.name};
  return id;
}

void SilentAudioDevice::SetVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool SilentAudioDevice::IsPlaying(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  if (it->second.loop || Now() < it->second.endsAt) return true;
  voices_.erase(it);
  return false;
}

size_t SilentAudioDevice::PlayingCount() {
  size_t n = 0;
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Steps on before asking, because IsPlaying may erase the voice and with it the iterator.
    const int id = (it++)->first;
    if (IsPlaying(id)) ++n;
  }
  return n;
}

float SilentAudioDevice::VolumeOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

}  // namespace Tavoro
