/*
 * Turns template JSON into field values and maps registered type names to component factories,
 * fields and handlers. Decoders report a wrong shape by returning false. Node references and event
 * targets are only queued on the LoadContext and filled in when its deferred list runs. An
 * EventBinding later fires by name: Invoke asks the registry about each component of the target,
 * which goes from the runtime type to its TypeInfo and then up the base chain.
 */
#include "engine/scene/ComponentRegistry.h"

#include <spdlog/spdlog.h>

namespace Tavoro {

// Array entries past the second are ignored, so [1, 2, 9] gives (1, 2). `out` is written only on
// success.
bool DecodeVec2(const Json& j, Vec2& out) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  // The contains() checks must come first: operator[] on a const Json may not be used with a
  // missing key.
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>()};
    return true;
  }
  return false;
}

// Two numbers are enough and z becomes 0, so [4, 5] gives (4, 5, 0); unlike DecodeVec2, an array
// of four is refused.
bool DecodeVec3(const Json& j, Vec3& out) {
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    for (auto& e : j)
      if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>(), j.contains("z") && j["z"].is_number() ? j["z"].get<float>() : 0.0f};
    return true;
  }
  return false;
}

bool DecodeColor(const Json& j, Color& out) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), out);
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (auto& e : j)
      if (!e.is_number()) return false;
    // Alpha defaults to 1 and channels are taken unscaled.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

bool FieldCodec<GameObject*>::Decode(const Json& j, GameObject*& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  std::string path;
  if (j.is_string())
    path = j.get<std::string>();
  else if (j.is_object() && j.contains("ref") && j["ref"].is_string())
    path = j["ref"].get<std::string>();
  else
    return false;
  // The slot's address is kept, so the field must not move before the deferred list runs. True
  // means well formed, not that the node exists.
  GameObject** slot = &v;
  ctx.deferred.push_back([slot, path, &ctx] { *slot = ctx.ResolveNode(path); });
  return true;
}

bool FieldCodec<EventBinding>::Decode(const Json& j, EventBinding& v, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) return false;
  v.method = j["method"].get<std::string>();
  if (j.contains("arg")) {
    v.hasArgument = true;
    // Handlers take text, so other JSON is stored as its dump: 5 becomes "5" and true becomes
    // "true".
    v.argument = j["arg"].is_string() ? j["arg"].get<std::string>() : j["arg"].dump();
  }
  const std::string path = j.contains("target") && j["target"].is_string() ? j["target"].get<std::string>() : "";
  EventBinding* slot = &v;
  // Copied because nodePath names whichever node is being built, which may differ once the
  // deferred check runs.
  const std::string where = ctx.nodePath;
  ctx.deferred.push_back([slot, path, &ctx, where] {
    slot->target = ctx.ResolveNode(path);
    if (slot->target && !ComponentRegistry::Instance().HasMethod(slot->target, slot->method))
      ctx.Error("handler " + slot->method + " bound at " + where + " does not exist on " + slot->target->name());
  });
  return true;
}

bool EventBinding::Invoke() const {
  if (!target || target->IsDestroyed()) return false;
  bool any = false;
  // Copy: a handler may add or remove components of the target.
  auto comps = target->components();
  // IsDestroyed() is tested on each turn because an earlier handler may have destroyed a later
  // component.
  for (auto& c : comps)
    if (!c->IsDestroyed() && ComponentRegistry::Instance().Invoke(c.get(), method, argument)) any = true;
  return any;
}

ComponentRegistry& ComponentRegistry::Instance() {
  // Built on first use, so static registrations in other source files work in whatever order they
  // run.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Insert(TypeInfo info) {
  // Must precede the move below, which empties `info`. A repeated name replaces the earlier entry.
  byType_[info.type] = info.name;
  byName_[info.name] = std::move(info);
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? DemangleTypeName(type.name()) : it->second;
}

// The type's own fields are searched before its base's, so a derived field hides a base field of
// the same name. The walk ends at an empty or unregistered base.
const FieldInfo* ComponentRegistry::FindField(const TypeInfo& type, const std::string& field) const {
  for (const TypeInfo* t = &type; t; t = t->base.empty() ? nullptr : Find(t->base))
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ComponentRegistry::FindMethod(const TypeInfo& type, const std::string& method) const {
  for (const TypeInfo* t = &type; t; t = t->base.empty() ? nullptr : Find(t->base))
    for (auto& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

std::shared_ptr<Component> ComponentRegistry::Make(const std::string& name) const {
  const TypeInfo* t = Find(name);
  // `make` is empty for abstract types and those without a default constructor, so they fail here
  // too.
  if (!t || !t->make) {
    spdlog::error("Unknown component type {}", name);
    return nullptr;
  }
  return t->make();
}

bool ComponentRegistry::Invoke(Component* c, const std::string& method, const std::string& argument) const {
  // Looks up the exact runtime type: an unregistered subclass finds nothing, even if its base is
  // registered. `c` must not be null.
  const TypeInfo* t = Find(std::type_index(typeid(*c)));
  if (!t) return false;
  const MethodInfo* m = FindMethod(*t, method);
  if (!m) return false;
  m->call(c, argument);
  return true;
}

bool ComponentRegistry::HasMethod(const GameObject* node, const std::string& method) const {
  for (auto& c : node->components()) {
    const TypeInfo* t = Find(std::type_index(typeid(*c)));
    if (t && FindMethod(*t, method)) return true;
  }
  return false;
}

}  // namespace Tavoro
