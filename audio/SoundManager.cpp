/*
 * Keeps one sound manager alive across scenes and plays effects on a pool of sources and music on
 * a single one. singleton() builds the prefab on demand, Awake registers the instance, Start ties
 * muting to the profile's settings and OnDestroy clears the registration. BtnSound goes through
 * the same singleton when its button is clicked.
 */
#include "audio/SoundManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

SoundManager* SoundManager::instance_ = nullptr;

// Null when the prefab is missing or cannot be built, so callers have to test the result.
SoundManager* SoundManager::singleton() {
  if (instance_) return instance_;
  auto& world = World::Current();
  auto prefab = world.resources().Load<Prefab>("Prefabs/SoundManager");
  if (!prefab) return nullptr;
  GameObject::Ptr made = world.Build(prefab->root, prefab->path);
  if (!made) return nullptr;
  // The return value is what Awake stores in instance_, so Awake must have run by the time Attach
  // returns.
  world.Attach(made, nullptr, &world.PersistentScene());
  return instance_;
}

// The first manager to wake wins; a later one destroys its own object and leaves instance_ alone.
void SoundManager::Awake() {
  if (instance_ && instance_ != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  instance_ = this;
  World::Current().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  // Keeps a duplicate that is awaiting destruction from subscribing.
  if (instance_ != this) return;
  auto& data = GameData::Instance();
  // The setting means "on" and the source wants "mute", hence the negation: true gives
  // MuteSound(false). The callbacks hold `this`, so the subscriptions must not outlive the
  // component.
  AddTo(data.Sound().Subscribe([this](const bool& on) { MuteSound(!on); }));
  AddTo(data.Music().Subscribe([this](const bool& on) { MuteMusic(!on); }));
}

void SoundManager::OnDestroy() {
  // The test matters for duplicates: destroying one must not unregister the live manager.
  if (instance_ == this) instance_ = nullptr;
}

namespace {
std::shared_ptr<AudioClip> FindClip(const std::string& name, const char* kind) {
  auto clip = LoadAudioClip("Sounds/" + name);
  if (!clip) spdlog::error("Dont Find {} Clip With Name = {}", kind, name);
  return clip;
}
}  // namespace

std::shared_ptr<AudioClip> SoundManager::getSoundClipByName(const std::string& name) { return FindClip(name, "SOUND"); }
std::shared_ptr<AudioClip> SoundManager::getMusicClipByName(const std::string& name) { return FindClip(name, "MUSIC"); }

void SoundManager::MuteMusic(bool mute) {
  if (musicSource) musicSource->SetMute(mute);
}

void SoundManager::MuteSound(bool mute) {
  for (auto* s : soundSources)
    if (s) s->SetMute(mute);
}

// With three sources all playing, the next effect takes over source 0. An empty pool gives null.
AudioSource* SoundManager::soundSource() const {
  for (auto* s : soundSources)
    if (s && !s->isPlaying()) return s;
  return soundSources.empty() ? nullptr : soundSources.front();
}

void SoundManager::PlaySound(const std::string& nameSound, bool on) {
  if (on) {
    // The home tune as an effect belongs to a story played over stopped in-game music.
    if (nameSound == "home_sound") {
      // Relies on a stopped music source still holding its clip, since that clip's name shows
      // which music was halted.
      if (!musicSource || !musicSource->clip || musicSource->clip->name != "ingame_music" || musicSource->isPlaying()) return;
    }
    AudioSource* source = soundSource();
    if (!source) return;
    source->SetClip(getSoundClipByName(nameSound));
    // Set on every play because sources are reused: one that last looped would otherwise repeat a
    // one-shot effect.
    source->loop = std::find(loopingSounds.begin(), loopingSounds.end(), nameSound) != loopingSounds.end();
    source->Play();
    return;
  }
  // Matches on the clip's bare name, without the "Sounds/" used to load it.
  for (auto* s : soundSources)
    if (s && s->clip && s->clip->name == nameSound) {
      s->Stop();
      return;
    }
}

// Switching off ignores the name and stops whatever music is on.
void SoundManager::PlayMusic(const std::string& nameMusic, bool on, float volume) {
  if (!musicSource) return;
  if (!on) {
    musicSource->Stop();
    return;
  }
  musicSource->SetClip(getMusicClipByName(nameMusic));
  musicSource->Play();
  musicSource->SetVolume(volume);
}

void SoundManager::SetSoundSource() {
  // Cleared before the child is looked up, so an object without children ends with an empty pool.
  soundSources.clear();
  GameObject* first = gameObject()->GetChild(0);
  if (!first) return;
  for (auto* s : first->GetComponents<AudioSource>()) soundSources.push_back(s);
}

void BtnSound::Awake() {
  auto* button = GetComponent<Button>();
  if (!button) return;
  // The manager is looked up at each click rather than here, so waking a button does not build it
  // and no pointer to it is kept.
  button->AddListener([this] {
    if (auto* sm = SoundManager::singleton()) sm->PlaySound(nameSound, true);
  });
}

TAVORO_COMPONENT(SoundManager, "") {
  t.Field("musicSource", &SoundManager::musicSource);
  t.Field("soundSources", &SoundManager::soundSources);
  t.Field("loopingSounds", &SoundManager::loopingSounds);
  t.Method("SetSoundSource", &SoundManager::SetSoundSource);
}
TAVORO_COMPONENT(BtnSound, "") { t.Field("nameSound", &BtnSound::nameSound); }

}  // namespace Tavoro
