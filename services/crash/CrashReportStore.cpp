/*
 * Turns the raw crash texts in one folder into readable ones and keeps their number small.
 * ProcessNew lists the .raw files, passes each text through MakeReadable, saves the result beside
 * it as .txt and only then deletes the raw file, so an interrupted run finds the raw one again.
 * The folder's contents are the only state carried from one call to the next.
 */
#include "services/crash/CrashReportStore.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/AtomicFile.h"

namespace Tavoro {
namespace {

bool ReadAll(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// "name+0x1f" -> demangled name and the same offset.
std::string Demangle(const std::string& symbol) {
  // The last "+0x" splits the line's tail; when there is none, npos makes the substr below take
  // the whole text as the name.
  const auto plus = symbol.rfind("+0x");
  const std::string name = symbol.substr(0, plus);
  int status = 0;
  char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  // A name that is not mangled, such as "main", gives a nonzero status and stays as it is.
  std::string out = status == 0 && readable ? readable : name;
  std::free(readable);
  if (plus != std::string::npos) out += symbol.substr(plus);
  return out;
}

}  // namespace

bool CrashReportStore::Prepare(std::string& why) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    why = "cannot make " + folder_.string() + ": " + ec.message();
    return false;
  }
  const auto probe = folder_ / (".probe-" + std::to_string(getpid()));
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "probe\n";
    // Flushing pushes the text out now, so a full disk shows in the stream's state before it is
    // tested.
    out.flush();
    if (!out) {
      why = "cannot write in " + folder_.string();
      std::filesystem::remove(probe, ec);
      return false;
    }
  }
  std::filesystem::remove(probe, ec);
  return true;
}

std::vector<std::filesystem::path> CrashReportStore::Files(const std::string& extension) const {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an empty list.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& p = it->path();
    if (p.extension() == extension && p.filename().string().rfind("crash-", 0) == 0 && it->is_regular_file(ec)) out.push_back(p);
  }
  // Names start with the run's start time, so they sort oldest first.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::filesystem::path> CrashReportStore::Reports() const { return Files(".txt"); }

std::string CrashReportStore::MakeReadable(const std::string& raw) {
  std::istringstream in(raw);
  std::string out, line;
  while (std::getline(in, line)) {
    // "#03 0x000055d1c3a0b2f4 _ZN6Tavoro...+0x14"
    if (line.size() > 4 && line[0] == '#') {
      const auto first = line.find(' ');
      const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
      if (second != std::string::npos && line.compare(second + 1, std::string::npos, "??") != 0) line = line.substr(0, second + 1) + Demangle(line.substr(second + 1));
    }
    out += line;
    out += '\n';
  }
  if (raw.find("end of report") == std::string::npos) out += "(the report ends here: it was cut short)\n";
  return out;
}

std::string CrashReportStore::Reason(const std::string& report) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("reason: ", 0) == 0) return line.substr(8);
  return "unknown";
}

std::vector<std::filesystem::path> CrashReportStore::ProcessNew() const {
  std::vector<std::filesystem::path> made;
  std::error_code ec;
  for (const auto& raw : Files(".raw")) {
    std::string text;
    auto readable = raw;
    readable.replace_extension(".txt");
    if (!ReadAll(raw, text) || text.empty()) {
      // A handler that could not write a word leaves nothing worth keeping.
      std::filesystem::remove(raw, ec);
      continue;
    }
    if (!WriteFileAtomically(readable, MakeReadable(text))) {
      spdlog::warn("Crash report {} cannot be made readable; left as it is", raw.filename().string());
      continue;
    }
    std::filesystem::remove(raw, ec);
    made.push_back(readable);
  }
  auto reports = Reports();
  // Counts older reports too: with 12 present, the two oldest go. They also leave the returned
  // list, so it does not name files dropped here.
  while (reports.size() > kKept) {
    std::filesystem::remove(reports.front(), ec);
    std::erase(made, reports.front());
    reports.erase(reports.begin());
  }
  return made;
}

}  // namespace Tavoro
