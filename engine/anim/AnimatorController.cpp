/*
 * Turns a JSON document into an AnimatorControllerData and registers that work as a resource
 * loader for .json. ParseAnimatorController reads parameters first, then clips, then layers, and
 * the order matters: states look up clips by name, and transitions add the parameters that were
 * not declared. A shared Reader appends the results and logs each problem with the element it
 * belongs to. Most bad elements are dropped or given a default so that the rest still loads. Null
 * comes back only when the top level is not an object or no layer has states.
 */
#include "engine/anim/AnimatorController.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/resources/Resources.h"

namespace Tavoro {

using Json = nlohmann::ordered_json;

// Linear search by exact name; the first match wins. The -1 for an unknown name has to be tested
// before the result is used as an index.
int AnimatorLayerData::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorControllerData::FindClip(const std::string& n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Maps a property name in the JSON to its enum value and to the number of floats one key holds.
// Sprite has width 0 because its keys hold picture paths instead of numbers.
struct PropertyName {
  const char* name;
  ClipProperty property;
  int width;
};
// Names are matched whole and with case. A new property needs a row here and a case in
// StateMachineBackend::Write.
constexpr PropertyName kProperties[] = {
    {"position", ClipProperty::Position, 2}, {"position.x", ClipProperty::PositionX, 1}, {"position.y", ClipProperty::PositionY, 1},
    {"rotation", ClipProperty::Rotation, 1}, {"scale", ClipProperty::Scale, 2},          {"scale.x", ClipProperty::ScaleX, 1},
    {"scale.y", ClipProperty::ScaleY, 1},    {"color", ClipProperty::Color, 4},          {"alpha", ClipProperty::Alpha, 1},
    {"active", ClipProperty::Active, 1},     {"sprite", ClipProperty::Sprite, 0},        {"size", ClipProperty::Size, 2},
    {"fillAmount", ClipProperty::FillAmount, 1},
};

// A value of the wrong type gives the fallback without a log entry, so "t": "0.5" written as a
// string reads as the fallback.
float Num(const Json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
  return j[key].get<float>();
}

// Holds a reference to the data it fills, so that object must outlive the reader. Clip has to run
// before Layer, since Layer turns clip names into indices.
struct Reader {
  std::string file;
  AnimatorControllerData& data;
  void Error(const std::string& what) const { spdlog::error("Animator controller {}: {}", file, what); }

  // Converts one key value into floats and returns false, with out untouched, when the JSON has
  // the wrong shape for the property. Active and Color have their own forms and are handled before
  // the general width cases.
  bool Value(const Json& v, ClipProperty p, int width, float out[4]) {
    if (p == ClipProperty::Active) {
      // Any number other than 0 counts as on, so 0.2 is stored as 1.
      if (v.is_boolean()) out[0] = v.get<bool>() ? 1.0f : 0.0f;
      else if (v.is_number()) out[0] = v.get<float>() != 0 ? 1.0f : 0.0f;
      else return false;
      return true;
    }
    if (p == ClipProperty::Color) {
      Color c;
      if (v.is_string()) {
        if (!Color::FromHex(v.get<std::string>(), c)) return false;
      } else if (v.is_array() && (v.size() == 3 || v.size() == 4) && std::all_of(v.begin(), v.end(), [](auto& x) { return x.is_number(); })) {
        // Three numbers give an opaque colour: [1, 0.5, 0] becomes 1, 0.5, 0 with alpha 1.
        c = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
      } else {
        return false;
      }
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return true;
    }
    if (width == 1) {
      if (!v.is_number()) return false;
      out[0] = v.get<float>();
      return true;
    }
    // A single number scales both axes alike: 1.5 becomes (1.5, 1.5). Position and size need a
    // list.
    if (v.is_number() && p == ClipProperty::Scale) {
      out[0] = out[1] = v.get<float>();
      return true;
    }
    // Only the first two elements are checked and used; further ones are ignored.
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out[0] = v[0].get<float>();
    out[1] = v[1].get<float>();
    return true;
  }

  // Builds one clip from curves, events and skeleton keys, keeping the latest time seen in length
  // as it goes. The caller has already checked that c is an object.
  void Clip(const std::string& name, const Json& c) {
    AnimationClipData clip;
    clip.name = name;
    const std::string where = "clip " + name;
    float length = 0;
    if (c.contains("curves")) {
      if (!c["curves"].is_array()) Error(where + ": \"curves\" is not a list");
      // Anything but a list falls back to an empty array, so the loop runs zero times after the
      // error above.
      for (const auto& cv : c.contains("curves") && c["curves"].is_array() ? c["curves"] : Json::array()) {
        ClipCurve curve;
        curve.path = cv.contains("path") && cv["path"].is_string() ? cv["path"].get<std::string>() : "";
        const std::string prop = cv.contains("property") && cv["property"].is_string() ? cv["property"].get<std::string>() : "";
        const PropertyName* pn = nullptr;
        for (const auto& p : kProperties)
          if (prop == p.name) pn = &p;
        if (!pn) {
          Error(where + ": unknown property \"" + prop + "\" on \"" + curve.path + "\"");
          continue;
        }
        curve.property = pn->property;
        curve.relative = cv.contains("relative") && cv["relative"] == true;
        curve.curve.width = pn->width;
        const std::string w = where + ", " + prop + " of \"" + curve.path + "\"";
        if (!cv.contains("keys") || !cv["keys"].is_array()) {
          Error(w + ": no keys");
          continue;
        }
        // A key without a time lands at 0. Sprite keys go to curve.sprites and number keys to
        // curve.curve.keys, so a curve fills only one of the two.
        for (const auto& k : cv["keys"]) {
          const float t = Num(k, "t", 0);
          length = std::max(length, t);
          if (pn->property == ClipProperty::Sprite) {
            if (!k.contains("v") || !k["v"].is_string()) {
              Error(w + ": a sprite key needs a picture path");
              continue;
            }
            curve.sprites.push_back({t, k["v"].get<std::string>()});
            continue;
          }
          CurveKey key;
          key.time = t;
          if (!k.contains("v") || !Value(k["v"], pn->property, pn->width, key.value)) {
            Error(w + ": bad key value " + (k.contains("v") ? k["v"].dump() : std::string("(none)")));
            continue;
          }
          // An unknown ease is reported but the key stays in the curve.
          if (!ReadEase(k, key.ease, key.stepped)) Error(w + ": unknown ease " + k["ease"].dump());
          // Active must switch at its key instead of blending between 0 and 1, whatever ease was
          // written.
          if (pn->property == ClipProperty::Active) key.stepped = true;
          curve.curve.keys.push_back(key);
        }
        // Keys may be written in any order. The sprite search in Write takes the last key at or
        // before the current time and so relies on ascending times. The stable sort keeps keys
        // with equal times in file order.
        std::stable_sort(curve.curve.keys.begin(), curve.curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        std::stable_sort(curve.sprites.begin(), curve.sprites.end(), [](auto& a, auto& b) { return a.time < b.time; });
        clip.curves.push_back(std::move(curve));
      }
    }
    if (c.contains("events") && c["events"].is_array()) {
      for (const auto& e : c["events"]) {
        ClipEvent ev;
        ev.time = Num(e, "t", 0);
        ev.name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
        if (ev.name.empty()) {
          Error(where + ": an event without a name");
          continue;
        }
        if (e.contains("arg")) {
          ev.hasArgument = true;
          // Arguments travel as text: 3 becomes "3" and true becomes "true". hasArgument tells an
          // empty string argument from none at all.
          ev.argument = e["arg"].is_string() ? e["arg"].get<std::string>() : e["arg"].dump();
        }
        if (e.contains("path") && e["path"].is_string()) ev.path = e["path"].get<std::string>();
        length = std::max(length, ev.time);
        clip.events.push_back(ev);
      }
      std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    if (c.contains("skeleton") && c["skeleton"].is_array()) {
      for (const auto& s : c["skeleton"]) {
        ClipSkeletonKey key;
        key.time = Num(s, "t", 0);
        key.path = s.contains("path") && s["path"].is_string() ? s["path"].get<std::string>() : "";
        key.animation = s.contains("animation") && s["animation"].is_string() ? s["animation"].get<std::string>() : "";
        key.loop = s.contains("loop") && s["loop"] == true;
        // A fractional track number is cut, so 1.7 becomes track 1.
        key.track = static_cast<int>(Num(s, "track", 0));
        if (key.animation.empty()) {
          Error(where + ": a skeleton key without an animation");
          continue;
        }
        length = std::max(length, key.time);
        clip.skeleton.push_back(key);
      }
      std::stable_sort(clip.skeleton.begin(), clip.skeleton.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    // A written length wins over the latest key time. With keys up to 0.8 and a length of 1, the
    // clip lasts 1. With a length of 0.5 the error below is logged, and Advance does not raise
    // events placed after 0.5.
    clip.length = c.contains("length") && c["length"].is_number() ? c["length"].get<float>() : length;
    if (clip.length < length) Error(where + ": keys run past its length");
    clip.loop = c.contains("loop") && c["loop"] == true;
    data.clips.push_back(std::move(clip));
  }

  // Reads one layer and appends it only if it has states. A layer without states is left out, so
  // the layers after it move down: if the first is skipped, the second sits at index 0 although
  // its default name is "Layer1".
  void Layer(const Json& l, int index) {
    AnimatorLayerData layer;
    layer.name = l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>() : "Layer" + std::to_string(index);
    const std::string where = "layer " + layer.name;
    if (!l.contains("states") || !l["states"].is_object() || l["states"].empty()) {
      Error(where + ": no states");
      return;
    }
    // The ordered JSON type keeps the states in file order, which is what makes index 0 the first
    // state written and the default when none is named.
    for (auto it = l["states"].begin(); it != l["states"].end(); ++it) {
      AnimatorStateData st;
      st.name = it.key();
      const Json& s = *it;
      if (s.is_string()) {
        st.clip = data.FindClip(s.get<std::string>());
        // The state is kept with clip -1, so transitions that name it still resolve.
        if (st.clip < 0) Error(where + ", state " + st.name + ": unknown clip " + s.get<std::string>());
      } else if (s.is_object()) {
        if (s.contains("clip")) {
          const std::string clip = s["clip"].is_string() ? s["clip"].get<std::string>() : "";
          st.clip = data.FindClip(clip);
          if (st.clip < 0) Error(where + ", state " + st.name + ": unknown clip " + clip);
        }
        st.speed = Num(s, "speed", 1);
        if (s.contains("skeleton") && s["skeleton"].is_string()) st.skeletonAnimation = s["skeleton"].get<std::string>();
        if (s.contains("skeletonPath") && s["skeletonPath"].is_string()) st.skeletonPath = s["skeletonPath"].get<std::string>();
        st.skeletonTrack = static_cast<int>(Num(s, "track", 0));
        st.loop = s.contains("loop") && s["loop"] == true;
      } else {
        Error(where + ", state " + st.name + ": not a clip name or an object");
      }
      layer.states.push_back(std::move(st));
    }
    if (l.contains("default")) {
      // A default that is not a string becomes "", which is then looked up like any other name.
      const std::string d = l["default"].is_string() ? l["default"].get<std::string>() : "";
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) {
        Error(where + ": unknown default state " + d + "; the first state is used");
        layer.defaultState = 0;
      }
    }
    if (l.contains("transitions") && l["transitions"].is_array()) {
      for (const auto& t : l["transitions"]) {
        AnimatorTransitionData tr;
        // A transition without "from" leaves from any state, the same as writing "*".
        const std::string from = t.contains("from") && t["from"].is_string() ? t["from"].get<std::string>() : "*";
        const std::string to = t.contains("to") && t["to"].is_string() ? t["to"].get<std::string>() : "";
        tr.from = from == "*" ? -1 : layer.FindState(from);
        tr.to = layer.FindState(to);
        // tr.from is -1 both for "*" and for an unknown name, so the text has to be tested to tell
        // them apart.
        if ((from != "*" && tr.from < 0) || tr.to < 0) {
          Error(where + ": transition " + from + " -> " + to + " names an unknown state");
          continue;
        }
        if (t.contains("trigger") && t["trigger"].is_string()) {
          tr.trigger = t["trigger"].get<std::string>();
          // true marks a trigger. Registering names used only by transitions keeps SetTrigger from
          // warning about them; an existing declaration is left as it is.
          if (!data.parameters.count(tr.trigger)) data.parameters[tr.trigger] = true;
        }
        if (t.contains("bools") && t["bools"].is_object())
          for (auto b = t["bools"].begin(); b != t["bools"].end(); ++b) {
            // The wanted value is true only for a JSON true; anything else, such as 1, means the
            // bool must be false.
            tr.bools.emplace_back(b.key(), *b == true);
            if (!data.parameters.count(b.key())) data.parameters[b.key()] = false;
          }
        tr.exitTime = Num(t, "exitTime", -1);
        // A transition with no condition at all leaves at the end of the clip.
        if (tr.trigger.empty() && tr.bools.empty() && tr.exitTime < 0) tr.exitTime = 1;
        // Order matters: TryTransition takes the first transition whose conditions hold.
        layer.transitions.push_back(tr);
      }
    }
    data.layers.push_back(std::move(layer));
  }
};

}  // namespace

// The file argument names the document in log messages and is stored as the path until the loader
// replaces it.
std::shared_ptr<AnimatorControllerData> ParseAnimatorController(const Json& doc, const std::string& file) {
  if (!doc.is_object()) {
    spdlog::error("Animator controller {}: the top level is not an object", file);
    return nullptr;
  }
  auto data = std::make_shared<AnimatorControllerData>();
  data->path = file;
  Reader r{file, *data};
  if (doc.contains("parameters")) {
    if (!doc["parameters"].is_object()) {
      r.Error("\"parameters\" is not an object");
    } else {
      for (auto it = doc["parameters"].begin(); it != doc["parameters"].end(); ++it) {
        const std::string kind = it->is_string() ? it->get<std::string>() : "";
        if (kind == "trigger") data->parameters[it.key()] = true;
        else if (kind == "bool" || it->is_boolean()) {
          // false here says that the parameter is not a trigger. Its starting value goes to
          // boolDefaults: "bool" starts false, while a literal true starts true.
          data->parameters[it.key()] = false;
          data->boolDefaults[it.key()] = it->is_boolean() && it->get<bool>();
        } else r.Error("parameter " + it.key() + ": kind is \"trigger\" or \"bool\"");
      }
    }
  }
  if (doc.contains("clips")) {
    if (!doc["clips"].is_object()) r.Error("\"clips\" is not an object");
    else
      for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
        if (!it->is_object()) {
          r.Error("clip " + it.key() + " is not an object");
          continue;
        }
        r.Clip(it.key(), *it);
      }
  }
  // When a "layers" key is present, top-level "states" are ignored, even if "layers" is not a
  // list.
  if (doc.contains("layers")) {
    if (!doc["layers"].is_array()) r.Error("\"layers\" is not a list");
    else
      for (size_t i = 0; i < doc["layers"].size(); ++i) r.Layer(doc["layers"][i], static_cast<int>(i));
  } else if (doc.contains("states")) {
    r.Layer(doc, 0);  // a single layer written at the top level
  }
  if (data->layers.empty()) {
    r.Error("no layer with states");
    return nullptr;
  }
  return data;
}

namespace {
// Runs during static initialisation, so the loader is queued without an explicit call. The bool
// exists only to give the call a place to run.
const bool kControllerLoader = Resources::AddStandardLoaders([](Resources& resources) {
  resources.RegisterLoader<AnimatorControllerData>({".json"}, [](const std::string& p, const std::filesystem::path& file, const Resources::Bytes& bytes) -> std::shared_ptr<AnimatorControllerData> {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value to
    // test instead of a throw.
    Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
      spdlog::error("Animator controller {}: malformed JSON", file.string());
      return nullptr;
    }
    auto d = ParseAnimatorController(doc, file.string());
    // Parsing logs with the file on disk; afterwards the data carries the resource path it was
    // requested by.
    if (d) d->path = p;
    return d;
  });
});
}  // namespace

std::shared_ptr<AnimatorControllerData> LoadAnimatorController(Resources& resources, const std::string& path) {
  return resources.Load<AnimatorControllerData>(path);
}

}  // namespace Tavoro
