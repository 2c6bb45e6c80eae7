/*
 * Finds, reads and builds named resources and keeps one shared object per type and path. A load
 * looks in the cache, then among objects being made on a worker, then for a loose file and last
 * for a content pack entry, and caches what the loader returns. Async loads move the reading, and
 * for some loaders the making, to a worker; the final step runs on the main thread. The maps
 * behind this have no lock, so worker code gets copies and must not touch them.
 */
#include "engine/resources/Resources.h"

#include "engine/resources/ContentPack.h"

#include "engine/core/TypeName.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>

#include "engine/time/Scheduler.h"

namespace Tavoro {

bool ReadFileBytes(const std::filesystem::path& file, Resources::Bytes& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0, std::ios::beg);
  if (size > 0) in.read(out.data(), size);
  return static_cast<bool>(in) || in.eof();
}

namespace {
// Returns none instead of throwing, so the log can name the file. ordered_json keeps the keys in
// the order of the file.
std::shared_ptr<Prefab> ParsePrefab(const std::string& path, const std::filesystem::path& file, const Resources::Bytes& bytes) {
  auto p = std::make_shared<Prefab>();
  p->path = path;
  try {
    p->root = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
  } catch (const std::exception& e) {
    spdlog::error("Malformed template file {}: {}", file.string(), e.what());
    return nullptr;
  }
  if (!p->root.is_object()) {
    spdlog::error("Malformed template file {}: the top level is not an object", file.string());
    return nullptr;
  }
  return p;
}
}  // namespace

namespace {
constexpr size_t kKeptPrefabs = 24;
}  // namespace

Resources::Resources() {
  RegisterLoader<TextAsset>({".json", ".txt", ".bytes"}, [](const std::string& path, const std::filesystem::path&, const Bytes& b) {
    auto t = std::make_shared<TextAsset>();
    t->path = path;
    t->text.assign(b.begin(), b.end());
    return t;
  });
  // Two types may share an extension, as .json here: loaders and cached objects are keyed by type,
  // so one path can be loaded as both.
  RegisterLoader<Prefab>({".json", ".prefab"}, ParsePrefab);
  // Each level builds its screen from the same few templates: parsing them again cost a fifth of
  // the build. The game has a few dozen, each a few thousand nodes of JSON at most.
  KeepUnused<Prefab>(kKeptPrefabs);
  for (const auto& install : StandardLoaders()) install(*this);
}

// A static inside the function exists from its first use, so registrations made during static
// initialisation work in whatever order they run.
std::vector<std::function<void(Resources&)>>& Resources::StandardLoaders() {
  static std::vector<std::function<void(Resources&)>> installers;
  return installers;
}

bool Resources::AddStandardLoaders(std::function<void(Resources&)> install) {
  StandardLoaders().push_back(std::move(install));
  return true;
}

void Resources::SetRoot(const std::filesystem::path& root) {
  root_ = root;
  std::string problem;
  pack_ = ContentPack::Open(root_ / kPackFile, problem);
  if (!problem.empty())
    spdlog::error("Content pack {} is damaged ({}); the resources in it are missing", (root_ / kPackFile).string(), problem);
}

Resources::Location Resources::Locate(const std::string& path, const std::vector<std::string>& extensions) const {
  // Resource paths come from content files; keep them inside the assets folder.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  std::error_code ec;
  // "Lvls/Level12" as a TextAsset tries Level12.json, Level12.txt and Level12.bytes in turn.
  // Passing `ec` turns a file system error into "not found" instead of an exception.
  for (const auto& ext : extensions) {
    auto f = root_ / (path + ext);
    if (std::filesystem::is_regular_file(f, ec)) return {f, {}, nullptr};
  }
  // The bare path counts only when it carries an extension itself, so "Lvls/Level12" does not
  // match a file of exactly that name.
  const bool hasExtension = !std::filesystem::path(path).extension().empty();
  auto plain = root_ / path;
  if (hasExtension && std::filesystem::is_regular_file(plain, ec)) return {plain, {}, nullptr};
  // The Location shares ownership of the pack, so a worker can finish reading from it even if
  // SetRoot has since switched packs.
  if (pack_) {
    for (const auto& ext : extensions)
      if (pack_->Contains(path + ext)) return {root_ / (path + ext), path + ext, pack_};
    if (hasExtension && pack_->Contains(path)) return {plain, path, pack_};
  }
  return {};
}

bool Resources::ReadLocation(const Location& at, Bytes& out, std::string& problem) {
  if (!at.pack) {
    if (ReadFileBytes(at.file, out)) return true;
    problem = "its file cannot be read";
    return false;
  }
  std::string why;
  if (at.pack->Read(at.entry, out, why)) return true;
  problem = "its entry in " + at.pack->file().string() + " is damaged (" + why + ")";
  return false;
}

std::filesystem::path Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
  return Locate(path, extensions).file;
}

bool Resources::Exists(const std::string& path) const {
  for (auto& [type, entry] : loaders_)
    if (!Resolve(path, entry.extensions).empty()) return true;
  return false;
}

void Resources::LogMissing(const std::string& path, std::type_index type, const std::string& problem) {
  // Keyed by path alone: once reported, a path is not logged here again, even for another type.
  if (!missingLogged_.insert(path).second) return;
  if (problem.empty())
    spdlog::error("Resource not found: {} ({})", path, DemangleTypeName(type.name()));
  else
    spdlog::error("Resource not found: {} ({}): {}", path, DemangleTypeName(type.name()), problem);
}

// A std::exception from a loader ends as none. On the worker it would otherwise skip set_value, on
// which a waiting LoadErased depends.
std::shared_ptr<void> Resources::MakeWith(const LoaderEntry& entry, const std::string& path, const std::filesystem::path& file, const Bytes& bytes) {
  try {
    return entry.load(path, file, bytes);
  } catch (const std::exception& e) {
    spdlog::error("Cannot load {}: {}", file.string(), e.what());
  }
  return nullptr;
}

std::shared_ptr<void> Resources::Make(std::type_index type, const std::string& path, const std::filesystem::path& file, const Bytes& bytes) {
  auto it = loaders_.find(type);
  if (it == loaders_.end()) return nullptr;
  std::shared_ptr<void> made = MakeWith(it->second, path, file, bytes);
  // A failure is not cached, so the next load tries again.
  if (made) cache_[{type, path}] = made;
  return made;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
  // Counted before the cache lookup, so a hit also renews the rank: loading A, B, A leaves A at 3
  // and B at 2, and UnloadUnused prefers A.
  if (keepUnused_.count(type)) lastLoaded_[{type, path}] = ++loads_;
  auto cached = cache_.find({type, path});
  if (cached != cache_.end()) return cached->second;
  auto making = inFlight_.find({type, path});
  if (making != inFlight_.end()) {
    // Blocks until the worker has made the object. Caching it here lets the finishing step find
    // this very object; the queued callbacks still wait for that step.
    auto made = making->second.made.get();
    if (made) cache_[{type, path}] = made;
    return made;
  }
  auto it = loaders_.find(type);
  if (it == loaders_.end()) {
    spdlog::error("No loader for resource type {} (path {})", DemangleTypeName(type.name()), path);
    return nullptr;
  }
  auto at = Locate(path, it->second.extensions);
  if (at.file.empty()) {
    LogMissing(path, type);
    return nullptr;
  }
  Bytes bytes;
  std::string problem;
  if (!ReadLocation(at, bytes, problem)) {
    LogMissing(path, type, problem);
    return nullptr;
  }
  return Make(type, path, at.file, bytes);
}

void Resources::LoadAsyncErased(std::type_index type, const std::string& path, std::function<void(std::shared_ptr<void>)> done) {
  auto cached = cache_.find({type, path});
  auto it = loaders_.find(type);
  // LoadErased answers from the cache or logs the missing loader. Posting keeps `done` from
  // running inside this call; without a scheduler the whole load and `done` run before the return.
  if (!scheduler_ || cached != cache_.end() || it == loaders_.end()) {
    auto r = LoadErased(type, path);
    if (scheduler_)
      scheduler_->Post([done = std::move(done), r] { done(r); });
    else
      done(r);
    return;
  }
  auto at = Locate(path, it->second.extensions);
  if (at.file.empty()) {
    LogMissing(path, type);
    scheduler_->Post([done = std::move(done)] { done(nullptr); });
    return;
  }
  if (it->second.makeOn == MakeOn::Worker) {
    auto making = inFlight_.find({type, path});
    if (making != inFlight_.end()) {
      making->second.waiting.push_back(std::move(done));
      return;
    }
    auto promise = std::make_shared<std::promise<std::shared_ptr<void>>>();
    // Entered before the worker starts, so later loads of the path join this one.
    InFlight& entry = inFlight_[{type, path}];
    entry.made = promise->get_future().share();
    entry.waiting.push_back(std::move(done));
    struct Made {
      std::shared_ptr<void> made;
      std::string problem;
    };
    // The worker gets its own copy of the loader: the table of loaders stays the main thread's.
    scheduler_->RunOnWorker(
        [loader = it->second, path, at, promise] {
          Made result;
          Bytes bytes;
          if (ReadLocation(at, bytes, result.problem)) result.made = MakeWith(loader, path, at.file, bytes);
          // Set even when the result is none, and before the main thread's step, so a LoadErased
          // blocking that thread still wakes up.
          promise->set_value(result.made);
          return result;
        },
        [this, type, path](Made result) {
          if (!result.problem.empty()) LogMissing(path, type, result.problem);
          std::shared_ptr<void> made = std::move(result.made);
          // Taken out before the callbacks run: one of them may load the path again, and the list
          // being walked must not change meanwhile.
          auto node = inFlight_.extract({type, path});
          // A load that could not wait has cached this very object already.
          auto again = cache_.find({type, path});
          if (again != cache_.end())
            made = again->second;
          else if (made)
            cache_[{type, path}] = made;
          if (node)
            for (auto& d : node.mapped().waiting) d(made);
        },
        Scheduler::Forever());
    return;
  }
  struct Read {
    Bytes bytes;
    std::string problem;
  };
  // Only the reading leaves the main thread. Two such loads of one path may both read the file,
  // but the second then finds the first's object in the cache and drops its bytes.
  scheduler_->RunOnWorker(
      [at] {
        Read r;
        ReadLocation(at, r.bytes, r.problem);
        return r;
      },
      [this, type, path, file = at.file, done = std::move(done)](Read r) {
        // Another load may have finished first; keep one object per path.
        auto again = cache_.find({type, path});
        if (again != cache_.end()) {
          done(again->second);
          return;
        }
        if (!r.problem.empty()) {
          LogMissing(path, type, r.problem);
          done(nullptr);
          return;
        }
        done(Make(type, path, file, r.bytes));
      },
      Scheduler::Forever());
}

// A use count of 1 means the cache is the sole holder. With 24 kept and 30 unused of a type, the
// 24 loaded latest stay and 6 go.
size_t Resources::UnloadUnused() {
  // Of the kept types' unused resources, those loaded latest stay.
  std::set<std::pair<std::type_index, std::string>> stay;
  for (const auto& [type, count] : keepUnused_) {
    std::vector<std::pair<uint64_t, const std::pair<std::type_index, std::string>*>> unused;
    for (const auto& [key, held] : cache_)
      if (key.first == type && held.use_count() == 1) {
        // A key without a number, as after a single async load, ranks 0 and goes first.
        auto at = lastLoaded_.find(key);
        unused.push_back({at == lastLoaded_.end() ? 0 : at->second, &key});
      }
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < unused.size() && i < count; ++i) stay.insert(*unused[i].second);
  }
  size_t n = 0;
  // Dropping one object may free another that it held; if that key was already passed, it goes at
  // the next call.
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.use_count() == 1 && !stay.count(it->first)) {
      lastLoaded_.erase(it->first);
      it = cache_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

}  // namespace Tavoro
