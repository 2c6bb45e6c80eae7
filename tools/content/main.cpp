// tavoro-content: the content author's maintenance operations over the shipped files.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <vector>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "tools/content/ContentTool.h"
#include "tools/content/Meanings.h"

#ifndef TAVORO_WORDNET_DIR
// Fallback that lets the tool compile when the build defines no WordNet folder; build-meanings
// then relies on --wordnet.
#define TAVORO_WORDNET_DIR ""
#endif

// Declares the options and subcommands, parses, runs the one chosen operation into a Report, then
// prints its lines and turns its ok flag into the exit code. The path variables start with the
// build's defaults, and an option replaces a default only when it is given.
int main(int argc, char** argv) {
  using namespace Tavoro::Content;
  CLI::App app{"Checks and maintains the game's content files"};
  std::filesystem::path assets = TAVORO_ASSETS_DIR;
  std::filesystem::path storyline = TAVORO_STORYLINE_FILE;
  std::filesystem::path knownMissing = TAVORO_MEANINGS_MISSING_FILE;
  std::filesystem::path wordnet = TAVORO_WORDNET_DIR;
  bool dryRun = false;
  bool verbose = false;
  app.add_option("--assets", assets, "assets folder")->check(CLI::ExistingDirectory);
  app.add_flag("--dry-run", dryRun, "print the changes without writing");
  app.add_flag("-v,--verbose", verbose, "also show the game's own log lines");
  // Exactly one subcommand must be named, so one branch of the chain below runs.
  app.require_subcommand(1);
  // Lets a subcommand pass options it does not know up to the app, so "check --assets dir" works
  // as well as "--assets dir check". Subcommands copy this setting when they are created, so it
  // has to come before the add_subcommand calls.
  app.fallthrough();

  auto* check = app.add_subcommand("check", "report every content problem; exits 1 when there is one");
  check->add_option("--storyline", storyline, "story vocabulary the table's story names must come from");
  check->add_option("--meanings-missing", knownMissing, "key words known to have no meaning");
  auto* meanings = app.add_subcommand("build-meanings", "build the word dictionary Words/meanings.sqlite from WordNet");
  meanings->add_option("--wordnet", wordnet, "folder of the WordNet database (index.noun, data.noun, ...)");
  meanings->add_option("--meanings-missing", knownMissing, "key words known to have no meaning");
  std::vector<std::filesystem::path> wordLists;
  meanings->add_option("--words", wordLists, "also explain the words of these files, one a line (puzzles outside Lvls/)");
  auto* number = app.add_subcommand("number-levels", "number the levels 1, 2, 3, ... in table order");
  auto* hints = app.add_subcommand("set-hints", "set amoutHint from the key word for levels 3 to 30, 0 elsewhere");
  auto* anims = app.add_subcommand("rename-anims", "replace '.' in animation names whose animation part has one");
  // Shared by the four fill commands, which cannot run together. It stays empty when the option is
  // not given, which is how they tell "keep the size" from a number.
  std::optional<int> count;
  auto* medals = app.add_subcommand("fill-medals", "fill the medal table");
  medals->add_option("--steps", count, "resize the table first");
  auto* rage = app.add_subcommand("fill-rage", "fill the rage-point table");
  rage->add_option("--steps", count, "resize the table first");
  auto* extra = app.add_subcommand("fill-extra-words", "fill the extra-word tiers");
  extra->add_option("--tiers", count, "resize the table first");
  auto* gifts = app.add_subcommand("fill-daily-gift", "number the calendar's days");
  gifts->add_option("--weeks", count, "rebuild the calendar with this many new weeks");

  // Returns from main at once on a parse error or --help, so nothing below runs with half-read
  // options.
  CLI11_PARSE(app, argc, argv);
  if (!verbose) spdlog::set_level(spdlog::level::off);

  const bool write = !dryRun;
  Report r;
  if (*check) {
    r = Check(assets, storyline);
    // Must follow the assignment from Check, which replaces the whole report; from here on lines
    // are only added to it.
    const auto missing = ReadKnownMissing(knownMissing, r);
    for (auto& line : CheckMeanings(assets, missing)) r.lines.push_back(std::move(line));
    // For check, a single line from any of the three sources is enough to fail the run.
    if (!r.lines.empty()) r.ok = false;
  } else if (*meanings) {
    if (wordnet.empty()) {
      std::cerr << "no WordNet folder given (--wordnet) and none was found at build time\n";
      return EXIT_FAILURE;
    }
    // Collects input problems apart from the build's own report: if any input fails, this one is
    // shown and nothing is built.
    Report listed;
    const auto missing = ReadKnownMissing(knownMissing, listed);
    std::set<std::string> more;
    // Goes on after an unreadable list, so one run names them all.
    for (const auto& file : wordLists)
      if (!ReadWordList(file, more)) {
        listed.lines.push_back("cannot read the word list " + file.string());
        listed.ok = false;
      }
    r = listed.ok ? BuildMeanings(assets, wordnet, missing, write, more) : listed;
  } else if (*number) r = NumberLevels(assets, write);
  else if (*hints) r = SetHints(assets, write);
  else if (*anims) r = RenameAnims(assets, write);
  else if (*medals) r = FillMedals(assets, count, write);
  else if (*rage) r = FillRagePoints(assets, count, write);
  else if (*extra) r = FillExtraWords(assets, count, write);
  else if (*gifts) r = FillDailyGift(assets, count, write);

  for (const auto& line : r.lines) std::cout << line << "\n";
  if (*check) {
    std::cout << (r.ok ? "content is sound\n" : std::to_string(r.lines.size()) + " problem(s)\n");
  } else if (r.lines.empty()) {
    std::cout << "nothing to change\n";
  }
  return r.ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
