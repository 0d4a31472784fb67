// The front of a program's main: the terminal behaviour users expect, in
// one call. Help and version on stdout with status 0; a usage error on
// stderr with status 2 (or the status its command's grammar gives); 1 when
// output cannot be written; 3 when memory runs out; colour and width as the
// terminal and the environment ask; a completion request
// (NAME_COMPLETE=bash|zsh|fish) and a grammar request
// (NAME_GRAMMAR=json|schema|tools|man|markdown|pages) answered before any
// parsing (and the MCP server, mcp.hpp's answer_mcp, in one line more); and errors
// and notices as JSON objects when NAME_OUTPUT=json. Nothing here exits: the
// status is handed back to `main`.
#pragma once

#include <expected>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/generate.hpp"
#include "ulk/cmdline/standard.hpp"

namespace cmdline {

// What a program knows of where it runs: its environment and its two
// output streams. `system_console()` reads the real ones (the one place
// that calls getenv, isatty, ioctl and write); a test builds its own. It
// also ignores SIGPIPE for the process, so that a reader that went away
// makes a write fail (status 1) rather than kill the program.
struct Console {
  struct Stream {
    bool terminal = false;
    std::size_t columns = 0;                      // the terminal's width; 0: unknown
    std::function<bool(std::string_view)> write;  // all of the text, or false
  };
  std::function<std::optional<std::string>(std::string_view name)> environment{};
  Stream out{};
  Stream err{};
  // How the program can be started again, for the completion shims it
  // prints; asked only then.
  std::function<std::string()> program_path{};
  // The variables whose names begin with `prefix`, found in one pass over
  // the environment; where not given, each is asked of `environment`.
  std::function<std::vector<std::pair<std::string, std::string>>(std::string_view prefix)>
      variables_with_prefix{};
};

[[nodiscard]] Console system_console();

// What the environment asks of the program by its own variables, read once
// at the start of a run and handed to each step that answers one: a shell
// to complete for (NAME_COMPLETE), a document (NAME_GRAMMAR), a transport
// to serve MCP on (NAME_MCP), data rather than prose (NAME_OUTPUT=json).
// Set but empty is no request.
struct Requests {
  std::string complete;
  std::string grammar;
  std::string mcp;
  std::string output;
};
[[nodiscard]] Requests read_requests(const Console& console, const Grammar& grammar);

// How `stream` shows texts: colour only for a terminal that wants it
// (NO_COLOR turns it off above all; CLICOLOR_FORCE other than 0 turns it on
// even for a pipe; CLICOLOR=0, TERM unset or dumb keep it off); the
// terminal's width, else COLUMNS, else 100.
[[nodiscard]] Format format_for(const Console& console, const Console::Stream& stream);

// Writes `text` to stdout: status 0, or 1 (said on stderr) when it cannot.
[[nodiscard]] int print(const Console& console, std::string_view text);

// Whether the caller asked for data rather than prose (NAME_OUTPUT=json):
// errors and notices are then one JSON object a line on stderr, and a
// program prints its own result as JSON.
[[nodiscard]] std::string output_variable(const Grammar& grammar);  // "ULK_OUTPUT"
[[nodiscard]] bool wants_json(const Requests& requests);

// Shows a parse that did not give matches: help or version on stdout
// (status 0), anything else on stderr (the error's status); 1 when stdout
// fails.
[[nodiscard]] int show(const Console& console, const Grammar& grammar, const Requests& requests,
                       const Error& error);

// Says that memory ran out, allocating nothing; status 3.
[[nodiscard]] int out_of_memory(const Console& console);

// A completion request, if the environment makes one: the shim for a shell
// when no words follow, else the candidates for the words after "--".
// Returns the status once answered; nothing when no request was made.
[[nodiscard]] std::optional<int> answer_completion(const Console& console, const Grammar& grammar,
                                                   const Requests& requests,
                                                   std::span<const std::string_view> words,
                                                   std::span<const NamedCompleter> completers);

// Documents the build already wrote from the grammar (grammar_json of the
// whole grammar, tool_list), printed as they stand in place of writing them
// again on each run; none where empty. A program's build makes them with
// the same calls, so they are byte for byte what those calls return.
struct Prebuilt {
  std::string_view grammar;
  std::string_view tools;
  // What the program's manual pages say beyond the grammar; where empty,
  // standard_sections. Dated by SOURCE_DATE_EPOCH unless dated here.
  ManSections man{};
};

// A grammar request, if the environment makes one (NAME_GRAMMAR): `json`,
// the grammar document of the program or of the command the words name;
// `schema`, the JSON Schema of a call of that command; `tools`, the MCP
// tool list; `man`, the manual page of the program or of the command the
// words name (with standard_sections, dated by SOURCE_DATE_EPOCH);
// `markdown`, the reference of every command; `pages`, a line a manual
// page: its file name, then the words that name its command ("notes-list.1
// list"), for a build that installs them (ulk_add_manual, cmake/ulkManual.cmake). Returns
// the status once answered; nothing when none was made.
[[nodiscard]] std::string grammar_variable(const Grammar& grammar);  // "ULK_GRAMMAR"
[[nodiscard]] std::optional<int> answer_grammar(const Console& console, const Grammar& grammar,
                                                const Requests& requests,
                                                std::span<const std::string_view> words,
                                                const Prebuilt& prebuilt = {});

// The notices of a line (notices()), on stderr, as prose or JSON, the
// line read again with `context` as the parse read it.
void show_notices(const Console& console, const Grammar& grammar, const Requests& requests,
                  std::span<const std::string_view> words, const ParseContext& context = {});

// What a program's main hands parse_main beyond the words: the completers
// of its values, its own checks of values (the engine's read takes them
// with the console's variables: the whole ParseContext, for the parse,
// its tips and its notices alike), and the documents its build wrote.
struct MainSettings {
  std::span<const NamedCompleter> completers{};
  std::span<const NamedCheck> checks{};
  Prebuilt prebuilt{};
};

namespace detail {
// What a front's `parse` gives back: from the matches of the engine's read,
// or from the words.
template <class Parse>
struct parsed_value {
  using type = typename std::invoke_result_t<Parse&, std::span<const std::string_view>>::value_type;
};
template <class Parse>
requires std::is_invocable_v<Parse&, Matches&>
struct parsed_value<Parse> {
  using type = typename std::invoke_result_t<Parse&, Matches&>::value_type;
};
}  // namespace detail

// The whole front of a main: completion, parse, and what to show. `parse`
// either turns the matches of the engine's read into the program's own
// value (`Matches&` in), or reads the words itself (the words in); either
// gives the value or an Error (help is laid out again for the stream it
// goes to). The value comes back, or the status to return from main.
// The engine's read takes the values of the variables the grammar names
// from `console`'s environment.
// Notices are looked for only where the read saw a word with another
// reading; a `parse` of the words that gives no Matches has each line
// looked at again for them.
// With `requests`, the environment as the program read it already.
template <class Parse>
[[nodiscard]] auto parse_main(const Console& console, const Grammar& grammar,
                              const Requests& requests, int argc, const char* const* argv,
                              Parse&& parse, const MainSettings& settings = {})
    -> std::expected<typename detail::parsed_value<Parse>::type, int> {
  try {
    const std::vector<std::string_view> words(argv, argv + argc);
    if (auto answered = answer_completion(console, grammar, requests, words, settings.completers)) {
      return std::unexpected(*answered);
    }
    if (auto answered = answer_grammar(console, grammar, requests, words, settings.prebuilt)) {
      return std::unexpected(*answered);
    }
    const ParseContext context{.environment = console.environment, .checks = settings.checks};
    const auto failed = [&](const Error& error) {
      // Help asked for stays help; words after its flag that were not read
      // are said.
      if (error.is_success_display()) show_notices(console, grammar, requests, words, context);
      return std::unexpected(show(console, grammar, requests, error));
    };
    if constexpr (std::is_invocable_v<Parse&, Matches&>) {
      auto matches = cmdline::parse(grammar, words, context);
      if (!matches) return failed(matches.error());
      // What was probably misread is said, and the parse stands.
      if (matches->maybe_misread()) show_notices(console, grammar, requests, words, context);
      auto value = parse(*matches);
      if (!value) return failed(value.error());
      return std::move(*value);
    } else {
      auto parsed = parse(std::span<const std::string_view>(words));
      if (!parsed) return failed(parsed.error());
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*parsed)>, Matches>) {
        if (parsed->maybe_misread()) show_notices(console, grammar, requests, words, context);
      } else {
        show_notices(console, grammar, requests, words, context);
      }
      return std::move(*parsed);
    }
  } catch (const std::bad_alloc&) {
    return std::unexpected(out_of_memory(console));
  }
}

template <class Parse>
[[nodiscard]] auto parse_main(const Console& console, const Grammar& grammar, int argc,
                              const char* const* argv, Parse&& parse,
                              const MainSettings& settings = {})
    -> std::expected<typename detail::parsed_value<Parse>::type, int> {
  try {
    return parse_main(console, grammar, read_requests(console, grammar), argc, argv,
                      std::forward<Parse>(parse), settings);
  } catch (const std::bad_alloc&) {
    return std::unexpected(out_of_memory(console));
  }
}

}  // namespace cmdline
