// How a program built on the front end runs its commands: parse, then visit
// the record with one handler per command family. A command added to a
// family reaches that family's handler without another line here, and a
// record that no handler takes does not compile.
#include <concepts>
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ulk/cli.hpp"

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
int run(const commands::Live& live) {
  std::printf("live agents: %s\n", ulk::render(live.command).c_str());
  return 0;
}

int run(const ulk::Commands& command) {
  const std::string shown = ulk::render(command);
  return std::visit(
      overloaded{
          [&](const Inbox auto&) { return std::printf("inbox: %s\n", shown.c_str()), 0; },
          [&](const Messaging auto&) { return std::printf("messaging: %s\n", shown.c_str()), 0; },
          [&](const Registry auto&) { return std::printf("registry: %s\n", shown.c_str()), 0; },
          [&](const Session auto&) { return std::printf("session: %s\n", shown.c_str()), 0; },
          [&](const Hook auto&) { return std::printf("hook: %s\n", shown.c_str()), 0; },
          [](const commands::Live& live) { return run(live); },
      },
      command);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  args.front() = "ulk";
  const auto cli = ulk::parse_cli(args);
  if (!cli) {
    const ulk::ParseError& error = cli.error();
    const bool answered = error.is_success_display();
    const std::string text = cmdline::display_text(ulk::root_command(), error, {});
    std::fputs(text.c_str(), answered ? stdout : stderr);
    return answered ? 0 : 2;
  }
  if (!cli->command) return 0;
  return run(*cli->command);
}
