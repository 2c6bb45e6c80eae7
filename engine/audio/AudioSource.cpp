/*
 * Connects a component to one voice of the current sound device. Starting a clip stops the
 * previous one first and keeps the new voice id and clip together; volume and mute changes are
 * passed on to that voice while it is held. The codec at the top turns a resource path in a file
 * into a clip.
 */
#include "engine/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

bool FieldCodec<std::shared_ptr<AudioClip>>::Decode(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
  if (j.is_null()) { v.reset(); return true; }
  if (!j.is_string()) return false;
  const auto path = j.get<std::string>();
  if (path.empty()) { v.reset(); return true; }
  v = LoadAudioClip(path);
  // A missing sound is reported but still counts as decoded, leaving the field null; false is kept
  // for values that are not a path at all.
  if (!v) ctx.Error("missing resource " + path);
  return true;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() { PlayClip(clip); }

void AudioSource::PlayClip(std::shared_ptr<AudioClip> c) {
  Stop();
  if (!c) {
    spdlog::warn("AudioSource {}: no clip to play", gameObject() ? gameObject()->Path() : std::string("?"));
    return;
  }
  // The source shares ownership while the voice is held, so replacing the clip field does not free
  // a sound being played.
  playing_ = std::move(c);
  voice_ = IAudioDevice::Current().Play(*playing_, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
  if (voice_) IAudioDevice::Current().Stop(voice_);
  voice_ = 0;
  playing_.reset();
}

// The voice id stays set after a clip runs out, so the device has to be asked as well.
bool AudioSource::isPlaying() const { return voice_ != 0 && IAudioDevice::Current().IsPlaying(voice_); }

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) IAudioDevice::Current().SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool m) {
  mute = m;
  if (voice_) IAudioDevice::Current().SetVolume(voice_, EffectiveVolume());
}

TAVORO_COMPONENT(AudioSource, "") {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
}

}  // namespace Tavoro
