/*
 * Runs shell commands and the real game as child processes and collects what they print.
 * GameProcess joins both outputs of the child into one pipe; WaitFor and Wait read it into
 * output_, and Wait also reaps the child.
 */
#include "tests/support/GameProcess.h"

#include <sys/wait.h>

#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tavoro::Test {

ShellResult RunShell(const std::string& command) {
  ShellResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Goes two levels up from the running test: build/tests/x leads to build/app/tavoro.
std::filesystem::path GameBinary() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "tavoro"; }

GameProcess::GameProcess(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // This is the child's whole environment; nothing is inherited from the test.
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "HOME=/tmp"};
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), GameBinary().string());
  // The pointers refer to the strings inside args, so the program name has to be inserted before
  // they are taken.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this end open, reading would never reach the end of the output.
  close(out[1]);
  fd_ = out[0];
}

GameProcess::~GameProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
  if (fd_ >= 0) close(fd_);
}

// The guard applies to each wait for new data, so it starts afresh with every chunk.
bool GameProcess::WaitFor(const std::string& text, int guardMs) {
  char buf[4096];
  while (output_.find(text) == std::string::npos) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, guardMs) <= 0) return false;
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
  }
  return true;
}

int GameProcess::Wait() {
  // A text that is not expected in the output makes WaitFor read to the end, so the child cannot
  // block on a full pipe while it is waited for.
  WaitFor("\x01never");
  int status = 0;
  if (pid_ > 0) waitpid(pid_, &status, 0);
  // Once reaped, the id may be given to another process, so Signal and the destructor must not use
  // it again.
  pid_ = -1;
  return status;
}

void GameProcess::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

}  // namespace Tavoro::Test
