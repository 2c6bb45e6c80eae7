// Building node trees from scene and template files.
#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace Tavoro {
namespace {
// Depth 24 is still built and 25 is refused. Child levels and template includes both count towards
// it.
constexpr int kMaxDepth = 24;

const std::set<std::string>& NodeKeys() {
  static const std::set<std::string> keys = {"name", "active", "prefab", "rect", "position", "rotation", "scale",
                                             "components", "children", "override", "comment", "tag"};
  return keys;
}
}  // namespace

void LoadContext::Error(const std::string& message) {
  ++errors;
  spdlog::error("{}: node \"{}\": {}", file, nodePath, message);
}

// Turns a path into a node: empty or "." is the context's root, a leading slash starts from a
// scene root, anything else is searched for below the context's root. Returns null, with a log
// line, when nothing matches.
GameObject* LoadContext::ResolveNode(const std::string& path) const {
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  GameObject* found = nullptr;
  if (path.front() == '/') {
    const auto rest = path.substr(1);
    const auto slash = rest.find('/');
    // "/Canvas/Panel/Title" gives first = "Canvas" and leaves "Panel/Title" for Find. With plain
    // "/Canvas" there is no slash, so first is the whole rest and the root itself is the answer.
    const auto first = rest.substr(0, slash);
    if (sceneRoots)
      for (auto* r : *sceneRoots)
        if (r->name() == first) {
          found = slash == std::string::npos ? r : r->Find(rest.substr(slash + 1));
          break;
        }
    // Serves trees built without a list of scene roots, where the only root a path can name is
    // their own.
    if (!found && root->name() == first) found = slash == std::string::npos ? root : root->Find(rest.substr(slash + 1));
  } else {
    found = root->Find(path);
  }
  if (!found) spdlog::error("{}: unresolved reference \"{}\"", file, path);
  return found;
}

void World::ApplyComponent(GameObject& obj, const Json& comp, LoadContext& ctx) {
  if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
    ctx.Error("a component entry without a \"type\"");
    return;
  }
  const std::string type = comp["type"].get<std::string>();
  auto& reg = ComponentRegistry::Instance();
  const TypeInfo* info = reg.Find(type);
  if (!info) {
    ctx.Error("unknown component type " + type);
    return;
  }
  // A template instance may already carry this component: the entry then overrides its fields.
  // Entries of the node's own list each add one, so a node can carry several of a kind.
  Component* target = nullptr;
  // Only components that were there before this list began can be matched, and each of them once.
  // If the template brought two of a type, the first two entries of that type override them in
  // order and a third adds a new one.
  for (size_t i = 0; i < ctx.inheritedComponents && i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (c->TypeName() == type && !ctx.matched.count(c)) {
      target = c;
      break;
    }
  }
  if (target) ctx.matched.insert(target);
  if (!target) {
    auto made = reg.Make(type);
    if (!made) {
      ctx.Error("component type " + type + " cannot be made from a file");
      return;
    }
    target = obj.AddComponentInstance(std::move(made), type);
  }
  for (auto it = comp.begin(); it != comp.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "comment") continue;
    // Written straight to the flag, with no lifecycle call: activation reads it later, when the
    // finished tree is attached.
    if (key == "enabled") {
      if (it->is_boolean()) target->enabled_ = it->get<bool>();
      continue;
    }
    const FieldInfo* field = reg.FindField(*info, key);
    if (!field) {
      ctx.Error("unknown field " + type + "." + key);
      continue;
    }
    // False means that the value has the wrong form. A codec that has already logged its own
    // error, as for a missing resource, returns true so that the problem is not logged twice.
    if (!field->apply(target, *it, ctx)) ctx.Error("bad value for " + type + "." + key + ": " + it->dump());
  }
}

// Can run several times on one node: for the template's own entry, for the instance's entry and
// for an override. Keys that are absent leave the earlier values alone, so later passes only
// change what they name.
void World::ApplyNodeSettings(GameObject& obj, const Json& node, LoadContext& ctx) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!NodeKeys().count(it.key())) ctx.Error("unknown node key \"" + it.key() + "\"");
  if (node.contains("name") && node["name"].is_string()) obj.SetName(node["name"].get<std::string>());
  if (node.contains("active")) {
    if (node["active"].is_boolean())
      obj.activeSelf_ = node["active"].get<bool>();
    else
      ctx.Error("\"active\" is not true or false");
  }
  auto& t = obj.transform();
  if (node.contains("rect")) {
    const auto& r = node["rect"];
    if (!r.is_object()) {
      ctx.Error("\"rect\" is not an object");
    } else {
      // Must come before "position" is read, because SetLocalPosition stores x and y in the rect
      // once the node is one. A node that gives both "rect.pos" and "position" therefore ends with
      // the latter.
      t.MakeRect();
      auto& rd = t.rect();
      auto vec = [&](const char* key, Vec2& out) {
        if (r.contains(key) && !DecodeVec2(r[key], out)) ctx.Error(std::string("bad rect.") + key);
      };
      vec("anchorMin", rd.anchorMin);
      vec("anchorMax", rd.anchorMax);
      vec("pivot", rd.pivot);
      vec("size", rd.sizeDelta);
      vec("pos", rd.anchoredPosition);
      // Applied last, so it wins over any anchors and size given beside it; pivot and pos are
      // kept. With a zero sizeDelta the node is exactly as large as its parent rect.
      if (r.contains("stretch") && r["stretch"] == true) {
        rd.anchorMin = {0, 0};
        rd.anchorMax = {1, 1};
        rd.sizeDelta = {0, 0};
      }
    }
  }
  Vec3 v;
  if (node.contains("position")) {
    if (DecodeVec3(node["position"], v)) {
      t.SetLocalPosition(v);
    } else {
      ctx.Error("bad position");
    }
  }
  if (node.contains("rotation")) {
    const auto& r = node["rotation"];
    // A single number is an angle about z.
    if (r.is_number())
      t.SetLocalEulerAngles({0, 0, r.get<float>()});
    else if (DecodeVec3(r, v))
      t.SetLocalEulerAngles(v);
    else
      ctx.Error("bad rotation");
  }
  if (node.contains("scale")) {
    const auto& s = node["scale"];
    // A single number scales x and y only: 2 becomes {2, 2, 1}.
    if (s.is_number())
      t.SetLocalScale({s.get<float>(), s.get<float>(), 1});
    else if (DecodeVec3(s, v))
      t.SetLocalScale(v);
    else
      ctx.Error("bad scale");
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) {
      ctx.Error("\"components\" is not a list");
    } else {
      const size_t savedInherited = ctx.inheritedComponents;
      auto savedMatched = std::move(ctx.matched);
      // Counted before the loop, so that what this list adds is not taken for inherited. On a
      // freshly created node without a template the entries therefore add rather than override.
      ctx.inheritedComponents = obj.components().size();
      ctx.matched.clear();
      for (const auto& c : node["components"]) ApplyComponent(obj, c, ctx);
      ctx.inheritedComponents = savedInherited;
      ctx.matched = std::move(savedMatched);
    }
  }
}

// Builds a node and everything below it, without any lifecycle call. The order is template or
// empty node, own settings, children, overrides. The caller runs the context's deferred steps once
// the tree is whole. Null means that the entry was not an object or lay too deep.
GameObject::Ptr World::BuildNode(const Json& node, LoadContext& ctx, const std::string& path, int depth) {
  if (!node.is_object()) {
    ctx.Error("a node that is not an object");
    return nullptr;
  }
  // A template that includes itself stops here: the call at depth 25 returns null and its caller,
  // at depth 24, puts an empty node in its place.
  if (depth > kMaxDepth) {
    ctx.Error("templates nest too deeply (a template that includes itself?)");
    return nullptr;
  }
  const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
  const std::string myPath = path.empty() ? name : path + "/" + name;
  const std::string savedPath = ctx.nodePath;
  ctx.nodePath = myPath;

  GameObject::Ptr obj;
  if (node.contains("prefab")) {
    const auto& p = node["prefab"];
    std::shared_ptr<Prefab> prefab = p.is_string() ? resources_.Load<Prefab>(p.get<std::string>()) : nullptr;
    if (!prefab) {
      ctx.Error("missing template " + (p.is_string() ? p.get<std::string>() : p.dump()));
      // A bare node stands in for the missing template, so the entry's own settings and children
      // are still applied.
      obj = GameObject::Create(name);
    } else {
      // The template resolves its own references within itself.
      LoadContext inner;
      inner.file = prefab->path;
      obj = BuildNode(prefab->root, inner, "", depth + 1);
      if (obj) {
        inner.root = obj.get();
        // Run before this instance's settings and overrides, so the template's paths are looked up
        // under the names the template itself gave.
        for (auto& d : inner.deferred) d();
      } else {
        obj = GameObject::Create(name);
      }
    }
  } else {
    const bool rect = node.contains("rect");
    obj = GameObject::Create(name, rect);
  }
  // An included template is built at depth 1 or more and so skips this; its root is set by the
  // call that included it.
  if (!ctx.root && depth == 0) ctx.root = obj.get();
  ApplyNodeSettings(*obj, node, ctx);

  if (node.contains("children")) {
    if (!node["children"].is_array()) {
      ctx.Error("\"children\" is not a list");
    } else {
      for (const auto& ch : node["children"]) {
        auto child = BuildNode(ch, ctx, myPath, depth + 1);
        if (!child) continue;
        // Linked directly rather than through Attach, which would activate the child before the
        // tree is complete.
        child->parent_ = obj.get();
        obj->children_.push_back(std::move(child));
      }
    }
  }
  if (node.contains("override")) {
    const auto& ov = node["override"];
    if (!ov.is_object()) {
      ctx.Error("\"override\" is not an object");
    } else {
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        // The key is a path below this node. Overrides come after the children, so they can reach
        // the template's nodes as well as those added here.
        GameObject* target = obj->Find(it.key());
        if (!target) {
          ctx.Error("override of a missing child \"" + it.key() + "\"");
          continue;
        }
        ctx.nodePath = myPath + "/" + it.key();
        ApplyNodeSettings(*target, *it, ctx);
      }
    }
  }
  ctx.nodePath = savedPath;
  return obj;
}

}  // namespace Tavoro
