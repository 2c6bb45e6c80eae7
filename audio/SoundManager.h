#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Tavoro {

class AudioSource;

// The process-wide player of music and effects: one music source, a pool of effect sources,
// clips found by name under "Sounds/", muting that follows the player's Sound and Music settings.
class SoundManager : public Component {
 public:
  AudioSource* musicSource = nullptr;
  std::vector<AudioSource*> soundSources;
  // Effects that repeat on their source until stopped (sounds that last until an "_off" event).
  std::vector<std::string> loopingSounds;

  // The sound manager, made from "Prefabs/SoundManager" on first use.
  static SoundManager* singleton();
  static SoundManager* Registered() { return instance_; }

  // on: plays the effect once on a free source; off: stops the first source playing it.
  void PlaySound(const std::string& nameSound, bool on = true);
  // on: (re)starts the music from the beginning at `volume`; off: stops it.
  void PlayMusic(const std::string& nameMusic, bool on = true, float volume = 1);
  // The source the next effect plays on: the first idle one, else the first of the pool.
  AudioSource* soundSource() const;

  // Maintenance: refills the pool from the audio sources on the first child.
  void SetSoundSource();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<AudioClip> getSoundClipByName(const std::string& name);
  std::shared_ptr<AudioClip> getMusicClipByName(const std::string& name);
  void MuteMusic(bool mute);
  void MuteSound(bool mute);
  static SoundManager* instance_;
};

// Makes its button play a click through the sound manager.
class BtnSound : public Component {
 public:
  std::string nameSound = "button_click_sound";
  void Awake() override;
};

}  // namespace Tavoro
