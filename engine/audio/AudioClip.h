#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tavoro {

class Resources;

// A sound resource ("Sounds/correct_key"): the file's bytes and its length. The audio device
// decodes it when it is first played; the length lets a silent device behave like a real one.
struct AudioClip {
  std::string path;
  // The file name without folder or extension ("correct_key"): what sound lists refer to.
  std::string name;
  std::vector<char> bytes;
  bool isOgg = false;
  double length = 0;  // seconds; 0 when the file does not tell
  // The device's decoded sound for this clip.
  std::shared_ptr<void> deviceData;
};

// Reads the play length of an Ogg Vorbis or RIFF WAVE file; false when the bytes are neither.
bool ReadClipLength(const std::vector<char>& bytes, bool ogg, double& seconds);
// Teaches a resource loader to read ".ogg" and ".wav" files as clips.
void RegisterAudioClipLoader(Resources& resources);
// Loads a clip of the current world by resource path (the loader is registered on demand).
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);

}  // namespace Tavoro
