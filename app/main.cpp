#include <chrono>
#include <cstdio>

#include "app/CommandLine.h"

namespace {
// Taken during static initialisation, as close to the process start as the program gets.
const auto g_started = std::chrono::steady_clock::now();
}  // namespace

int main(int argc, char** argv) {
  Tavoro::AppOptions options;
  CLI::App app{"tavoro"};
  Tavoro::DeclareOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // One exit code for every mistake on the command line, as the README promises.
    std::fprintf(stderr, "tavoro: %s\n(see tavoro --help)\n", e.what());
    return Tavoro::kExitUsage;
  }
  if (const int code = Tavoro::RunRequestedProfileCommand(options); code >= 0) return code;
  return Tavoro::RunApp(options, g_started);
}
