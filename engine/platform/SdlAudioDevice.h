#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Tavoro {

// Sound through SDL_mixer: every clip is decoded once into a chunk and voices play on mixer
// channels (more are allocated when all are busy).
class SdlAudioDevice : public IAudioDevice {
 public:
  ~SdlAudioDevice() override;
  // False (and a log line) when there is no usable device; the caller then stays silent.
  bool Open();
  void Close();

  int Play(AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) override;
  void StopAll() override;
  std::string Name() const override { return "SDL_mixer"; }

 private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<void> chunk;  // keeps the decoded sound alive while it plays
  };
  std::shared_ptr<void> ChunkOf(AudioClip& clip);
  bool open_ = false;
  std::map<int, Voice> voices_;
  std::vector<int> channelVoice_;
  int nextId_ = 0;
  std::shared_ptr<int> alive_;
};

}  // namespace Tavoro
