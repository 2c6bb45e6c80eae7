#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Component.h"

namespace Tavoro {

// Plays one clip at a time through the current audio device (a sound manager owns one for the
// music and a pool for effects). Muting keeps the voice running at zero volume, so unmuting
// resumes where the sound is now, as a player expects of music.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void SetClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }
  // Starts `clip` from the beginning (stopping what this source played before).
  void Play();
  // Plays a clip on this source without changing `clip`.
  void PlayClip(std::shared_ptr<AudioClip> c);
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v);
  void SetMute(bool m);
  // The device voice of the sound now playing (0 for none).
  int voice() const { return voice_; }

  void Awake() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  float EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
  int voice_ = 0;
  std::shared_ptr<AudioClip> playing_;
};

// Clip fields in files ("clip": "Sounds/popup") register the clip loader before loading.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool Decode(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
};

}  // namespace Tavoro
