#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace Tavoro {

class Resources;

// What a clip curve writes on its node.
enum class ClipProperty { Position, PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Color, Alpha, Active, Sprite, Size, FillAmount };

struct ClipCurve {
  std::string path;  // node below the animator's node ("" = the node itself)
  ClipProperty property = ClipProperty::Position;
  // Relative curves add to the node's value when the animator woke (scale and alpha multiply).
  bool relative = false;
  Curve curve;  // numbers (active: 0 or 1, stepped)
  struct SpriteKey {
    float time = 0;
    std::string picture;
  };
  std::vector<SpriteKey> sprites;  // sprite curves only
};

struct ClipEvent {
  float time = 0;
  std::string name;
  std::string argument;
  bool hasArgument = false;
  std::string path;  // "" = the animator's node
};

// Starts an animation on a skeleton below the animator when the clip passes `time`.
struct ClipSkeletonKey {
  float time = 0;
  std::string path;
  std::string animation;
  bool loop = false;
  int track = 0;
};

struct AnimationClipData {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time
  std::vector<ClipSkeletonKey> skeleton;
};

struct AnimatorStateData {
  std::string name;
  int clip = -1;  // index into clips; -1: no clip (the state only waits or drives a skeleton)
  float speed = 1;
  // A state made from a skeleton animation: entering it plays that animation on the skeleton
  // at `skeletonPath`; the state lasts as long as the animation and raises its events.
  std::string skeletonAnimation;
  std::string skeletonPath;
  int skeletonTrack = 0;
  bool loop = false;  // for skeleton states; clip states follow their clip
};

struct AnimatorTransitionData {
  int from = -1;  // -1: from any state
  int to = 0;
  std::string trigger;
  std::vector<std::pair<std::string, bool>> bools;
  float exitTime = -1;  // normalised time of the source state; -1: none
};

struct AnimatorLayerData {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransitionData> transitions;
  int FindState(const std::string& name) const;
};

// A controller file: parameters, clips and layers of states with their transitions.
struct AnimatorControllerData {
  std::string path;
  std::map<std::string, bool> parameters;  // name -> is a trigger (else a bool)
  std::map<std::string, bool> boolDefaults;
  std::vector<AnimationClipData> clips;
  std::vector<AnimatorLayerData> layers;
  int FindClip(const std::string& name) const;
};

// Problems are logged with the file and element; a document without any state yields none.
std::shared_ptr<AnimatorControllerData> ParseAnimatorController(const nlohmann::ordered_json& doc, const std::string& file);
std::shared_ptr<AnimatorControllerData> LoadAnimatorController(Resources& resources, const std::string& path);

}  // namespace Tavoro
