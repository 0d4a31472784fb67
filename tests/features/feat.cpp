// The grammar that declares every feature, as a whole program: its help,
// pages, documents and errors are what the goldens beside it keep.
#include <new>
#include <string>
#include <vector>

#include "feature_grammar.hpp"
#include "ulk/cmdline/program.hpp"

namespace {

const cmdline::NamedCheck checks[] = {
    {"port", [](std::string_view word) -> std::optional<std::string> {
       if (word == "0") return "port 0 is reserved";
       return std::nullopt;
     }}};

const cmdline::NamedCompleter completers[] = {
    {"names", [](std::string_view) {
       return std::vector<cmdline::Suggested>{{"alice"}, {"~root"}};
     }}};

constexpr cmdline::ExitStatus own[] = {{4, "Nothing to serve"}};

}  // namespace

int main(int argc, char** argv) {
  const cmdline::Console console = cmdline::system_console();
  try {
    const auto& grammar = cmdline::compiled<feature::root>;
    // The engine's read, with the console's variables and the checks.
    auto matches = cmdline::parse_main(
        console, grammar, argc, argv,
        [](cmdline::Matches& read) -> std::expected<cmdline::Matches, cmdline::Error> {
          return std::move(read);
        },
        {.completers = completers,
         .checks = checks,
         .prebuilt = {.grammar = {}, .tools = {}, .man = {.statuses = own}}});
    if (!matches) return matches.error();
    std::string path;
    for (const cmdline::Matches* level = &*matches; level != nullptr;) {
      const auto sub = level->subcommand();
      if (!sub) break;
      path += std::string(path.empty() ? "" : " ") + std::string(sub->name);
      level = &sub->matches;
    }
    return cmdline::print(console, "parsed: " + path + "\n");
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}
