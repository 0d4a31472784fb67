// The engine's parse entry: the line read, else the error for where and why
// the reading stopped, with the tips the repair search checked, or the help
// or version the line asked for.
#include <algorithm>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/error_layout.hpp"
#include "output/errors.hpp"
#include "output/help.hpp"
#include "read/matches_builder.hpp"
#include "read/reader.hpp"
#include "repair/repair.hpp"
#include "text/similarity.hpp"

namespace cmdline {

namespace detail {

using Layout = ErrorLayout;

namespace {

// The command concerned as shown.
std::string shown_path(const CommandRow& root, std::span<const std::string_view> words,
                       const Outcome& stop) {
  std::string path = command_path(root, words, stop.levels, stop.levels.size() - 1);
  if (stop.help_usage) path += " " + std::string(builtin::help_command);
  return path;
}

// The command concerned: `first` (the root's name, or the program's as
// given), then the names that lead to it, and `help` where it is help's.
std::vector<std::string> command_names(std::string_view first, const Outcome& stop) {
  std::vector<std::string> names{std::string(first)};
  for (std::size_t i = 1; i < stop.levels.size(); ++i) {
    names.emplace_back(stop.levels[i].command->name);
  }
  if (stop.help_usage) names.emplace_back(builtin::help_command);
  return names;
}

Error display_of(const CommandRow& root, std::span<const std::string_view> words,
                 const Outcome& stop) {
  if (stop.fault.problem == Problem::VersionRequested) {
    return raw_error(ErrorKind::DisplayVersion, version_text(*stop.levels.back().command));
  }
  std::vector<std::string> help_path = command_names(program_name(words, root), stop);
  const std::vector<std::string_view> path(help_path.begin() + 1, help_path.end());
  std::string text = help_text(Grammar(root), path, help_path.front());
  Error error = raw_error(kind_of(stop.fault.problem), std::move(text));
  Layout::help_path(error) = std::move(help_path);
  // Help in place of a line that lacks what it needs ends as a usage error
  // of that command does.
  if (!error.is_success_display()) error.status = usage_status(*stop.levels.back().command);
  return error;
}

// The word in command position below the last of `levels`: the first data
// word after the options that follow the word naming its command (each
// option read as the reader reads it, its value passed over), or the word
// right after '--' ("ulk -- hook-check" is meant for the hook, though no
// command is read there).
std::optional<std::string_view> command_word(std::span<const std::string_view> words,
                                             std::span<const Level> levels) {
  for (std::size_t at = levels.back().at + 1; at < words.size(); ++at) {
    const Word word = classify(words[at]);
    if (word.kind == WordKind::EndOfOptions) {
      return at + 1 < words.size() ? std::optional(words[at + 1]) : std::nullopt;
    }
    if (word.kind == WordKind::Plain) return words[at];
    at += option_words(levels, words[at]) - 1;
  }
  return std::nullopt;
}

// A subcommand with a status of its own that the line names, exactly or by
// a slip, in command position where the reading stopped: the line was meant
// for it, though it failed before it was reached ("ulk -q hook-check", "ulk
// hook-chekc"). Its runner must get the status it reads rightly. A word
// elsewhere ("ulk send --bogus hook-idle") is data, and says nothing.
const CommandRow* command_with_status_named(std::span<const std::string_view> words,
                                            std::span<const Level> levels) {
  const std::optional<std::string_view> word = command_word(words, levels);
  if (!word) return nullptr;
  for (const CommandRow& sub : levels.back().command->subcommands) {
    if (sub.usage_status != 0 && (sub.answers_to(*word) || is_slip(*word, sub.name))) return &sub;
  }
  return nullptr;
}

// The status the error ends the run with: its command's, or that of a
// command the line was meant for that has a status of its own.
int status_for(std::span<const std::string_view> words, const Outcome& stop) {
  const Level& level = stop.levels.back();
  if (level.command->usage_status == 0) {
    if (const CommandRow* meant = command_with_status_named(words, stop.levels)) {
      return usage_status(*meant);
    }
  }
  return usage_status(*level.command);
}

void add_usage(Error& error, const Outcome& stop) {
  std::vector<const CommandRow*> above;
  for (std::size_t i = 0; i + 1 < stop.levels.size(); ++i) above.push_back(stop.levels[i].command);
  StyledText usage = stop.help_usage
                         ? help_command_usage(error.command)
                         : detail::usage(*stop.levels.back().command, error.command, above);
  Layout::usage(error) = std::move(usage.text);
  Layout::usage_spans(error) = std::move(usage.spans);
}

// The checked correction's tips, the names found near the word, and the
// corrected line where it can be typed as shown.
void add_correction(Error& error, Correction& fix) {
  for (const Tip& tip : fix.tips) {
    error.tips.push_back(tip_of(tip));
    if (error.similar.empty() &&
        (tip.hint == Hint::SimilarSubcommands || tip.hint == Hint::SimilarArgument ||
         tip.hint == Hint::SimilarValue)) {
      error.similar = tip.names;
    }
  }
  // A word shown escaped or cut is never offered back to type: such a
  // correction comes without its line.
  if (!fix.words.empty()) {
    error.repairs = std::move(fix.repairs);
    error.corrected = std::move(fix.words);
  }
}

}  // namespace

Error error_for(const CommandRow& root, std::span<const std::string_view> words,
                const Outcome& stop, const ParseContext* context) {
  if (stop.is_display()) return display_of(root, words, stop);
  Suggestion suggestion = suggest(root, words, stop, context);
  Fault fault = stop.fault;
  // No repair helps a negative number: say so, and what its argument takes.
  if (suggestion.refuses_negative != nullptr) fault.arg = suggestion.refuses_negative;
  std::string command = shown_path(root, words, stop);
  fault.command = command;
  fault.after_double_dash =
      stop.double_dash != no_word && stop.at != no_word && stop.at > stop.double_dash;
  fault.in_help = stop.in_help && stop.levels.back().command->subcommands.empty();
  Error error = error_of(fault);
  error.command = std::move(command);
  error.command_path = command_names(root.name, stop);
  error.status = status_for(words, stop);
  if (Layout::show_usage(error)) add_usage(error, stop);
  if (suggestion.correction) add_correction(error, *suggestion.correction);
  return error;
}

}  // namespace detail

std::expected<Matches, Error> parse(const Grammar& grammar,
                                    std::span<const std::string_view> words) {
  return parse(grammar, words, ParseContext{});
}

std::expected<Matches, Error> parse(const Grammar& grammar, std::span<const std::string_view> words,
                                    const ParseContext& context) {
  const CommandRow& root = grammar.root();
  auto matches = detail::read(root, words, &context);
  if (matches) {
    if (grammar.storage()) detail::MatchesBuilder::keep(*matches, grammar.storage());
    return std::move(*matches);
  }
  return std::unexpected(detail::error_for(root, words, matches.error(), &context));
}

}  // namespace cmdline
