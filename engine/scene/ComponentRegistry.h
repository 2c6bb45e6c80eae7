#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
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

class Resources;
Resources& CurrentResources();
// A resource field: the resource path as a string, loaded when the template is made.
template <class R> struct FieldCodec<std::shared_ptr<R>> {
  static bool Decode(const Json& j, std::shared_ptr<R>& v, LoadContext& ctx);
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component*, const Json&, LoadContext&)> apply;
};
struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  std::function<void(Component*, const std::string&)> call;
};
struct TypeInfo {
  std::string name;
  std::string base;  // the registered base type, "" for none
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class Owner, class V>
  TypeBuilder& Field(const std::string& name, V Owner::*member) {
    info_.fields.push_back({name, [member](Component* c, const Json& j, LoadContext& ctx) {
                              auto* o = dynamic_cast<Owner*>(c);
                              return o && FieldCodec<V>::Decode(j, o->*member, ctx);
                            }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)()) {
    info_.methods.push_back({name, false, [fn](Component* c, const std::string&) {
                               if (auto* o = dynamic_cast<Owner*>(c)) (o->*fn)();
                             }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)(const std::string&)) {
    info_.methods.push_back({name, true, [fn](Component* c, const std::string& a) {
                               if (auto* o = dynamic_cast<Owner*>(c)) (o->*fn)(a);
                             }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)(std::string)) {
    info_.methods.push_back({name, true, [fn](Component* c, const std::string& a) {
                               if (auto* o = dynamic_cast<Owner*>(c)) (o->*fn)(a);
                             }});
    return *this;
  }
  // A handler with a custom call (e.g. one that converts its string argument).
  TypeBuilder& Handler(const std::string& name, bool takesArgument, std::function<void(T&, const std::string&)> fn) {
    info_.methods.push_back({name, takesArgument, [fn](Component* c, const std::string& a) {
                               if (auto* o = dynamic_cast<T*>(c)) fn(*o, a);
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Component types by name, with their tunable fields and named handlers. Types register from
// their own source file (TAVORO_COMPONENT); the base chain is followed by name at lookup time.
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  void Add(const std::string& name, const std::string& base, std::function<void(TypeBuilder<T>&)> reflect) {
    TypeInfo info;
    info.name = name;
    info.base = base;
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    TypeBuilder<T> b(info);
    if (reflect) reflect(b);
    Insert(std::move(info));
  }

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  const FieldInfo* FindField(const TypeInfo& type, const std::string& field) const;
  const MethodInfo* FindMethod(const TypeInfo& type, const std::string& method) const;
  // Makes a component by type name; none (and a log line) for an unknown type.
  std::shared_ptr<Component> Make(const std::string& name) const;
  // Calls a named handler on one component; false when its type has no such handler.
  bool Invoke(Component* c, const std::string& method, const std::string& argument = "") const;
  // True when some component of the node has a handler of that name.
  bool HasMethod(const GameObject* node, const std::string& method) const;
  std::string NameOf(std::type_index type) const;

 private:
  void Insert(TypeInfo info);
  std::map<std::string, TypeInfo> byName_;
  std::map<std::type_index, std::string> byType_;
};

#define TAVORO_CONCAT_INNER(a, b) a##b
#define TAVORO_CONCAT(a, b) TAVORO_CONCAT_INNER(a, b)
// Registers a component type by its class name with its base's name (or "" for none):
//   TAVORO_COMPONENT(PopupBase, "") { t.Field("enablePopupWhenStart", &PopupBase::enablePopupWhenStart); }
#define TAVORO_COMPONENT(Type, BaseName)                                                              \
  static void TAVORO_CONCAT(Reflect_, Type)(::Tavoro::TypeBuilder<Type> & t);                         \
  namespace {                                                                                         \
  const bool TAVORO_CONCAT(registered_, Type) = [] {                                                  \
    ::Tavoro::ComponentRegistry::Instance().Add<Type>(#Type, BaseName, &TAVORO_CONCAT(Reflect_, Type)); \
    return true;                                                                                      \
  }();                                                                                                \
  }                                                                                                   \
  static void TAVORO_CONCAT(Reflect_, Type)([[maybe_unused]] ::Tavoro::TypeBuilder<Type> & t)

}  // namespace Tavoro

#include "engine/resources/Resources.h"

namespace Tavoro {
template <class R>
bool FieldCodec<std::shared_ptr<R>>::Decode(const Json& j, std::shared_ptr<R>& v, LoadContext& ctx) {
  if (j.is_null()) { v.reset(); return true; }
  if (!j.is_string()) return false;
  const auto path = j.get<std::string>();
  if (path.empty()) { v.reset(); return true; }
  v = CurrentResources().Load<R>(path);
  if (!v) ctx.Error("missing resource " + path);
  return true;
}
}  // namespace Tavoro

#include "engine/tween/Ease.h"
#include "engine/tween/Rotation.h"

namespace Tavoro {
// Eases are written by name in files ("InBounce", "Linear").
template <> struct EnumNames<Ease> {
  static bool Parse(const std::string& s, Ease& v) { return ParseEase(s, v); }
};
template <> struct EnumNames<RotateMode> {
  static bool Parse(const std::string& s, RotateMode& v) {
    if (s == "Fast") v = RotateMode::Fast;
    else if (s == "FastBeyond360") v = RotateMode::FastBeyond360;
    else return false;
    return true;
  }
};
}  // namespace Tavoro
