#include <chrono>

#include "app/CommandLine.h"

namespace {
// Taken during static initialisation, as close to the process start as the program gets.
const auto g_started = std::chrono::steady_clock::now();
}  // namespace

int main(int argc, char** argv) {
  Tavoro::AppOptions options;
  CLI::App app{"tavoro"};
  Tavoro::DeclareOptions(app, options);
  CLI11_PARSE(app, argc, argv);
  return Tavoro::RunApp(options, g_started);
}
