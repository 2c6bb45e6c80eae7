/*
 * Turns a skeleton's JSON document into a SkeletonData, with the name lookups and curve sampling
 * that go with it. ParseSkeletonData has a Reader fill the data in a fixed order: bones, slots,
 * skins, events, animations. The order matters because slots look up bones by name, skins look up
 * slots, and animations look up bones, slots and events, storing indices into the vectors. Faulty
 * elements are logged or passed over and reading goes on, while a document that is not an object
 * or gives no bones yields null. The loader registered with Resources parses a file's bytes and
 * hands them to the same function.
 */
#include "engine/skeleton/SkeletonData.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/resources/Resources.h"

namespace Tavoro {

using Json = nlohmann::ordered_json;

// Finds the two keys around `time` and blends from the earlier to the later with the earlier key's
// ease. It writes all four numbers whatever the curve's width, so `out` needs room for four. Keys
// must be sorted by time, which the reading code sees to. With linear keys of 10 at 0 s and 30 at
// 2 s, time 0.5 gives t = 0.25 and a result of 15.
void Curve::Evaluate(float time, float out[4]) const {
  if (keys.empty()) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  // Returning here for times up to the first key guarantees that the scan below finds a key at or
  // before `time`, so keys[i - 1] is a valid start.
  if (time <= keys.front().time) {
    std::copy(keys.front().value, keys.front().value + 4, out);
    return;
  }
  // Times from the last key on end here, so the scan stops before the end and keys[i] exists. A
  // single-key curve also finishes in one of these two early returns.
  if (time >= keys.back().time) {
    std::copy(keys.back().value, keys.back().value + 4, out);
    return;
  }
  // Few keys per timeline: a linear scan beats a binary search here.
  size_t i = 1;
  while (i < keys.size() && keys[i].time <= time) ++i;
  // The scan passes keys whose time equals `time`, so when two inner keys share a time, the later
  // one in the list takes over from that moment. That makes an instant jump possible without a
  // stepped key.
  const CurveKey& a = keys[i - 1];
  const CurveKey& b = keys[i];
  const float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1;
  // A stepped key pins t to 0, which keeps a's value right up to b's time; the ease is then not
  // consulted.
  t = a.stepped ? 0 : EvaluateEase(a.ease, t);
  for (int k = 0; k < 4; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * t;
}

// Looks in this skin alone, with no fallback to the default skin; null means the skin has nothing
// by that name for the slot. The pointer refers into the skin's own map, so it lives no longer
// than the skin data.
const RegionAttachment* SkinData::Find(int slot, const std::string& attachment) const {
  auto s = attachments.find(slot);
  if (s == attachments.end()) return nullptr;
  auto a = s->second.find(attachment);
  return a == s->second.end() ? nullptr : &a->second;
}

// Returns -1 for an unknown name, a result the reader also uses to detect duplicates and parents
// that are not yet listed. The index returned equals the bone's position in `bones`, because the
// reader assigns it just before appending.
int SkeletonData::FindBone(const std::string& name) const {
  for (auto& b : bones)
    if (b.name == name) return b.index;
  return -1;
}
int SkeletonData::FindSlot(const std::string& name) const {
  for (auto& s : slots)
    if (s.name == name) return s.index;
  return -1;
}
// Events carry no index of their own, so the position in the vector serves as one. Reordering
// `events` after parsing would break the indices held by event keys.
int SkeletonData::FindEvent(const std::string& name) const {
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].name == name) return static_cast<int>(i);
  return -1;
}
// Returns a pointer into the `skins` vector, which adding another skin may invalidate.
const SkinData* SkeletonData::FindSkin(const std::string& name) const {
  for (auto& s : skins)
    if (s.name == name) return &s;
  return nullptr;
}
const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& name) const {
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

// Returns false just when "ease" is present but is not a string or not a known name; a key without
// it is linear and valid. Callers rely on this when they print key["ease"] after a failure, since
// reading a missing member of a const JSON object is not allowed.
bool ReadEase(const Json& key, Ease& ease, bool& stepped) {
  ease = Ease::Linear;
  stepped = false;
  if (!key.contains("ease")) return true;
  const auto& e = key["ease"];
  if (!e.is_string()) return false;
  const std::string name = e.get<std::string>();
  if (name == "stepped" || name == "Stepped") {
    stepped = true;
    return true;
  }
  if (!ParseEase(name, ease)) return false;
  // Ease::Unset is a name ParseEase can yield but not a usable curve for a key, so it becomes
  // linear.
  if (ease == Ease::Unset) ease = Ease::Linear;
  return true;
}

namespace {

// A missing member and one of the wrong type both give the fallback, without a log line. Checking
// for an object first lets callers pass list items they have not checked themselves.
float Num(const Json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key)) return fallback;
  const auto& v = j[key];
  return v.is_number() ? v.get<float>() : fallback;
}

// Accepts a hex string or a list of three or four numbers, where a missing fourth number means an
// alpha of 1. List numbers go into the Color as written, without scaling or clamping.
bool ReadColor(const Json& j, Color& out) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), out);
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& v : j)
      if (!v.is_number()) return false;
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return true;
  }
  return false;
}

// Holds what the reading of one document shares: the name for log lines, the optional source of
// pictures and the data being filled. `data` is a reference, so the Reader must not outlive the
// SkeletonData it was given.
struct Reader {
  std::string file;
  Resources* pictures = nullptr;
  SkeletonData& data;

  void Error(const std::string& what) const { spdlog::error("Skeleton {}: {}", file, what); }

  // Appends bones so that a parent's index is lower than its children's, with the root at index 0.
  // Code walking the vector from the front therefore meets a parent before its children.
  void Bones(const Json& list) {
    if (!list.is_array()) {
      Error("\"bones\" is not a list");
      return;
    }
    for (const auto& b : list) {
      if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
        Error("a bone without a name");
        continue;
      }
      BoneData bone;
      bone.name = b["name"].get<std::string>();
      // Of two bones with one name the first stays, and later references by that name resolve to
      // it.
      if (data.FindBone(bone.name) >= 0) {
        Error("bone " + bone.name + " is listed twice");
        continue;
      }
      bone.index = static_cast<int>(data.bones.size());
      if (b.contains("parent")) {
        const std::string parent = b["parent"].is_string() ? b["parent"].get<std::string>() : "";
        // The bone is not in the list yet, so naming itself as parent counts as unknown, as does
        // naming a bone further down. This is what rules out cycles in the hierarchy.
        bone.parent = data.FindBone(parent);
        if (bone.parent < 0) Error("bone " + bone.name + ": unknown parent bone " + parent + " (parents come first); attached to the root");
        // The fallback to bone 0 needs a bone to exist. If the very first bone names a parent, it
        // keeps -1 and becomes the root.
        if (bone.parent < 0 && !data.bones.empty()) bone.parent = 0;
      } else if (!data.bones.empty()) {
        Error("bone " + bone.name + " has no parent; only the first bone is a root; attached to the root");
        bone.parent = 0;
      }
      bone.x = Num(b, "x", 0);
      bone.y = Num(b, "y", 0);
      bone.rotation = Num(b, "rotation", 0);
      // "scale" is the default for both axes and a single axis can override it: scale 2 with
      // scaleX 3 gives 3 by 2.
      const float s = Num(b, "scale", 1);
      bone.scaleX = Num(b, "scaleX", s);
      bone.scaleY = Num(b, "scaleY", s);
      bone.shearX = Num(b, "shearX", 0);
      bone.shearY = Num(b, "shearY", 0);
      data.bones.push_back(bone);
    }
  }

  // Slots keep their order in the file, which is the setup draw order from back to front. A slot
  // without a known bone has nothing to follow, so it is dropped, and skins or animations that
  // mention it then log an unknown slot.
  void Slots(const Json& list) {
    if (!list.is_array()) {
      Error("\"slots\" is not a list");
      return;
    }
    for (const auto& s : list) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        Error("a slot without a name");
        continue;
      }
      SlotData slot;
      slot.name = s["name"].get<std::string>();
      if (data.FindSlot(slot.name) >= 0) {
        Error("slot " + slot.name + " is listed twice");
        continue;
      }
      const std::string bone = s.contains("bone") && s["bone"].is_string() ? s["bone"].get<std::string>() : "";
      slot.bone = data.FindBone(bone);
      if (slot.bone < 0) {
        Error("slot " + slot.name + ": unknown bone \"" + bone + "\"; the slot is left out");
        continue;
      }
      if (s.contains("attachment") && s["attachment"].is_string()) slot.attachment = s["attachment"].get<std::string>();
      if (s.contains("color") && !ReadColor(s["color"], slot.color)) Error("slot " + slot.name + ": bad color");
      // The index is taken after the checks above, so rejected slots leave no gaps and it matches
      // the position in `slots`.
      slot.index = static_cast<int>(data.slots.size());
      data.slots.push_back(slot);
    }
  }

  // Fills one picture placement. The drawn size comes from "size" if valid, otherwise from the
  // loaded sprite's pixels; with neither it stays 0 by 0. Problems are logged and the attachment
  // is kept with whatever could be read.
  void Attachment(const std::string& skin, const std::string& slotName, const std::string& name, const Json& a, RegionAttachment& out) {
    const std::string where = "skin " + skin + ", slot " + slotName + ", attachment " + name;
    out.name = name;
    out.picture = a.contains("picture") && a["picture"].is_string() ? a["picture"].get<std::string>() : "";
    if (a.contains("type") && a["type"] != "region") Error(where + ": only region attachments are supported; drawn as a region");
    float naturalW = 0, naturalH = 0;
    if (out.picture.empty()) {
      Error(where + ": no picture");
    } else if (pictures) {
      out.sprite = pictures->Load<Sprite>(out.picture);
      if (!out.sprite) {
        Error(where + ": missing picture " + out.picture);
      } else {
        naturalW = static_cast<float>(out.sprite->width);
        naturalH = static_cast<float>(out.sprite->height);
      }
    }
    out.width = naturalW;
    out.height = naturalH;
    if (a.contains("size")) {
      const auto& sz = a["size"];
      if (sz.is_array() && sz.size() == 2 && sz[0].is_number() && sz[1].is_number()) {
        out.width = sz[0].get<float>();
        out.height = sz[1].get<float>();
      } else {
        Error(where + ": bad size");
      }
    }
    // The pivot is written in the picture's own pixels; it follows the picture when resized.
    const float fx = naturalW > 0 ? out.width / naturalW : 1, fy = naturalH > 0 ? out.height / naturalH : 1;
    // The centre of the drawn size is the default pivot, and a malformed "pivot" leaves it in
    // place. A 200 by 100 picture drawn at size [100, 100] has factors 0.5 and 1, so a pivot of
    // [50, 20] becomes (25, 20), while no pivot gives (50, 50).
    out.pivotX = out.width * 0.5f;
    out.pivotY = out.height * 0.5f;
    if (a.contains("pivot")) {
      const auto& p = a["pivot"];
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
        out.pivotX = p[0].get<float>() * fx;
        out.pivotY = p[1].get<float>() * fy;
      } else {
        Error(where + ": bad pivot");
      }
    }
    out.x = Num(a, "x", 0);
    out.y = Num(a, "y", 0);
    out.rotation = Num(a, "rotation", 0);
    const float s = Num(a, "scale", 1);
    out.scaleX = Num(a, "scaleX", s);
    out.scaleY = Num(a, "scaleY", s);
    if (a.contains("color") && !ReadColor(a["color"], out.color)) Error(where + ": bad color");
  }

  // The default skin is added before anything is checked, so skins[0] exists even when the
  // document has no "skins" at all. ParseSkeletonData and the setup attachment check depend on
  // that.
  void Skins(const Json& skins) {
    data.skins.push_back({"default", {}});
    if (!skins.is_object()) {
      if (!skins.is_null()) Error("\"skins\" is not an object");
      return;
    }
    for (auto it = skins.begin(); it != skins.end(); ++it) {
      // The pointer is taken afresh for each skin because push_back may move the vector's
      // elements.
      SkinData* skin = nullptr;
      if (it.key() == "default") {
        skin = &data.skins[0];
      } else {
        data.skins.push_back({it.key(), {}});
        skin = &data.skins.back();
      }
      if (!it->is_object()) {
        Error("skin " + it.key() + " is not an object");
        continue;
      }
      for (auto s = it->begin(); s != it->end(); ++s) {
        const int slot = data.FindSlot(s.key());
        if (slot < 0) {
          Error("skin " + it.key() + ": unknown slot " + s.key());
          continue;
        }
        if (!s->is_object()) continue;
        for (auto a = s->begin(); a != s->end(); ++a) {
          RegionAttachment att;
          // An attachment that is not an object is read as an empty one: it is logged as having no
          // picture but still gets its entry, so the name can be found.
          Attachment(it.key(), s.key(), a.key(), a->is_object() ? *a : Json::object(), att);
          skin->attachments[slot][a.key()] = std::move(att);
        }
      }
    }
  }

  // Declares event names with their default string argument. A value of another shape still
  // declares the name, with an empty default.
  void Events(const Json& events) {
    if (events.is_null()) return;
    if (!events.is_object()) {
      Error("\"events\" is not an object");
      return;
    }
    for (auto it = events.begin(); it != events.end(); ++it) {
      EventData e;
      e.name = it.key();
      if (it->is_object() && it->contains("string") && (*it)["string"].is_string()) e.stringValue = (*it)["string"].get<std::string>();
      data.events.push_back(e);
    }
  }

  // Reads a key list of `names` numbers (missing numbers take `fallback`).
  Curve Keys(const Json& list, std::initializer_list<const char*> names, float fallback, const std::string& where, float& duration) {
    // Number n of a key goes to value[n] in the order of `names`, and unused places stay 0.
    // `duration` is a running maximum shared by the animation's timelines, so it is raised here
    // and never lowered.
    Curve c;
    c.width = static_cast<int>(names.size());
    if (!list.is_array()) {
      Error(where + ": keys are not a list");
      return c;
    }
    for (const auto& k : list) {
      if (!k.is_object()) {
        Error(where + ": a key that is not an object");
        continue;
      }
      CurveKey key;
      key.time = Num(k, "t", 0);
      int i = 0;
      for (const char* n : names) key.value[i++] = Num(k, n, fallback);
      // In a two-number timeline a numeric "scale" sets both numbers and wins over x and y, so
      // {"t": 1, "scale": 2} reads as x 2, y 2.
      if (names.size() == 2 && k.contains("scale") && k["scale"].is_number()) key.value[0] = key.value[1] = k["scale"].get<float>();
      if (!ReadEase(k, key.ease, key.stepped)) Error(where + ": unknown ease " + k["ease"].dump());
      duration = std::max(duration, key.time);
      c.keys.push_back(key);
    }
    // Evaluate needs ascending times. The sort is stable so that keys at the same time keep their
    // order in the file, which decides the value that holds from then on.
    std::stable_sort(c.keys.begin(), c.keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    return c;
  }

  // Builds a full draw order, back to front, from a key that names some slots. An empty result
  // stands for the setup order, and a key without "order", "front" or "back" gives that, so it can
  // end an earlier change.
  std::vector<int> Order(const Json& k, const std::string& where) {
    std::vector<int> setup(data.slots.size());
    for (size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<int>(i);
    // Turns a list of slot names into indices in the order written. Unknown names are logged and
    // left out.
    auto names = [&](const char* key) {
      std::vector<int> out;
      if (!k.contains(key)) return out;
      if (!k[key].is_array()) {
        Error(where + ": \"" + key + "\" is not a list");
        return out;
      }
      for (const auto& n : k[key]) {
        const int s = n.is_string() ? data.FindSlot(n.get<std::string>()) : -1;
        if (s < 0) Error(where + ": unknown slot " + n.dump());
        else out.push_back(s);
      }
      return out;
    };
    if (k.contains("order")) {
      // Listed slots first in that order; any slot left out keeps its setup place after them.
      std::vector<int> order = names("order");
      for (int s : setup)
        if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
      return order;
    }
    // "front" and "back" count when there is no "order". With slots 0 to 3, back [3] and front [1]
    // give 3, 0, 2, 1: the back list, the unlisted slots in setup order, then the front list,
    // drawn last.
    const std::vector<int> front = names("front"), back = names("back");
    if (front.empty() && back.empty()) return {};
    std::vector<int> order = back;
    for (int s : setup)
      if (std::find(front.begin(), front.end(), s) == front.end() && std::find(back.begin(), back.end(), s) == back.end()) order.push_back(s);
    order.insert(order.end(), front.begin(), front.end());
    return order;
  }

  // Reads one animation, dropping timelines for unknown bones or slots. Time lists are sorted
  // stably after reading, so the file may list keys in any order.
  void Animation(const std::string& name, const Json& a) {
    SkeletonAnimationData anim;
    anim.name = name;
    const std::string where = "animation " + name;
    float duration = 0;
    if (a.contains("bones") && a["bones"].is_object()) {
      for (auto b = a["bones"].begin(); b != a["bones"].end(); ++b) {
        const int bone = data.FindBone(b.key());
        if (bone < 0) {
          Error(where + ": unknown bone " + b.key());
          continue;
        }
        BoneTimelines t;
        t.bone = bone;
        const std::string w = where + ", bone " + b.key();
        for (auto tl = b->begin(); tl != b->end(); ++tl) {
          // The fallback for a missing number is the one that changes nothing: 0 where the value
          // is added to the setup pose, 1 for scale, which multiplies it.
          if (tl.key() == "rotate") t.rotate = Keys(*tl, {"angle"}, 0, w + " rotate", duration);
          else if (tl.key() == "translate") t.translate = Keys(*tl, {"x", "y"}, 0, w + " translate", duration);
          else if (tl.key() == "scale") t.scale = Keys(*tl, {"x", "y"}, 1, w + " scale", duration);
          else if (tl.key() == "shear") t.shear = Keys(*tl, {"x", "y"}, 0, w + " shear", duration);
          else Error(w + ": unknown timeline " + tl.key());
        }
        anim.bones.push_back(std::move(t));
      }
    }
    if (a.contains("slots") && a["slots"].is_object()) {
      for (auto s = a["slots"].begin(); s != a["slots"].end(); ++s) {
        const int slot = data.FindSlot(s.key());
        if (slot < 0) {
          Error(where + ": unknown slot " + s.key());
          continue;
        }
        SlotTimelines t;
        t.slot = slot;
        const std::string w = where + ", slot " + s.key();
        for (auto tl = s->begin(); tl != s->end(); ++tl) {
          if (tl.key() == "attachment" && tl->is_array()) {
            for (const auto& k : *tl) {
              AttachmentKey key;
              key.time = Num(k, "t", 0);
              // A key without a usable name keeps "", which hides the slot from that time.
              if (k.contains("name") && k["name"].is_string()) key.name = k["name"].get<std::string>();
              duration = std::max(duration, key.time);
              t.attachment.push_back(key);
            }
            std::stable_sort(t.attachment.begin(), t.attachment.end(), [](auto& x, auto& y) { return x.time < y.time; });
          } else if (tl.key() == "color" && tl->is_array()) {
            t.color.width = 4;
            for (const auto& k : *tl) {
              CurveKey key;
              key.time = Num(k, "t", 0);
              Color c;
              // A bad color is logged but its key stays in the curve, so its time still counts
              // towards the duration.
              if (!k.contains("color") || !ReadColor(k["color"], c)) Error(w + ": bad color key");
              key.value[0] = c.r;
              key.value[1] = c.g;
              key.value[2] = c.b;
              key.value[3] = c.a;
              if (!ReadEase(k, key.ease, key.stepped)) Error(w + ": unknown ease " + k["ease"].dump());
              duration = std::max(duration, key.time);
              t.color.keys.push_back(key);
            }
            std::stable_sort(t.color.keys.begin(), t.color.keys.end(), [](auto& x, auto& y) { return x.time < y.time; });
          } else {
            Error(w + ": unknown timeline " + tl.key());
          }
        }
        anim.slots.push_back(std::move(t));
      }
    }
    if (a.contains("drawOrder") && a["drawOrder"].is_array()) {
      for (const auto& k : a["drawOrder"]) {
        DrawOrderKey key;
        key.time = Num(k, "t", 0);
        key.order = Order(k, where + " drawOrder");
        duration = std::max(duration, key.time);
        anim.drawOrder.push_back(std::move(key));
      }
      std::stable_sort(anim.drawOrder.begin(), anim.drawOrder.end(), [](auto& x, auto& y) { return x.time < y.time; });
    }
    if (a.contains("events") && a["events"].is_array()) {
      for (const auto& k : a["events"]) {
        const std::string ev = k.contains("name") && k["name"].is_string() ? k["name"].get<std::string>() : "";
        // An index is stored rather than a pointer because `data.events` can grow in this loop and
        // move its elements.
        int index = data.FindEvent(ev);
        if (index < 0) {
          if (ev.empty()) {
            Error(where + ": an event key without a name");
            continue;
          }
          // Undeclared events still fire; declaring them only gives a default argument.
          data.events.push_back({ev, ""});
          index = static_cast<int>(data.events.size()) - 1;
        }
        EventKey key;
        key.time = Num(k, "t", 0);
        key.event = index;
        // The argument is settled here: the key's own string first, then the event's default. An
        // event declared with "left" fires "left" for a key without a string, while an undeclared
        // event gives "".
        key.stringValue = k.contains("string") && k["string"].is_string() ? k["string"].get<std::string>() : data.events[index].stringValue;
        duration = std::max(duration, key.time);
        anim.events.push_back(key);
      }
      std::stable_sort(anim.events.begin(), anim.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
    }
    // A written duration wins over the last key's time, even when shorter, which is just logged.
    // With a last key at 1.5 s and a duration of 2, the curves hold their final values for the
    // last half second.
    anim.duration = a.contains("duration") && a["duration"].is_number() ? a["duration"].get<float>() : duration;
    if (anim.duration < duration) Error(where + ": keys run past its duration");
    data.animations.push_back(std::move(anim));
  }
};

}  // namespace

// `pictures` may be null: no sprites are loaded then, and attachment sizes come from "size" alone.
// The caller gets sole ownership of the result, or null.
std::shared_ptr<SkeletonData> ParseSkeletonData(const Json& doc, const std::string& file, Resources* pictures) {
  if (!doc.is_object()) {
    spdlog::error("Skeleton {}: the top level is not an object", file);
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->path = file;
  Reader r{file, pictures, *data};
  if (doc.contains("bones")) r.Bones(doc["bones"]);
  // Checked after reading, so a list whose entries were all rejected counts as having no bones.
  // Stopping here also means that slots are not read without a bone to attach to.
  if (data->bones.empty()) {
    spdlog::error("Skeleton {}: no bones", file);
    return nullptr;
  }
  if (doc.contains("slots")) r.Slots(doc["slots"]);
  // A missing section is passed as a JSON null, which the Reader takes as nothing to read and no
  // error. Skins must run even then, to add the default skin.
  r.Skins(doc.contains("skins") ? doc["skins"] : Json());
  r.Events(doc.contains("events") ? doc["events"] : Json());
  for (auto& slot : data->slots)
    if (!slot.attachment.empty() && !data->skins[0].Find(slot.index, slot.attachment)) {
      bool inSomeSkin = false;
      for (auto& s : data->skins) inSomeSkin = inSomeSkin || s.Find(slot.index, slot.attachment);
      // A setup attachment absent from the default skin but found in another is accepted, since it
      // can appear once that skin is worn. One found in no skin is logged, and the slot keeps the
      // name.
      if (!inSomeSkin) r.Error("slot " + slot.name + ": unknown attachment " + slot.attachment);
    }
  // Animations come last because their keys look up bones, slots and events, and may add events of
  // their own.
  if (doc.contains("animations")) {
    const auto& anims = doc["animations"];
    if (!anims.is_object()) {
      r.Error("\"animations\" is not an object");
    } else {
      for (auto it = anims.begin(); it != anims.end(); ++it) {
        if (!it->is_object()) {
          r.Error("animation " + it.key() + " is not an object");
          continue;
        }
        r.Animation(it.key(), *it);
      }
    }
  }
  return data;
}

namespace {
// The constant exists so that its initializer runs during static initialization and adds the
// skeleton loader to the standard ones; its value is not read here.
const bool kSkeletonLoader = Resources::AddStandardLoaders([](Resources& r) { RegisterSkeletonLoader(r); });
}  // namespace

// Sets up the loading of SkeletonData from .json files. The loader captures `resources` by
// reference and also fetches the sprites through it, so that object must still exist whenever the
// loader runs.
void RegisterSkeletonLoader(Resources& resources) {
  // A story's skeletons were parsed again at every level: two thirds of building the level's
  // screen. The game has about a dozen, a few hundred kilobytes parsed.
  resources.KeepUnused<SkeletonData>(16);
  resources.RegisterLoader<SkeletonData>({".json"}, [&resources](const std::string& path, const std::filesystem::path& file, const Resources::Bytes& bytes) -> std::shared_ptr<SkeletonData> {
    // The last argument turns exceptions off, so malformed text gives a discarded value, tested
    // next, instead of throwing.
    Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
      spdlog::error("Skeleton {}: malformed JSON", file.string());
      return nullptr;
    }
    auto data = ParseSkeletonData(doc, file.string(), &resources);
    // Log lines during parsing name the file on disk; afterwards the data carries the resource
    // path it was asked for by.
    if (data) data->path = path;
    return data;
  });
}

std::shared_ptr<SkeletonData> LoadSkeletonData(Resources& resources, const std::string& path) {
  return resources.Load<SkeletonData>(path);
}

}  // namespace Tavoro
