#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Tavoro {

// The sound output behind every AudioSource. A voice is one playing clip; ids are never reused.
// The platform installs a real device; without one (tests, CI, no sound card) the silent device
// keeps the same playing state and lengths, so game logic runs exactly as with sound.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // Starts a clip; returns a voice id (> 0) or 0 when it cannot play.
  virtual int Play(AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) = 0;
  virtual void StopAll() = 0;
  // A label for the log ("silent", "SDL_mixer").
  virtual std::string Name() const = 0;

  // The device in use; the silent one until a platform installs another.
  static IAudioDevice& Current();
  // Installs a device (nullptr goes back to the silent one). The caller keeps ownership.
  static void Install(IAudioDevice* device);
};

// Plays nothing; a voice stops when its clip's length has passed on the game's unscaled clock.
class SilentAudioDevice : public IAudioDevice {
 public:
  int Play(AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override { voices_.erase(voice); }
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) override;
  void StopAll() override { voices_.clear(); }
  std::string Name() const override { return "silent"; }
  size_t PlayingCount();
  float VolumeOf(int voice) const;

 private:
  struct Voice {
    double endsAt = 0;
    bool loop = false;
    float volume = 1;
    std::string clip;
  };
  static double Now();
  std::map<int, Voice> voices_;
  int nextId_ = 0;
};

}  // namespace Tavoro
