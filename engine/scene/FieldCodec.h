#pragma once

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

using Json = nlohmann::ordered_json;

// Everything the template loader knows while it builds one file: references are resolved after
// the whole file is made, and every problem names the file and the node.
class LoadContext {
 public:
  std::string file;
  GameObject* root = nullptr;
  std::string nodePath;  // the node being built, for log lines
  std::vector<std::function<void()>> deferred;
  int errors = 0;
  // The other roots of a scene file: a path starting with "/" names one of them first.
  const std::vector<GameObject*>* sceneRoots = nullptr;
  // While one node's component list is applied: how many components it had from its template,
  // and which of those an entry has already overridden.
  size_t inheritedComponents = 0;
  std::set<const Component*> matched;

  void Error(const std::string& message);
  // Resolves a path relative to the file's root ("" or "." is the root itself).
  GameObject* ResolveNode(const std::string& path) const;
};

// A handler bound by name to the components of a node (button clicks, animation events).
struct EventBinding {
  GameObject* target = nullptr;
  std::string method;
  std::string argument;
  bool hasArgument = false;
  // Calls the method on every component of the target that has it; false when none did.
  bool Invoke() const;
};

// Decoding of field values from template JSON. Specialise FieldCodec<T> for new field types.
template <class T, class Enable = void>
struct FieldCodec;

bool DecodeVec2(const Json& j, Vec2& out);
bool DecodeVec3(const Json& j, Vec3& out);
bool DecodeColor(const Json& j, Color& out);

template <> struct FieldCodec<bool> {
  static bool Decode(const Json& j, bool& v, LoadContext&) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    if (j.is_number_integer()) { v = j.get<long long>() == 1; return true; }
    return false;
  }
};
template <> struct FieldCodec<int> {
  static bool Decode(const Json& j, int& v, LoadContext&) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (d < -2147483648.0 || d > 2147483647.0) return false;
    v = static_cast<int>(d);
    return true;
  }
};
template <> struct FieldCodec<float> {
  static bool Decode(const Json& j, float& v, LoadContext&) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
  }
};
template <> struct FieldCodec<double> {
  static bool Decode(const Json& j, double& v, LoadContext&) {
    if (!j.is_number()) return false;
    v = j.get<double>();
    return true;
  }
};
template <> struct FieldCodec<std::string> {
  static bool Decode(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
};
template <> struct FieldCodec<Vec2> {
  static bool Decode(const Json& j, Vec2& v, LoadContext&) { return DecodeVec2(j, v); }
};
template <> struct FieldCodec<Vec3> {
  static bool Decode(const Json& j, Vec3& v, LoadContext&) { return DecodeVec3(j, v); }
};
template <> struct FieldCodec<Color> {
  static bool Decode(const Json& j, Color& v, LoadContext&) { return DecodeColor(j, v); }
};
// Plain enums are written as their number.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Decode(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_number_integer()) { v = static_cast<E>(j.get<int>()); return true; }
    if (j.is_string()) return DecodeEnumName(j.get<std::string>(), v);
    return false;
  }
  // Enums with names specialise EnumNames<E>.
  static bool DecodeEnumName(const std::string&, E&);
};
template <class E>
struct EnumNames {
  static bool Parse(const std::string&, E&) { return false; }
};
template <class E>
bool FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>::DecodeEnumName(const std::string& name, E& v) {
  return EnumNames<E>::Parse(name, v);
}
// A reference to a node of the same file: {"ref": "Path/To/Node"}.
template <> struct FieldCodec<GameObject*> {
  static bool Decode(const Json& j, GameObject*& v, LoadContext& ctx);
};
// A reference to a component of the same file: {"ref": "Path/To/Node"} (the node's component of that type).
template <class C> struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Decode(const Json& j, C*& v, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!(j.is_object() && j.contains("ref") && j["ref"].is_string()) && !j.is_string()) return false;
    C** slot = &v;
    const std::string path = j.is_object() ? j["ref"].get<std::string>() : j.get<std::string>();
    // "index" picks the k-th component of that type when a node carries several.
    const size_t index = j.is_object() && j.contains("index") && j["index"].is_number_unsigned() ? j["index"].get<size_t>() : 0;
    ctx.deferred.push_back([slot, path, index, &ctx, where = ctx.nodePath] {
      GameObject* target = ctx.ResolveNode(path);
      if (!target) return;  // already reported
      auto all = target->GetComponents<C>();
      *slot = index < all.size() ? all[index] : nullptr;
      if (!*slot) ctx.Error("reference " + path + " from " + where + " has no " + DemangleTypeName(typeid(C).name()));
    });
    return true;
  }
};
template <class T> struct FieldCodec<std::vector<T>> {
  static bool Decode(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    // Elements are decoded in place so deferred references keep pointing at them.
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<T>::Decode(j[i], v[i], ctx)) return false;
    return true;
  }
};
template <> struct FieldCodec<EventBinding> {
  static bool Decode(const Json& j, EventBinding& v, LoadContext& ctx);
};

// A resource field (std::shared_ptr<R>) is decoded by engine/scene/ResourceField.h, which needs
// the resources; a component with one includes it.
template <class R> struct FieldCodec<std::shared_ptr<R>>;

// Named enums of the tweens are decoded by engine/tween/EaseNames.h; a component with such a
// field includes it (without it the field would not compile rather than silently fail to parse).
enum class Ease;
enum class RotateMode;
template <> struct EnumNames<Ease>;
template <> struct EnumNames<RotateMode>;

}  // namespace Tavoro
