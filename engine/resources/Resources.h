#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavoro {

class ContentPack;
class Scheduler;

// A text resource ("ChapterDataJson", "Lvls/Level12").
struct TextAsset {
  std::string path;
  std::string text;
};

// A parsed template or scene file ("Prefabs/...", "Scenes/...").
struct Prefab {
  std::string path;
  nlohmann::ordered_json root;
};

// Loads named resources from the assets folder: the path names the resource without extension
// ("Prefabs/SceneTransition"), each loader lists the extensions it reads. One shared object per
// path; Load() of a missing resource logs once and yields none.
//
// The installed game keeps its many small text files in one content pack in the assets folder
// (kPackFile); a loose file of the same name wins over the pack's entry, so the source tree,
// which has no pack, and a folder with a file put beside the pack both read as before. A damaged
// pack or entry reads as missing.
class Resources {
 public:
  using Bytes = std::vector<char>;
  static constexpr const char* kPackFile = "Content.pack";
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& path, const std::filesystem::path& file, const Bytes& bytes)>;

  Resources();

  // Adds loaders that every Resources made from now on has from the start, so that no load path
  // has to teach its loader first. Meant for static registration beside the loaded type.
  static bool AddStandardLoaders(std::function<void(Resources&)> install);

  // Also opens the folder's content pack, when it has one.
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }
  // The open content pack; none when the folder has none or it is damaged.
  const ContentPack* pack() const { return pack_.get(); }
  // Lets async loads hand their result back on the main thread.
  void SetScheduler(Scheduler* s) { scheduler_ = s; }

  // Where an async load makes its object. Most objects touch the renderer or the scene and are
  // made on the main thread; a loader that only turns bytes into data (a table) may run on the
  // worker too, so that a large file costs the frame nothing.
  enum class MakeOn { MainThread, Worker };

  template <class T>
  void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader, MakeOn makeOn = MakeOn::MainThread) {
    auto& entry = loaders_[std::type_index(typeid(T))];
    entry.extensions = std::move(extensions);
    entry.makeOn = makeOn;
    entry.load = [loader = std::move(loader)](const std::string& p, const std::filesystem::path& f, const Bytes& b) -> std::shared_ptr<void> {
      return loader(p, f, b);
    };
  }

  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
  }

  // Reads the file on a worker thread and makes the object on the main thread (or on the worker,
  // for a loader registered with MakeOn::Worker); `done` gets none for a missing resource. A
  // cached resource completes on the next frame.
  template <class T>
  void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> done) {
    LoadAsyncErased(std::type_index(typeid(T)), path, [done = std::move(done)](std::shared_ptr<void> r) {
      done(std::static_pointer_cast<T>(r));
    });
  }

  // Finds the file of a resource path for a type's extensions; empty when none exists. For an
  // entry of the content pack it is the name the loose file would have: read it through Load().
  std::filesystem::path Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
  template <class T>
  std::filesystem::path ResolveFor(const std::string& path) const {
    auto it = loaders_.find(std::type_index(typeid(T)));
    return it == loaders_.end() ? std::filesystem::path{} : Resolve(path, it->second.extensions);
  }
  bool Exists(const std::string& path) const;

  // Drops the cached copy of one resource, so the next load reads its file again.
  template <class T>
  void Forget(const std::string& path) {
    cache_.erase({std::type_index(typeid(T)), path});
  }
  // Drops every cached resource that nothing else holds; returns how many were released.
  // Resources of a type kept by KeepUnused stay, up to its count, the latest loaded first.
  size_t UnloadUnused();
  // Up to `count` resources of type T stay cached while unused: parsed data that every screen
  // change would otherwise read and parse again (a story's skeletons at every level).
  template <class T>
  void KeepUnused(size_t count) {
    keepUnused_[std::type_index(typeid(T))] = count;
  }
  size_t CachedCount() const { return cache_.size(); }
  // Async loads run at this priority: Low keeps the frame smooth (fewer loads in flight).
  enum class Priority { Low, BelowNormal, Normal, High };
  void SetBackgroundPriority(Priority p) { priority_ = p; }
  Priority backgroundPriority() const { return priority_; }

 private:
  static std::vector<std::function<void(Resources&)>>& StandardLoaders();
  // Where a resource's bytes are: a loose file, or (entry set) an entry of `pack`.
  struct Location {
    std::filesystem::path file;
    std::string entry;
    std::shared_ptr<const ContentPack> pack;
  };
  Location Locate(const std::string& path, const std::vector<std::string>& extensions) const;
  // Reads the bytes of a location (on any thread); false with the reason when they cannot be read.
  static bool ReadLocation(const Location& at, Bytes& out, std::string& problem);
  struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&, const std::filesystem::path&, const Bytes&)> load;
    MakeOn makeOn = MakeOn::MainThread;
  };
  // The loader's call itself, shielded from its exceptions (logged).
  static std::shared_ptr<void> MakeWith(const LoaderEntry& entry, const std::string& path, const std::filesystem::path& file, const Bytes& bytes);
  std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
  void LoadAsyncErased(std::type_index type, const std::string& path, std::function<void(std::shared_ptr<void>)> done);
  std::shared_ptr<void> Make(std::type_index type, const std::string& path, const std::filesystem::path& file, const Bytes& bytes);
  void LogMissing(const std::string& path, std::type_index type, const std::string& problem = {});

  std::filesystem::path root_;
  std::shared_ptr<const ContentPack> pack_;
  Scheduler* scheduler_ = nullptr;
  std::map<std::type_index, LoaderEntry> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  std::map<std::pair<std::type_index, std::string>, uint64_t> lastLoaded_;  // by a count of loads
  uint64_t loads_ = 0;
  std::map<std::type_index, size_t> keepUnused_;
  // Objects being made on the worker: a load of the same path meanwhile waits for that one
  // instead of making (and logging about) a second.
  struct InFlight {
    std::shared_future<std::shared_ptr<void>> made;
    std::vector<std::function<void(std::shared_ptr<void>)>> waiting;
  };
  std::map<std::pair<std::type_index, std::string>, InFlight> inFlight_;
  std::set<std::string> missingLogged_;
  Priority priority_ = Priority::Normal;
};

bool ReadFileBytes(const std::filesystem::path& file, Resources::Bytes& out);

}  // namespace Tavoro
