#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/FieldCodec.h"

namespace Tavoro {

class World;
struct Prefab;

// What a scroll list copies to make its recycled cell views: a template file by resource path
// ("Prefabs/ChapterCell"), a node of a loaded scene or template file (usually an inactive child
// kept for this), or a function that builds the node tree in code.
//
// In files a cell template field is either the path as a string or {"ref": "Path/To/Node"}. A
// node template is copied from the file it was read from, so its copies start as the file made
// it (changes made to the node at run time are not copied); its references to its own children
// are kept, references to nodes outside it are left empty (one log line each).
//
// Copies share one description: copying a CellTemplate is cheap and copies make views of the same
// pool in a list.
class CellTemplate {
 public:
  CellTemplate() = default;

  // A template file under "Prefabs/"; an empty template (and one log line) when it is missing.
  static CellTemplate FromPath(const std::string& prefabPath);
  // A node of a scene loaded from its file ("Scenes/" + its scene's name).
  static CellTemplate FromNode(GameObject* node);
  // A node tree built by `make` each time a view is needed; `name` is for log lines.
  static CellTemplate FromFunction(std::function<GameObject::Ptr()> make, std::string name);
  // The node at `path` (relative to the root named `rootName`, or to the file's root when that is
  // empty) of the scene or template file `file`; what FromNode and files use.
  static CellTemplate FromFileNode(const std::string& file, const std::string& rootName, const std::string& path);

  bool valid() const { return source_ != nullptr; }
  // The path, node path or name, for log lines.
  const std::string& name() const;
  // Makes one detached copy (its lifecycle starts when it is attached); none for an empty template.
  GameObject::Ptr Make(World& world) const;
  // Equal for templates that make the same views (one pool per key in a list).
  const void* key() const;

 private:
  struct Source;
  std::shared_ptr<const Source> source_;
};

template <> struct FieldCodec<CellTemplate> {
  static bool Decode(const Json& j, CellTemplate& v, LoadContext& ctx);
};

}  // namespace Tavoro
