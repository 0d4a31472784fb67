// The parse entry and the grammar's public handles.
#include "grammar/grammar.hpp"
#include "real_words.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/program.hpp"

namespace ulk {

namespace {
// Turns command-line words into a Cli record and hands out the grammar as constants built at
// compile time. The parse_cli overloads reduce their input to one span, run the engine on it and
// convert the matches through cli_of. The parse_main overloads fill in missing arguments until one
// of them gives the engine that same conversion as a callback. No state is kept between calls.
constexpr cmdline::Command with_real_words(cmdline::Command root) {
  root.real_words = real_words;
  return root;
}
// Made while the program compiles; each call copies it.
constexpr cmdline::Command ulk_root = with_real_words(grammar::root_command());
// The template argument requires ulk_root to stay a constant expression; the reference names the
// compiled table without copying it.
constexpr const auto& ulk_table = cmdline::compiled<ulk_root>;
}  // namespace

cmdline::Command root_command() { return ulk_root; }
cmdline::Grammar root_grammar() { return ulk_table; }
// Extends the command passed in, not ulk_root, and does not apply with_real_words.
cmdline::Command add_commands(cmdline::Command root) { return grammar::add_commands(root); }
cmdline::Command add_live_subcommands(cmdline::Command live) {
  return grammar::add_live_subcommands(live);
}

namespace {

// The record of a line the engine read; a conversion error is shown as the
// root's, like the engine's own.
std::expected<Cli, ParseError> cli_of(cmdline::Matches& matches, const cmdline::Grammar& root) {
  auto cli = cli_from_matches(matches);
  // The new error is complete before the assignment replaces the old one, so moving out of cli on
  // the right-hand side is sound.
  if (!cli) cli = std::unexpected(cmdline::format_error(std::move(cli.error()), root));
  return cli;  // the one object on either path: the record is not moved
}

}  // namespace

std::expected<Cli, ParseError> parse_cli(std::span<const std::string_view> args) {
  const cmdline::Grammar root = root_grammar();
  auto matches = cmdline::parse(root, args);
  // The engine's error is passed on as it is; only conversion errors go through format_error, in
  // cli_of.
  if (!matches) return std::unexpected(std::move(matches.error()));
  return cli_of(*matches, root);
}

// Does not catch std::bad_alloc itself: program_main and the overload below each call it inside
// their own try block.
std::expected<Cli, int> parse_main(const cmdline::Console& console,
                                   const cmdline::Requests& requests, int argc,
                                   const char* const* argv,
                                   std::span<const cmdline::NamedCompleter> completers,
                                   const cmdline::Prebuilt& prebuilt) {
  const cmdline::Grammar root = root_grammar();
  // The callback borrows root, a local, so it must not be kept beyond this call.
  return cmdline::parse_main(console, root, requests, argc, argv,
                             [&root](cmdline::Matches& matches) { return cli_of(matches, root); },
                             {.completers = completers, .prebuilt = prebuilt});
}

std::expected<Cli, int> parse_main(const cmdline::Console& console, int argc,
                                   const char* const* argv,
                                   std::span<const cmdline::NamedCompleter> completers,
                                   const cmdline::Prebuilt& prebuilt) {
  try {
    // Reading the requests inside the try lets running out of memory there end in a status too.
    return parse_main(console, cmdline::read_requests(console, root_grammar()), argc, argv,
                      completers, prebuilt);
  } catch (const std::bad_alloc&) {
    return std::unexpected(cmdline::out_of_memory(console));
  }
}

std::expected<Cli, int> parse_main(const cmdline::Console& console, int argc,
                                   const char* const* argv,
                                   std::span<const cmdline::NamedCompleter> completers) {
  return parse_main(console, argc, argv, completers, {});
}

std::expected<Cli, ParseError> parse_cli(std::initializer_list<std::string_view> args) {
  // The span is built explicitly: passing args on unchanged would pick this same overload and
  // recurse without end.
  return parse_cli(std::span<const std::string_view>(args.begin(), args.size()));
}

std::expected<Cli, ParseError> parse_cli(const std::vector<std::string>& args) {
  // The views borrow the caller's strings, which outlast the call; only the array of views is
  // allocated.
  const std::vector<std::string_view> words(args.begin(), args.end());
  return parse_cli(std::span<const std::string_view>(words));
}

}  // namespace ulk
