/*
 * Resolves a path of command names to its grammar row and gathers the arguments that command takes
 * by key. shown_command_at goes down one name at a time and is the one place where an unknown name
 * becomes an error. call_keys and global_keys have no error result, so they expect a path that
 * already names a command.
 */
#include "data/shown_path.hpp"

#include "grammar/shown.hpp"
#include "output/errors.hpp"

namespace cmdline::detail {

std::expected<CommandAt, Error> shown_command_at(const CommandRow& root,
                                                 std::span<const std::string_view> path) {
  // An empty path returns the root itself. The result holds a pointer, so the grammar must outlive
  // it.
  CommandAt at{.command = &root, .path = {}};
  for (const std::string_view name : path) {
    const CommandRow* next = shown_subcommand(*at.command, name);
    if (next == nullptr) {
      Error error = error_of(Fault{.problem = Problem::UnrecognizedSubcommand, .word = name});
      error = format_error(std::move(error), Grammar(root), at.path);
      // The tips the command line of these names gets ("a similar
      // subcommand exists"), but not its corrected line, which would run the
      // command rather than ask for its grammar.
      std::vector<std::string_view> words{root.name};
      words.insert(words.end(), at.path.begin(), at.path.end());
      words.push_back(name);
      // The line is parsed only up to the unknown name. Its tips are taken only when it fails with
      // the same kind and word, since otherwise they would concern a different fault.
      if (auto parsed = parse(Grammar(root), words);
          !parsed && parsed.error().kind == error.kind && parsed.error().word == error.word) {
        error.tips = std::move(parsed.error().tips);
      }
      return std::unexpected(std::move(error));
    }
    at.command = next;
    // Keeps the row's own name, so the result does not depend on the caller's strings.
    at.path.push_back(next->name);
  }
  return at;
}

std::vector<const ArgRow*> call_keys(const CommandRow& root, const CommandRow& command,
                                     std::span<const std::string_view> path) {
  const Shown view = shown(command);
  std::vector<const ArgRow*> args(view.positionals.begin(), view.positionals.end());
  for (const ArgRow* option : view.options) {
    if (!option->is_builtin()) args.push_back(option);
  }
  const std::vector<const ArgRow*> globals = global_keys(root, path);
  args.insert(args.end(), globals.begin(), globals.end());
  return args;
}

std::vector<const ArgRow*> global_keys(const CommandRow& root,
                                       std::span<const std::string_view> path) {
  const std::vector<const CommandRow*> along = commands_along(root, path);
  // The last entry is the command itself, whose own options call_keys adds separately. `along`
  // must hold at least one entry, or the subtraction wraps.
  return shown_globals(std::span(along).first(along.size() - 1));
}

}  // namespace cmdline::detail
