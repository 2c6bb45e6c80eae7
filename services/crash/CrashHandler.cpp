#include "services/crash/CrashHandler.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <libunwind.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace Tavoro {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxFrames = 64;
// Unwinding and the report's buffers live on the stack; a quarter of a megabyte is plenty.
constexpr size_t kAltStackSize = 256 * 1024;

struct State {
  char path[4096];
  char fixed[2048];
  size_t fixedLength;
  char scene[64];
  std::atomic<int> level;
  char detail[512];
  struct sigaction previous[kSignalCount];
  bool installed;
  std::terminate_handler previousTerminate;
  void (*hook)();
};
State g;
std::atomic<int> g_entered{0};
alignas(16) char g_altStack[kAltStackSize];

// Output through a small buffer with nothing but write(2).
class Out {
 public:
  explicit Out(int fd) : fd_(fd) {}
  ~Out() { Flush(); }
  void Put(const char* s, size_t length) {
    while (length > 0) {
      if (used_ == sizeof buffer_) Flush();
      const size_t n = length < sizeof buffer_ - used_ ? length : sizeof buffer_ - used_;
      std::memcpy(buffer_ + used_, s, n);
      used_ += n;
      s += n;
      length -= n;
    }
  }
  void Put(const char* s) { Put(s, std::strlen(s)); }
  void Dec(long long v, int minDigits = 1) {
    char tmp[24];
    int n = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      tmp[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u > 0 || n < minDigits);
    if (negative) Put("-", 1);
    while (n > 0) Put(&tmp[--n], 1);
  }
  void Hex(unsigned long long v, int minDigits = 1) {
    char tmp[20];
    int n = 0;
    do {
      tmp[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v > 0 || n < minDigits);
    Put("0x", 2);
    while (n > 0) Put(&tmp[--n], 1);
  }
  void Flush() {
    size_t at = 0;
    while (!failed_ && at < used_) {
      const ssize_t w = write(fd_, buffer_ + at, used_ - at);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) failed_ = true;
      else at += static_cast<size_t>(w);
    }
    used_ = 0;
  }

 private:
  int fd_;
  char buffer_[1024];
  size_t used_ = 0;
  bool failed_ = false;
};

// "2026-05-01T10:20:30Z" from seconds since 1970, by integer arithmetic alone.
void PutUtc(Out& out, long long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from a day count (Howard Hinnant's algorithm).
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  out.Dec(y, 4);
  out.Put("-");
  out.Dec(m, 2);
  out.Put("-");
  out.Dec(d, 2);
  out.Put("T");
  out.Dec(rest / 3600, 2);
  out.Put(":");
  out.Dec(rest / 60 % 60, 2);
  out.Put(":");
  out.Dec(rest % 60, 2);
  out.Put("Z");
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "signal";
  }
}

void ResetAllToDefault() {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s : kSignals) sigaction(s, &dfl, nullptr);
}

// Function names are looked up with system calls alone: the handler may have interrupted malloc,
// where heap corruption ends, and libunwind's own lookup allocates, which would then wait for
// ever on the lock the crashed thread holds.
class SymbolFinder {
 public:
  ~SymbolFinder() {
    for (int i = 0; i < used_; ++i) munmap(images_[i].map, images_[i].size);
  }
  // The function holding `address`: its name (cut to fit) and how far into it the address is.
  bool Find(uintptr_t address, char* name, size_t nameSize, uintptr_t& offset) {
    Module module{address, 0, nullptr, false};
    dl_iterate_phdr(&OnModule, &module);
    if (!module.found) return false;
    const Image* image = ImageOf(module);
    return image && Lookup(*image, address - module.base, name, nameSize, offset);
  }

 private:
  struct Module {
    uintptr_t address, base;
    const char* path;
    bool found;
  };
  struct Image {
    uintptr_t base;
    void* map;
    size_t size;
  };

  static int OnModule(dl_phdr_info* info, size_t, void* data) {
    auto& m = *static_cast<Module*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
      const ElfW(Phdr)& ph = info->dlpi_phdr[i];
      const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
      if (ph.p_type != PT_LOAD || m.address < start || m.address - start >= ph.p_memsz) continue;
      m.base = info->dlpi_addr;
      // The program itself has no name here.
      m.path = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : "/proc/self/exe";
      m.found = true;
      return 1;
    }
    return 0;
  }

  const Image* ImageOf(const Module& m) {
    for (int i = 0; i < used_; ++i)
      if (images_[i].base == m.base) return images_[i].map ? &images_[i] : nullptr;
    if (used_ == kImages) return nullptr;
    Image& image = images_[used_++];
    image = {m.base, nullptr, 0};
    const int fd = open(m.path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(ElfW(Ehdr)))) {
      void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) image = {m.base, map, static_cast<size_t>(st.st_size)};
    }
    close(fd);
    return image.map ? &image : nullptr;
  }

  // Searches the full symbol table and the dynamic one (all a stripped library keeps), every
  // bound checked: the file on disk may not be the one that was loaded.
  static bool Lookup(const Image& image, uintptr_t address, char* name, size_t nameSize, uintptr_t& offset) {
    const auto* bytes = static_cast<const char*>(image.map);
    const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(bytes);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_shentsize != sizeof(ElfW(Shdr)) || header->e_shoff >= image.size ||
        header->e_shnum > (image.size - header->e_shoff) / sizeof(ElfW(Shdr)))
      return false;
    const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(bytes + header->e_shoff);
    const char* found = nullptr;
    size_t foundRoom = 0;
    for (int i = 0; i < header->e_shnum && !found; ++i) {
      const ElfW(Shdr)& table = sections[i];
      if ((table.sh_type != SHT_SYMTAB && table.sh_type != SHT_DYNSYM) || table.sh_link >= header->e_shnum) continue;
      const ElfW(Shdr)& strings = sections[table.sh_link];
      if (table.sh_offset > image.size || table.sh_size > image.size - table.sh_offset || strings.sh_offset > image.size ||
          strings.sh_size > image.size - strings.sh_offset)
        continue;
      const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(bytes + table.sh_offset);
      for (size_t k = 0, n = table.sh_size / sizeof(ElfW(Sym)); k < n; ++k) {
        const ElfW(Sym)& sym = symbols[k];
        const int type = ELF64_ST_TYPE(sym.st_info);
        if ((type != STT_FUNC && type != STT_GNU_IFUNC) || sym.st_shndx == SHN_UNDEF || address < sym.st_value ||
            address - sym.st_value >= sym.st_size || sym.st_name >= strings.sh_size)
          continue;
        found = bytes + strings.sh_offset + sym.st_name;
        foundRoom = strings.sh_size - sym.st_name;
        offset = address - sym.st_value;
        break;
      }
    }
    if (!found) return false;
    size_t n = 0;
    while (n + 1 < nameSize && n < foundRoom && found[n]) {
      name[n] = found[n];
      ++n;
    }
    name[n] = 0;
    return n > 0;
  }

  static constexpr int kImages = 16;
  Image images_[kImages];
  int used_ = 0;
};

// `signalContext`: the interrupted context a signal handler received (none for std::terminate).
void PutBacktrace(Out& out, void* signalContext) {
  unw_context_t context;
  unw_cursor_t cursor;
  bool ready = false;
#if defined(__x86_64__)
  // Here libunwind's context is the kernel's ucontext: start right at the crashing instruction.
  if (signalContext) ready = unw_init_local2(&cursor, static_cast<unw_context_t*>(signalContext), UNW_INIT_SIGNAL_FRAME) == 0;
#endif
  if (!ready) {
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) {
      out.Put("  (no backtrace)\n");
      return;
    }
    // Elsewhere walk out of the handler: the crash is the first frame libunwind marks as
    // interrupted by the signal.
    if (signalContext) {
      unw_cursor_t probe = cursor;
      for (int i = 0; i < 8; ++i) {
        if (unw_is_signal_frame(&probe) > 0) {
          cursor = probe;
          break;
        }
        if (unw_step(&probe) <= 0) break;
      }
    }
  }
  SymbolFinder symbols;
  // A return address may already be past the end of a call's function (a call that never returns
  // ends it): named by the call itself, a byte before. Where a signal struck, the address is exact.
  bool exact = ready;
  for (int i = 0; i < kMaxFrames; ++i) {
    unw_word_t ip = 0;
    unw_get_reg(&cursor, UNW_REG_IP, &ip);
    char name[512];
    uintptr_t offset = 0;
    const bool named = ip > 0 && symbols.Find(exact ? ip : ip - 1, name, sizeof name, offset);
    out.Put("#");
    out.Dec(i, 2);
    out.Put(" ");
    out.Hex(ip, 16);
    out.Put(" ");
    if (named) {
      out.Put(name);
      out.Put("+");
      out.Hex(exact ? offset : offset + 1);
    } else {
      out.Put("??");
    }
    out.Put("\n");
    exact = unw_is_signal_frame(&cursor) > 0;
    if (unw_step(&cursor) <= 0) break;
  }
}

// signal 0: std::terminate, described by g.detail.
void WriteReport(int sig, const siginfo_t* info, void* signalContext) {
  const int fd = open(g.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    static const char msg[] = "tavoro: the crash report cannot be written\n";
    [[maybe_unused]] ssize_t w = write(STDERR_FILENO, msg, sizeof msg - 1);
    return;
  }
  {
    Out out(fd);
    out.Put("Tavoro crash report\nreason: ");
    if (sig == 0) {
      out.Put("std::terminate");
      if (g.detail[0]) {
        out.Put(": ");
        out.Put(g.detail);
      }
    } else {
      out.Put(SignalName(sig));
      if (info && info->si_code <= 0) {
        out.Put(", sent by process ");
        out.Dec(info->si_pid);
      } else if (info && sig != SIGABRT) {
        out.Put(", code ");
        out.Dec(info->si_code);
        out.Put(", address ");
        out.Hex(reinterpret_cast<unsigned long long>(info->si_addr));
      }
    }
    out.Put("\ntime: ");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    PutUtc(out, now.tv_sec);
    out.Put("\n");
    out.Put(g.fixed, g.fixedLength);
    const long tid = syscall(SYS_gettid);
    out.Put("thread: ");
    out.Dec(tid);
    out.Put(tid == getpid() ? " (main)\n" : "\n");
    char scene[sizeof g.scene];
    std::memcpy(scene, g.scene, sizeof scene);
    scene[sizeof scene - 1] = 0;
    out.Put("scene: ");
    out.Put(scene[0] ? scene : "(none)");
    out.Put("\nlevel: ");
    out.Dec(g.level.load(std::memory_order_relaxed));
    out.Put("\nbacktrace:\n");
    PutBacktrace(out, signalContext);
    out.Put("end of report\n");
  }
  fsync(fd);
  close(fd);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (g_entered.exchange(1) != 0) {
    // A crash while reporting: die of it.
    ResetAllToDefault();
    raise(sig);
    return;
  }
  ResetAllToDefault();
  if (g.hook) g.hook();
  WriteReport(sig, info, context);
  // Whoever handled this signal before us (a sanitizer, say) still gets its turn.
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] != sig) continue;
    const struct sigaction& prev = g.previous[i];
    if (prev.sa_flags & SA_SIGINFO) {
      if (prev.sa_sigaction && prev.sa_sigaction != OnFatalSignal) prev.sa_sigaction(sig, info, context);
    } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler != nullptr) {
      prev.sa_handler(sig);
    }
  }
  ResetAllToDefault();
  errno = savedErrno;
  // Raised again, the signal is delivered with its default action as the handler returns; a
  // fault would also repeat by itself on return.
  raise(sig);
}

void Copy(char* to, size_t size, const char* from) {
  std::strncpy(to, from, size - 1);
  to[size - 1] = 0;
}

void DescribeCurrentException() {
  g.detail[0] = 0;
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) {
    Copy(g.detail, sizeof g.detail, "no exception in flight");
    return;
  }
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string text = std::string("uncaught ") + (status == 0 && readable ? readable : type->name());
  std::free(readable);
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    text += std::string(": ") + e.what();
  } catch (...) {
  }
  Copy(g.detail, sizeof g.detail, text.c_str());
}

[[noreturn]] void OnTerminate() {
  if (g_entered.exchange(1) == 0) {
    ResetAllToDefault();
    DescribeCurrentException();
    WriteReport(0, nullptr, nullptr);
  }
  ResetAllToDefault();
  // The library's own handler prints the reason to the terminal, then aborts.
  if (g.previousTerminate && g.previousTerminate != &OnTerminate) g.previousTerminate();
  std::abort();
}

// The first unwind loads and maps what libunwind needs; better at start than inside a crash.
[[gnu::noinline]] void WarmUpUnwinder() {
  unw_set_caching_policy(unw_local_addr_space, UNW_CACHE_NONE);
  unw_context_t context;
  unw_cursor_t cursor;
  if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) return;
  for (int i = 0; i < 4; ++i)
    if (unw_step(&cursor) <= 0) break;
}

std::string Utc(std::chrono::system_clock::time_point t, bool compact) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, compact ? "%Y%m%dT%H%M%SZ" : "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

bool CrashHandler::Install(const std::filesystem::path& folder, const std::string& version) {
  const auto started = std::chrono::system_clock::now();
  const std::string path = (folder / ("crash-" + Utc(started, true) + "-" + std::to_string(getpid()) + ".raw")).string();
  std::string fixed = "version: " + version + "\nstarted: " + Utc(started, false) + "\npid: " + std::to_string(getpid()) + "\n";
  char exe[1024];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) fixed += "executable: " + std::string(exe, static_cast<size_t>(n)) + "\n";
  if (path.size() >= sizeof g.path || fixed.size() >= sizeof g.fixed) return false;

  WarmUpUnwinder();
  std::memcpy(g.path, path.c_str(), path.size() + 1);
  std::memcpy(g.fixed, fixed.data(), fixed.size());
  g.fixedLength = fixed.size();
  g_entered.store(0);

  stack_t stack{};
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  stack.ss_flags = 0;
  sigaltstack(&stack, nullptr);

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = &OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, g.installed ? nullptr : &g.previous[i]);
  std::terminate_handler previous = std::set_terminate(&OnTerminate);
  if (!g.installed) g.previousTerminate = previous;
  g.installed = true;
  return true;
}

void CrashHandler::Uninstall() {
  if (!g.installed) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
  std::set_terminate(g.previousTerminate);
  g.installed = false;
}

bool CrashHandler::Installed() { return g.installed; }

std::filesystem::path CrashHandler::ReportPath() { return g.path; }

void CrashHandler::SetScene(std::string_view name) {
  const size_t n = name.size() < sizeof g.scene - 1 ? name.size() : sizeof g.scene - 1;
  // The first byte goes in last: a crash meanwhile reads an empty name, not half of two.
  g.scene[0] = 0;
  if (n > 1) std::memcpy(g.scene + 1, name.data() + 1, n - 1);
  g.scene[n] = 0;
  if (n > 0) g.scene[0] = name[0];
}

void CrashHandler::SetLevel(int level) { g.level.store(level, std::memory_order_relaxed); }

void CrashHandler::SetInsideHandlerHook(void (*hook)()) { g.hook = hook; }

}  // namespace Tavoro
