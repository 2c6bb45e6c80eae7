#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldCodec.h"

namespace Tavoro {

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
