/*
 * Plays clips through SDL_mixer and hands out voice ids, with 0 meaning that nothing plays.
 * voices_ maps an id to its channel and sound data, and channelVoice_ maps a channel back to its
 * current voice; both must change together. Decoded sounds are cached on the clips and tied to one
 * opening of the mixer by the alive_ token.
 */
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

namespace Tavoro {
namespace {
constexpr int kChannels = 24;

// A decoded sound that may outlive the mixer. The weak token tells whether the mixer that loaded
// it is still open, since Mix_FreeChunk must not run after it has closed.
struct ClipChunk {
  Mix_Chunk* chunk = nullptr;
  std::weak_ptr<int> mixer;
  ~ClipChunk() {
    if (chunk && !mixer.expired()) Mix_FreeChunk(chunk);
  }
};
}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("No audio device ({}): sound is silent", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    spdlog::info("Audio driver is dummy: sound is silent");
    // Undone here because Close() returns at once while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    spdlog::warn("Audio device cannot be opened ({}): sound is silent", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channelVoice_.assign(kChannels, 0);
  alive_ = std::make_shared<int>(0);
  open_ = true;
  spdlog::info("Audio device {} opened", driver ? driver : "?");
  return true;
}

void SdlAudioDevice::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Must precede alive_.reset(), so that a chunk whose last holder goes here is still freed.
  voices_.clear();
  alive_.reset();  // chunks still held by clips are left to the process exit
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

std::shared_ptr<void> SdlAudioDevice::ChunkOf(AudioClip& clip) {
  auto data = std::static_pointer_cast<ClipChunk>(clip.deviceData);
  // A chunk from an earlier opening fails this comparison and is loaded anew.
  if (data && data->mixer.lock() == alive_) return data;
  data = std::make_shared<ClipChunk>();
  data->mixer = alive_;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
  // The 1 makes SDL_mixer close `rw`. The bytes are read in place and are needed only during this
  // call.
  data->chunk = Mix_LoadWAV_RW(rw, 1);
  if (!data->chunk) spdlog::error("Broken sound {}: {}", clip.path, Mix_GetError());
  // A failed load is cached too, so a broken sound is decoded and logged once per opening.
  clip.deviceData = data;
  return data;
}

int SdlAudioDevice::Play(AudioClip& clip, float volume, bool loop) {
  if (!open_) return 0;
  auto data = ChunkOf(clip);
  auto* chunk = static_cast<ClipChunk*>(data.get())->chunk;
  if (!chunk) return 0;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // All channels are busy: their number is doubled, 24 to 48 the first time, and the new ones
  // start with no voice.
  if (ch < 0) {
    const int more = static_cast<int>(channelVoice_.size()) * 2;
    Mix_AllocateChannels(more);
    channelVoice_.resize(more, 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return 0;
  }
  if (ch >= static_cast<int>(channelVoice_.size())) channelVoice_.resize(ch + 1, 0);
  // Maps 0..1 to the mixer's range, so 0.5 gives 64 of 128.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const int id = ++nextId_;
  // A channel reused by a new voice ends the old one.
  if (int old = channelVoice_[ch]) voices_.erase(old);
  channelVoice_[ch] = id;
  voices_[id] = {ch, data};
  return id;
}

void SdlAudioDevice::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Halts the channel only while it still belongs to this voice, so a newer sound is not cut off.
  if (channelVoice_[it->second.channel] == voice) {
    Mix_HaltChannel(it->second.channel);
    channelVoice_[it->second.channel] = 0;
  }
  voices_.erase(it);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Also tidies up: a voice found finished is forgotten, and later calls with its id do nothing.
bool SdlAudioDevice::IsPlaying(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const int ch = it->second.channel;
  if (channelVoice_[ch] == voice && Mix_Playing(ch)) return true;
  if (channelVoice_[ch] == voice) channelVoice_[ch] = 0;
  voices_.erase(it);
  return false;
}

void SdlAudioDevice::StopAll() {
  if (open_) Mix_HaltChannel(-1);
  voices_.clear();
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

}  // namespace Tavoro
