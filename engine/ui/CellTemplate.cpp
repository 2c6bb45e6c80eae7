/*
 * Turns a resource path, a node inside a scene or template file, or a builder function into one
 * shared description from which copies are made. A node is looked up again in the JSON of its file
 * and copied, and its references are rewritten relative to itself before the copy is stored. A
 * failed lookup gives back an empty template, which makes nothing and has a null key. A field that
 * refers to a node is filled in by a deferred step, after the file has been read.
 */
#include "engine/ui/CellTemplate.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"

namespace Tavoro {

// One of prefab, node and make is set, depending on the factory used; Make tests them in that
// order.
struct CellTemplate::Source {
  std::string name;
  std::shared_ptr<Prefab> prefab;    // a template file
  std::shared_ptr<const Json> node;  // a node copied out of its file
  std::function<GameObject::Ptr()> make;
};

namespace {

// Empty parts are dropped, so "/Root//A/" gives Root and A, and an empty path gives no parts.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) parts.push_back(std::move(part));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The name a node of a file gets: its own, else its template's root name, else the builder's default.
std::string NodeName(const Json& node) {
  if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
  // Only the root of the named template is asked for a name, not a further template which that
  // root may itself be built from.
  if (node.contains("prefab") && node["prefab"].is_string())
    if (auto p = CurrentResources().Load<Prefab>(node["prefab"].get<std::string>()); p && p->root.contains("name") && p->root["name"].is_string())
      return p->root["name"].get<std::string>();
  return "GameObject";
}

// Rewrites the references of a node copied out of its file so that they name its own children
// relative to itself; a reference that leads outside it is dropped (and reported once).
class RefRewriter {
 public:
  // nodePath is the copied node's path below the root, and is empty when the root itself was
  // copied.
  RefRewriter(std::string nodePath, std::string rootName, std::string templateName)
      : prefix_(std::move(nodePath)), rootName_(std::move(rootName)), name_(std::move(templateName)) {}

  // Changes j in place, going down through objects and arrays. A plain reference that leads
  // outside becomes null, which in an array keeps the other elements at their positions; a binding
  // in an array is removed outright.
  void Walk(Json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        Json& v = it.value();
        if (IsRef(v)) {
          std::string inside;
          if (Inside(v["ref"].get<std::string>(), inside)) v["ref"] = inside;
          else v = nullptr;
        } else {
          Walk(v);
        }
      }
    } else if (j.is_array()) {
      // i advances only when the element stays, because erase moves the next one into its place.
      for (size_t i = 0; i < j.size();) {
        Json& e = j[i];
        if (IsBinding(e)) {
          std::string inside;
          if (!Inside(e["target"].get<std::string>(), inside)) {
            j.erase(i);
            continue;
          }
          e["target"] = inside;
        } else if (IsRef(e)) {
          std::string inside;
          if (Inside(e["ref"].get<std::string>(), inside)) e["ref"] = inside;
          else e = nullptr;
        } else {
          Walk(e);
        }
        ++i;
      }
    }
  }

 private:
  static bool IsRef(const Json& j) { return j.is_object() && j.contains("ref") && j["ref"].is_string(); }
  static bool IsBinding(const Json& j) {
    return j.is_object() && j.contains("method") && j.contains("target") && j["target"].is_string();
  }

  // Maps a reference to a path below the copied node, with "." for the node itself. With prefix
  // "Panel/Cell" and a root called Root, "/Root/Panel/Cell/Icon" first becomes "Panel/Cell/Icon"
  // and then "Icon". "Panel/Cells" is outside, since the character after the prefix must be a
  // slash.
  bool Inside(const std::string& ref, std::string& out) {
    std::string path = ref;
    if (!path.empty() && path.front() == '/') {
      const auto parts = SplitPath(path);
      if (parts.empty() || parts.front() != rootName_) return Outside(ref);
      path = path.substr(1 + rootName_.size());
      if (!path.empty() && path.front() == '/') path.erase(0, 1);
    }
    // Both "." and an empty path mean the root, so they are inside only when the root itself was
    // copied.
    if (path == ".") path.clear();
    if (prefix_.empty()) {
      out = path.empty() ? "." : path;
      return true;
    }
    if (path == prefix_) {
      out = ".";
      return true;
    }
    if (path.size() > prefix_.size() && path.compare(0, prefix_.size(), prefix_) == 0 && path[prefix_.size()] == '/') {
      out = path.substr(prefix_.size() + 1);
      return true;
    }
    return Outside(ref);
  }

  // The result is false in every case, so that Inside can log and fail in one statement.
  bool Outside(const std::string& ref) {
    spdlog::warn("Cell template {}: reference \"{}\" leads outside the template; its copies leave it empty", name_, ref);
    return false;
  }

  std::string prefix_;
  std::string rootName_;
  std::string name_;
};

}  // namespace

CellTemplate CellTemplate::FromPath(const std::string& prefabPath) {
  // rfind with position 0 looks only at the start of the string, which makes this a prefix test.
  if (prefabPath.rfind("Prefabs/", 0) != 0 || prefabPath.find("..") != std::string::npos) {
    spdlog::error("Cell template \"{}\" is not a template path under Prefabs/", prefabPath);
    return {};
  }
  auto prefab = CurrentResources().Load<Prefab>(prefabPath);
  if (!prefab) return {};  // the loader has said which file is missing
  auto s = std::make_shared<Source>();
  s->name = prefabPath;
  s->prefab = std::move(prefab);
  CellTemplate t;
  t.source_ = std::move(s);
  return t;
}

CellTemplate CellTemplate::FromNode(GameObject* node) {
  if (!node) {
    spdlog::error("Cell template: no node given");
    return {};
  }
  // Climbs to the topmost parent, putting each name in front of the path so far. The topmost node
  // stays out of the path and is passed on as the root name.
  GameObject* root = node;
  std::string path;
  while (root->parent()) {
    GameObject* parent = root->parent();
    // Siblings may share a name, so the number of live ones before this node becomes an index: the
    // third "Cell" is written "Cell[2]", the first just "Cell". FromFileNode reads the index back
    // as a count over the file's children.
    int same = 0;
    for (auto& ch : parent->children()) {
      if (ch.get() == root) break;
      if (ch->name() == root->name() && !ch->IsDestroyed()) ++same;
    }
    std::string part = root->name();
    if (same > 0) part += "[" + std::to_string(same) + "]";
    path = path.empty() ? part : part + "/" + path;
    root = parent;
  }
  Scene* scene = root->scene();
  if (!scene) {
    spdlog::error("Cell template {}: the node is not part of a loaded scene", node->Path());
    return {};
  }
  return FromFileNode("Scenes/" + scene->name(), root->name(), path);
}

CellTemplate CellTemplate::FromFunction(std::function<GameObject::Ptr()> make, std::string name) {
  if (!make) return {};
  auto s = std::make_shared<Source>();
  s->name = std::move(name);
  s->make = std::move(make);
  CellTemplate t;
  t.source_ = std::move(s);
  return t;
}

CellTemplate CellTemplate::FromFileNode(const std::string& file, const std::string& rootNameIn, const std::string& pathIn) {
  const std::string where = file + ":" + pathIn;
  auto prefab = CurrentResources().Load<Prefab>(file);
  if (!prefab) {
    spdlog::error("Cell template {}: its file cannot be read", where);
    return {};
  }
  std::string rootName = rootNameIn;
  std::vector<std::string> parts = SplitPath(pathIn);
  // "/Root/..." names the root first, as references in files may.
  if (!pathIn.empty() && pathIn.front() == '/' && !parts.empty()) {
    rootName = parts.front();
    parts.erase(parts.begin());
  }
  const Json* node = nullptr;
  // A file with a "roots" array is searched by root name. One without it has a single root, whose
  // own name replaces the one asked for, so that absolute references are compared with the name in
  // the file.
  if (prefab->root.contains("roots") && prefab->root["roots"].is_array()) {
    for (const auto& r : prefab->root["roots"])
      if (r.is_object() && NodeName(r) == rootName) {
        node = &r;
        break;
      }
    if (!node) {
      spdlog::error("Cell template {}: the file has no root named \"{}\"", where, rootName);
      return {};
    }
  } else {
    node = &prefab->root;
    rootName = NodeName(prefab->root);
  }

  std::string nodePath;
  for (const auto& rawPart : parts) {
    std::string part = rawPart;
    int wanted = 0;
    // "Cell[2]" becomes the name "Cell" with wanted 2; a part without brackets wants match 0, the
    // first.
    if (auto b = part.find('['); b != std::string::npos && part.back() == ']') {
      wanted = std::atoi(part.c_str() + b + 1);
      part = part.substr(0, b);
    }
    const Json* next = nullptr;
    // seen rises only on a name match, because && stops before it otherwise; with wanted 2 the
    // third match is taken.
    int seen = 0;
    if (node->contains("children") && (*node)["children"].is_array())
      for (const auto& ch : (*node)["children"])
        if (ch.is_object() && NodeName(ch) == part && seen++ == wanted) {
          next = &ch;
          break;
        }
    if (!next) {
      // Children that come from a template are not in this file's JSON, so a path into an instance
      // gets its own message.
      if (node->contains("prefab"))
        spdlog::error("Cell template {}: the node lies inside a template instance; give that template's own path instead", where);
      else
        spdlog::error("Cell template {}: no such node in the file", where);
      return {};
    }
    node = next;
    // The raw part keeps its "[n]" suffix, so that nodePath can be compared with references
    // written in the same form.
    nodePath = nodePath.empty() ? rawPart : nodePath + "/" + rawPart;
  }

  // The prefab's JSON stays as loaded; only this copy loses "active" and has its references
  // rewritten.
  auto copy = std::make_shared<Json>(*node);
  // A template kept in a scene is usually inactive; its copies are switched on by the list.
  copy->erase("active");
  RefRewriter(nodePath, rootName, where).Walk(*copy);
  auto s = std::make_shared<Source>();
  s->name = where;
  s->node = std::move(copy);
  CellTemplate t;
  t.source_ = std::move(s);
  return t;
}

const std::string& CellTemplate::name() const {
  static const std::string none = "(none)";
  return source_ ? source_->name : none;
}

GameObject::Ptr CellTemplate::Make(World& world) const {
  if (!source_) return nullptr;
  if (source_->prefab) return world.Build(source_->prefab->root, source_->prefab->path);
  if (source_->node) return world.Build(*source_->node, source_->name);
  return source_->make ? source_->make() : nullptr;
}

// Templates from separate FromPath calls share a key when the loader hands back the same prefab
// object. For the other kinds only copies of one template do, since each factory call makes a new
// Source.
const void* CellTemplate::key() const {
  if (!source_) return nullptr;
  return source_->prefab ? static_cast<const void*>(source_->prefab.get()) : static_cast<const void*>(source_.get());
}

// Returns false only for a value of the wrong shape. A path that cannot be loaded still counts as
// decoded and leaves the field empty.
bool FieldCodec<CellTemplate>::Decode(const Json& j, CellTemplate& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (j.is_string()) {
    const std::string path = j.get<std::string>();
    v = path.empty() ? CellTemplate{} : CellTemplate::FromPath(path);
    return true;
  }
  if (!(j.is_object() && j.contains("ref") && j["ref"].is_string())) return false;
  // The deferred step writes through slot and uses ctx by reference, so the field and the context
  // must both stay where they are until it has run. The path is captured by value and does not
  // depend on j.
  CellTemplate* slot = &v;
  const std::string path = j["ref"].get<std::string>();
  // The root is known (and the node built) once the whole file is read.
  ctx.deferred.push_back([slot, path, &ctx] {
    // The resolved node serves only as a check that the path leads somewhere; the template itself
    // is read from the file.
    if (!ctx.ResolveNode(path)) return;  // already reported
    *slot = CellTemplate::FromFileNode(ctx.file, ctx.root ? ctx.root->name() : std::string(), path);
  });
  return true;
}

}  // namespace Tavoro
