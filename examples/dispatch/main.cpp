// How a program built on the front end runs its commands: parse, then visit
// the record with one handler per command family. A command added to a
// family reaches that family's handler without another line here, and a
// record that no handler takes does not compile.
#include <concepts>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

namespace {

namespace commands = ulk::commands;

template <class T, class... Family>
concept one_of = (std::same_as<T, Family> || ...);

template <class T>
concept Inbox = one_of<T, commands::Setup, commands::Poll>;
template <class T>
concept Messaging = one_of<T, commands::Send, commands::Ring, commands::Reply>;
template <class T>
concept Registry = one_of<T, commands::List, commands::Whoami, commands::Stop,
                          commands::ListWorking, commands::Doctor>;
template <class T>
concept Session = one_of<T, commands::CleanupSession, commands::GsdSetup, commands::Reboot,
                         commands::Signoff, commands::Stash, commands::SessionResume,
                         commands::PluginSessionStart, commands::NewAlarm, commands::VersionRemind>;
template <class T>
concept Hook =
    one_of<T, commands::HookSubagentStart, commands::HookSubagentStop, commands::PsycheWrapper,
           commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck, commands::HookIdle,
           commands::HookPrompt, commands::EchoCommune>;

template <class... Handlers>
struct overloaded : Handlers... {
  using Handlers::operator()...;
};

// Each handler would do the real work; here it says which family ran what.
int run(const cmdline::Console& console, const commands::Live& live) {
  return cmdline::print(console, "live agents: " + ulk::render(live.command) + "\n");
}

int run(const cmdline::Console& console, const ulk::Commands& command) {
  const std::string shown = ulk::render(command) + "\n";
  return std::visit(
      overloaded{
          [&](const Inbox auto&) { return cmdline::print(console, "inbox: " + shown); },
          [&](const Messaging auto&) { return cmdline::print(console, "messaging: " + shown); },
          [&](const Registry auto&) { return cmdline::print(console, "registry: " + shown); },
          [&](const Session auto&) { return cmdline::print(console, "session: " + shown); },
          [&](const Hook auto&) { return cmdline::print(console, "hook: " + shown); },
          [&](const commands::Live& live) { return run(console, live); },
      },
      command);
}

// The perches this program knows, offered at a Tab wherever the grammar
// asks for one (`send <TAB>`, `--reply-to <TAB>`). A real program would
// read its registry here.
std::vector<cmdline::Suggested> known_perches(std::string_view prefix) {
  std::vector<cmdline::Suggested> ids;
  for (const char* id : {"alice", "bob", "carol"}) {
    if (std::string_view(id).starts_with(prefix)) ids.push_back({id, "a known perch"});
  }
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  const cmdline::Console console = cmdline::system_console();
  const cmdline::NamedCompleter completers[] = {{ulk::perch_ids_completer, known_perches}};
  try {
    const auto cli = ulk::parse_main(console, argc, argv, completers);
    if (!cli) return cli.error();
    if (!cli->command) return cmdline::status_ok;
    return run(console, *cli->command);
  } catch (const std::bad_alloc&) {
    return cmdline::out_of_memory(console);
  }
}
