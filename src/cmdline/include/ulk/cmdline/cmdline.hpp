// cmdline: a small argument-parsing engine for subcommand programs.
//
// A grammar is plain constant data: a `Command` names its arguments and its
// subcommands through spans, so a whole command tree can be a `constexpr`
// value that costs nothing to "build" on every parse. `parse` turns words into
// `Matches` or an `Error`; nothing here prints, exits or keeps state. Parse
// failures are values, never exceptions; the one exception that can leave
// these functions is std::bad_alloc, when memory runs out, as from the
// standard containers they return.
#pragma once

#include <cassert>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ulk/cmdline/standard.hpp"

namespace cmdline {

// ---------------------------------------------------------------- grammar --

// I64: a whole number with its sign; F64: a decimal number ("0.5", "-2",
// "1e3"), read as a double.
enum class ValueKind : std::uint8_t { Text, Flag, U64, U32, Path, I64, F64 };

enum class Action : std::uint8_t {
  Store,    // the word becomes the value
  Append,   // every word is kept, in command-line order
  SetTrue,  // takes no word; true when given, false otherwise
  Count,    // takes no word; how many times it was given ("-vvv": 3), 0 when never,
            // up to most_counted; its kind is u64 or u32
  Help,     // built in: asks for the command's help
  Version,  // built in: asks for the program's version
};

// The numbers a number argument takes, both ends included, where that is
// narrower than its kind ("1..=100": {.min = 1, .max = 100}); the kind's
// own bound holds where it is the narrower.
struct Range {
  std::uint64_t min = 0;
  std::uint64_t max = UINT64_MAX;

  // Whether it says more than "any number".
  [[nodiscard]] constexpr bool narrows() const { return min != 0 || max != UINT64_MAX; }
};

// The same for a signed number (I64) and a decimal one (F64).
struct SignedRange {
  std::int64_t min = INT64_MIN;
  std::int64_t max = INT64_MAX;
  [[nodiscard]] constexpr bool narrows() const { return min != INT64_MIN || max != INT64_MAX; }
};
struct DecimalRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  [[nodiscard]] constexpr bool narrows() const {
    return min != -std::numeric_limits<double>::infinity() ||
           max != std::numeric_limits<double>::infinity();
  }
};

// How many values an argument takes (clap's num_args), both ends included;
// `any` for no upper bound.
struct ValueCount {
  std::uint32_t min = 1;
  std::uint32_t max = 1;
  static constexpr std::uint32_t any = UINT32_MAX;
  constexpr bool operator==(const ValueCount&) const = default;
};

// A default that holds only while another argument of the same command is
// given, on the line or by its variable (clap's default_value_if): `when`
// names it; `equals`, where set, is the value it must have; `value` is the
// default then, in the place of the argument's own.
struct DefaultIf {
  std::string_view when;
  std::optional<std::string_view> equals{};
  std::string_view value;
};

struct Arg {
  std::string_view id;
  std::string_view value_name{};  // empty: the id in upper case
  bool required = false;
  ValueKind kind = ValueKind::Text;
  Action action = Action::Store;
  std::string_view help{};
  std::string_view long_name{};  // neither long nor short: positional
  char short_name = '\0';
  std::optional<std::string_view> default_value{};
  std::string_view conflicts_with{};  // an id of the same command; binds both ways
  // More ids it cannot be given with, each binding both ways as
  // conflicts_with does.
  std::span<const std::string_view> conflicts_with_all{};
  bool trailing = false;  // from its first word on, every word is its value
  bool hidden = false;
  // A flag that "--no-NAME" turns off again: the last of the two given wins.
  bool negatable = false;
  // A long name it was once given, still accepted, with a warning that
  // names long_name in its place; never shown, never offered.
  std::string_view deprecated_name{};
  // An option of this command that every command below it accepts too,
  // before or after their own words; its value is this command's
  // (Matches of the command that declares it), wherever it was given.
  bool global = false;
  // A variable whose value stands for the option's when the line gives
  // none: the line beats it, it beats the default, and it is judged as a
  // typed word would be.
  std::string_view env{};
  // An id of the same command that must be given too when this one is.
  std::string_view needs{};
  // The heading help, the manual and the reference list the option under;
  // empty: "Options".
  std::string_view heading{};
  // The name of a value completer that the program registers (see
  // complete.hpp): it offers this argument's values at a Tab. Paths
  // complete as files without one.
  std::string_view completer{};
  // A number's range; by default all its kind holds. An I64 reads
  // signed_range, an F64 decimal_range.
  Range range{};
  SignedRange signed_range{};
  DecimalRange decimal_range{};
  // The name of the program's own check of a value (NamedCheck, given to
  // parse in a ParseContext): run on each word the kind accepts, its reason
  // refuses the word as the engine's own checks do.
  std::string_view check{};
  // A text's only values, in the order help lists them; none: any text.
  // Tab offers them, and a slip of one is repaired to it.
  std::span<const std::string_view> choices{};
  // Each word of a list splits at this character into values (clap's
  // value_delimiter): "--tag a,b" gives "a" and "b", and a variable and the
  // default split alike. '\0': none.
  char value_delimiter = '\0';
  // A choice matches whatever the case of its letters (clap's
  // ignore_case): "--level INFO" is the choice "info", kept as the grammar
  // writes it.
  bool ignore_case = false;
  // The word after the option is its value even where it begins with a
  // dash (clap's allow_hyphen_values): "-m '- fixed the bug'". For a
  // positional: a dash word that names no option here is its value.
  bool allow_hyphen_values = false;
  // A number below zero ("-5", "-2.5") is a value of this argument, not a
  // group of letters (clap's allow_negative_numbers); the signed and the
  // decimal kinds take them without it.
  bool allow_negative_numbers = false;
  // What an option given without a value takes (clap's
  // default_missing_value): "--color" alone reads as "--color=always".
  std::optional<std::string_view> default_missing_value{};
  // The value is given only joined by '=' ("--color=never", "-c=never"),
  // never as the next word (clap's require_equals).
  bool require_equals = false;
  // A positional that only words after "--" reach (clap's last): the
  // paths of "log [REVISION] [-- PATH...]".
  bool last = false;
  // An id of the same command (or this one's own) whose value a later
  // occurrence of this argument replaces (clap's overrides_with): the last
  // given of the two stands, and neither is refused as given twice.
  std::string_view overrides_with{};
  // How many words it takes: an option, each time it is given
  // ("--point 1 2" with {2, 2}: the words that follow, up to the most, the
  // fewest required); a positional list, in all ("<COMMAND> <ARG>..." with
  // {2, any}). None: an option one word a time, a list any number.
  std::optional<ValueCount> num_args{};
  // The word that ends an option's words (clap's value_terminator):
  // "-exec rm {} ;" with ";". The word itself is no value.
  std::string_view value_terminator{};
  // Given, it is given alone (clap's exclusive): it conflicts with every
  // other argument of its command.
  bool exclusive = false;
  // Required unless another argument of the command is given (clap's
  // required_unless_present), any of these (`_any`), or all of these
  // (`_all`); given on the line or by its variable.
  std::string_view required_unless_present{};
  std::span<const std::string_view> required_unless_present_any{};
  std::span<const std::string_view> required_unless_present_all{};
  // Defaults that hold while other arguments are given, the first that
  // holds winning over `default_value` (clap's default_value_ifs).
  std::span<const DefaultIf> default_value_ifs{};

  [[nodiscard]] constexpr bool is_positional() const {
    return long_name.empty() && short_name == '\0';
  }
  [[nodiscard]] constexpr bool takes_value() const {
    return action == Action::Store || action == Action::Append;
  }
  // Help or the version: asked for, never a value of the command's own.
  [[nodiscard]] constexpr bool is_builtin() const {
    return action == Action::Help || action == Action::Version;
  }
};

struct ArgGroup {
  std::string_view id;
  // false: at most one member may be given; two are an argument conflict.
  bool multiple = true;
  // true: at least one member must be given.
  bool required = false;
  // true: a member given needs every other member too.
  bool together = false;
  std::span<const std::string_view> members{};
};

struct Command {
  std::string_view name;
  std::string_view about{};
  std::string_view version{};       // root only: enables -V/--version
  std::string_view hidden_alias{};  // accepted as the name, never shown
  std::string_view alias{};         // accepted as the name, and shown beside it
  bool hidden = false;
  bool subcommand_required = false;
  bool help_when_empty = false;
  // The status a program exits with after a usage error in this command;
  // 0: the usual status_usage (2). A command run by another program's hook,
  // where 2 means something else, says 1.
  std::uint8_t usage_status = 0;
  std::optional<ArgGroup> group{};
  std::span<const Arg> args{};
  std::span<const Command> subcommands{};
  // Root only: the words in their own right (English words, common
  // commands of other tools) that lie within a slip of the grammar's names,
  // sorted, each followed by a newline, as one text (a pointer apiece would
  // be relocated at every start of the program); made at build time by
  // near_words (generate.hpp). A typed word among them was meant, not
  // mistyped: its tip names the near name but offers no line to run.
  std::string_view real_words{};
  // Text shown before the help (clap's before_help), and after it (clap's
  // after_help), each as written, its lines its own: "Examples:" and the
  // lines to type. The manual puts what comes after under EXAMPLES (a first
  // line that is a heading, such as "Examples:", left to that section's).
  std::string_view before_help{};
  std::string_view after_help{};
  // Whether options may stand among its positionals and after them (as
  // pflag's SetInterspersed). False: its options end at its first operand,
  // and every later word is data, as after "--": "run [OPTIONS] <IMAGE>
  // [COMMAND]..." reads "run --rm ubuntu ls -la" as IMAGE "ubuntu" and the
  // command "ls -la", never as "-l" given to run.
  bool interspersed = true;
  // A subcommand given lifts this command's own requirements (clap's
  // subcommand_negates_reqs): "stash [<MESSAGE>]" and "stash list".
  bool subcommand_negates_reqs = false;

  [[nodiscard]] constexpr bool answers_to(std::string_view word) const {
    // The length first: a lookup among many names compares few of them.
    return (word.size() == name.size() && word == name) ||
           (!hidden_alias.empty() && word.size() == hidden_alias.size() && word == hidden_alias) ||
           (!alias.empty() && word.size() == alias.size() && word == alias);
  }
};

// A fault in a grammar that would make some command line ambiguous or some
// argument unreachable. `where` names the command, `what` the fault.
struct GrammarFault {
  std::string_view where;
  std::string_view what;
  std::string_view detail;
};

// Checks a whole command tree; constexpr so that a program can refuse to
// build with a broken grammar.
[[nodiscard]] constexpr std::optional<GrammarFault> first_grammar_fault(const Command& command);

}  // namespace cmdline

#include "ulk/cmdline/grammar_table.hpp"

namespace cmdline {

// ----------------------------------------------------------------- errors --

// Exit statuses (a program's main returns them; see program.hpp).
inline constexpr int status_ok = 0;
inline constexpr int status_write_failed = 1;
inline constexpr int status_usage = 2;
inline constexpr int status_out_of_memory = 3;

enum class ErrorKind : std::uint8_t {
  MissingRequiredArgument,
  InvalidSubcommand,
  MissingSubcommand,
  UnknownArgument,
  ValueValidation,
  InvalidValue,
  ArgumentConflict,
  TooManyValues,
  InvalidUtf8,
  DisplayHelp,
  DisplayHelpOnMissingArgumentOrSubcommand,
  DisplayVersion,
};

[[nodiscard]] std::string_view kind_name(ErrorKind kind);

// Whether an outcome of this kind is a display (help or the version, asked
// for or shown in place of an error) rather than a failure.
[[nodiscard]] constexpr bool is_display_kind(ErrorKind kind) {
  return kind == ErrorKind::DisplayHelp || kind == ErrorKind::DisplayVersion ||
         kind == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
}

// Which words of a message to set apart when it is shown in colour.
enum class Emphasis : std::uint8_t {
  Invalid,      // the offending word
  Valid,        // a suggestion
  Literal,      // a name from the grammar
  Placeholder,  // a value name in a usage line: <ID>, [OPTIONS]
};

struct Span {
  std::size_t begin;
  std::size_t end;
  Emphasis emphasis;
};

struct StyledText {
  std::string text;
  std::vector<Span> spans;
};

// One edit of the command line that a tip proposes.
enum class RepairKind : std::uint8_t {
  ReplaceWord,       // a name for the word typed (a typo, a letter case, a misplaced dash)
  MoveWord,          // an option to the command that has it
  JoinValue,         // an option and the word meant as its value, joined with '='
  InsertDoubleDash,  // '--' before a word meant as a positional value
  RemoveWord,        // a '--' or a command name that stands in the way
  InsertPath,        // the command names that lead to the word's command
  ReplaceLine,       // a line of its own: the help or the version the word asks for
};

struct Repair {
  RepairKind kind;
  std::size_t at;  // the index of the word edited, in the line before this edit
};
// "ReplaceWord": a repair's kind as data names it.
[[nodiscard]] std::string_view repair_kind_identifier(RepairKind kind);

// A parse failure as a value. For the display kinds `message` is the complete
// help or version text; for every other kind it is one sentence (the missing
// required error lists the missing arguments on the lines below it).
namespace detail {
struct ErrorLayout;
// Which requirement an error of a missing argument says was not met:
// required ones, one that another needs, one of a group.
enum class Requirement : std::uint8_t { Required, Needed, OneOf };
}  // namespace detail

struct Error {
  ErrorKind kind{};
  std::string message;
  std::vector<StyledText> tips;
  // The facts, for a program that reads them rather than the text. `word` is
  // the user's word at fault as typed (untrusted; empty when none), and
  // `argument` the argument concerned as messages name it. `command` is the
  // command concerned as shown ("ulk live start"), whose help the error
  // points to.
  std::string word;
  std::string argument;
  std::string command;
  // The same command by the grammar's names, the root's first ("ulk",
  // "live", "start"), whatever the program was started as.
  std::vector<std::string> command_path;
  // Every argument concerned, as messages name them (the missing ones, both
  // of a conflict); `argument` is the first. And the names a tip found near
  // the word, whether or not a line was offered ("setup", "stop" for "stup").
  std::vector<std::string> arguments;
  // The same arguments by their ids in the grammar, for a caller that
  // maps them back (a structured call names them by id).
  std::vector<std::string> argument_ids;
  // The variable the value at fault came from, where it did not come from
  // the line (Arg::env); empty otherwise.
  std::string variable;
  std::vector<std::string> similar;
  // A tip's checked correction: the edits, and the whole corrected line,
  // program name first, which parses with the same grammar. Empty: none.
  std::vector<Repair> repairs;
  std::vector<std::string> corrected;
  // The status a program exits with once it has shown the error: 0 for help
  // and version, else the usage status of the command concerned (2 unless
  // its grammar says otherwise).
  int status = status_usage;

  [[nodiscard]] bool is_display() const { return is_display_kind(kind); }
  // Help and version requests are answered on stdout; everything else is a
  // failure of the command line.
  [[nodiscard]] bool is_success_display() const {
    return kind == ErrorKind::DisplayHelp || kind == ErrorKind::DisplayVersion;
  }

 private:
  // How the error is shown, the engine's own business (error_layout.hpp):
  // which words of the message are set apart, the usage of the command
  // concerned and whether it is shown (value errors say everything in their
  // first line), and for a help outcome the program name and the words that
  // name the command, so that it can be laid out again at another width.
  friend struct detail::ErrorLayout;
  std::vector<Span> message_spans_;
  std::string usage_;
  std::vector<Span> usage_spans_;
  bool show_usage_ = true;
  std::vector<std::string> help_path_;
  detail::Requirement requirement_ = detail::Requirement::Required;
  // The reason a program's own check gave, which a call says as it stands.
  std::string own_reason_;
};

[[nodiscard]] Error raw_error(ErrorKind kind, std::string message);

// Prepares an error for display against `command` (its usage line).
[[nodiscard]] Error format_error(Error error, const Grammar& command);
// The same against the subcommand `path` names below `root` ("add" for
// "notes add"), whose full name its usage and help pointer then show.
[[nodiscard]] Error format_error(Error error, const Grammar& grammar,
                                 std::span<const std::string_view> path);

// How texts are shown: ANSI colour or plain, and the width help wraps to.
struct Format {
  bool color = false;
  std::size_t width = 100;
};

// The complete text to show for an error, ending in a newline. Help outcomes
// come back as they were made (plain, 100 columns).
[[nodiscard]] std::string error_text(const Error& error, Format format = {});

// Like error_text, but a help outcome is laid out again for `format` (unless
// it is the format it was made in).
[[nodiscard]] std::string display_text(const Grammar& grammar, const Error& error, Format format);

// ----------------------------------------------------------------- notices --

// A line that parsed, but probably not as it was meant: a word read as an
// option's letter with a value ("-message"), an option's name taken as data
// ("all", "timeout=5"), an option swallowed by a list. The record stays as
// parsed; the notice says so, with the other reading's whole line when that
// line parses (empty otherwise). A word after '--' never gets one.
// What a notice says was probably misread.
enum class NoticeKind : std::uint8_t {
  TakenAsData,      // a word read as data where an option of that name exists
  OptionInList,     // an option's name swallowed by a list
  UnreadAfterHelp,  // words after a help flag
  Deprecated,       // an option by a name it no longer goes by
  ValueApart,       // a word after an option that takes its value only after '='
};
// The kind as data names it: "TakenAsData".
[[nodiscard]] std::string_view notice_kind_identifier(NoticeKind kind);

struct Notice {
  std::string message;  // one line, the user's words escaped and bounded
  std::vector<Span> spans;
  std::vector<std::string> corrected{};
  // The facts, as an error has them: what was probably misread, the word as
  // typed, the argument the other reading gives it to (as messages name it,
  // and by its id), and the command concerned as shown.
  NoticeKind kind = NoticeKind::TakenAsData;
  std::string word{};
  std::string argument{};
  std::string argument_id{};
  std::string command{};
  std::vector<std::string> command_path{};  // as Error::command_path
};

// The notices of a line that parses, or that asks for help with words after
// its flag that were not read (none for one that fails). With a context,
// the line and each other reading are read with it, as the parse read it.
[[nodiscard]] std::vector<Notice> notices(const Grammar& grammar,
                                          std::span<const std::string_view> words);
struct ParseContext;
[[nodiscard]] std::vector<Notice> notices(const Grammar& grammar,
                                          std::span<const std::string_view> words,
                                          const ParseContext& context);

// "warning: ..." and, where there is one, the "try:" line.
[[nodiscard]] std::string notice_text(const Notice& notice, Format format = {});

// ---------------------------------------------------------- untrusted words --

// Appends `bytes` so that nothing in them can act on a terminal or a log:
// controls as \n, \t, \r, \0 or \u{1b}, other invisible characters and
// lone combining marks as \u{...}, bytes that are not UTF-8 as \xFF, and a
// backslash as \\. `quote`, when given, is escaped as well. Every message
// the engine writes shows command-line words this way.
void append_escaped(std::string& out, std::string_view bytes, char quote = '\0');

// ---------------------------------------------------------------- matches --

using Value = std::variant<std::string, bool, std::uint64_t, std::uint32_t, std::filesystem::path,
                           std::int64_t, double>;

// The values an argument was given, in order. Most arguments hold one, and
// that one is held in place: a line's values cost no allocation each, only
// a list's second value moves them all to the heap.
class Values {
 public:
  [[nodiscard]] std::size_t size() const { return many_.empty() ? (one_ ? 1 : 0) : many_.size(); }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] const Value* begin() const { return many_.empty() && one_ ? &*one_ : many_.data(); }
  [[nodiscard]] const Value* end() const { return begin() + size(); }
  [[nodiscard]] Value* begin() { return many_.empty() && one_ ? &*one_ : many_.data(); }
  [[nodiscard]] Value* end() { return begin() + size(); }
  [[nodiscard]] const Value& operator[](std::size_t i) const { return begin()[i]; }
  [[nodiscard]] const Value& front() const { return *begin(); }
  [[nodiscard]] Value& front() { return *begin(); }
  [[nodiscard]] const Value& at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("cmdline::Values::at");
    return begin()[i];
  }
  void push_back(Value&& value) {
    if (many_.empty() && !one_) {
      one_.emplace(std::move(value));
      return;
    }
    if (many_.empty()) {
      many_.reserve(2);
      many_.push_back(std::move(*one_));
      one_.reset();
    }
    many_.push_back(std::move(value));
  }
  // Room for `count` values in all, for a list whose size is known.
  void reserve(std::size_t count) {
    if (count < 2) return;
    if (many_.empty() && one_) {
      many_.reserve(count);
      many_.push_back(std::move(*one_));
      one_.reset();
      return;
    }
    many_.reserve(count);
  }

 private:
  std::optional<Value> one_;  // while no second value came
  std::vector<Value> many_;   // every value, once a second came
};

namespace detail {
struct MatchesBuilder;

// The place of `T` among Value's alternatives; a type Value cannot hold
// does not compile.
template <class T, class... Types>
consteval std::size_t alternative_in(const std::variant<Types...>* /*tag*/) {
  static_assert((std::is_same_v<T, Types> || ...),
                "matches hold std::string, bool, std::uint64_t, std::uint32_t, "
                "std::filesystem::path, std::int64_t or double");
  std::size_t index = 0;
  (void)((std::is_same_v<T, Types> ? false : (++index, true)) && ...);
  return index;
}
template <class T>
inline constexpr std::size_t alternative_of = alternative_in<T>(static_cast<const Value*>(nullptr));
}  // namespace detail

// Where a value came from (clap's value_source): the grammar's default, a
// variable the argument names, or the command line. Every rule that looks
// at what was given (conflicts, needs, together, groups, required
// arguments) reads a value from a variable as one from the line; a default
// is nothing given.
enum class ValueSource : std::uint8_t { Default, Environment, CommandLine };

class Matches {
 public:
  struct Entry {
    std::string id;
    Values values;
    std::size_t position = 0;  // index of the word that gave it; 0 when not from the line
    // The index of the word that gave each value after the first, for a
    // list (empty for one value, which `position` says).
    std::vector<std::size_t> later_positions{};
    ValueSource source = ValueSource::Default;
    [[nodiscard]] bool explicit_() const { return source == ValueSource::CommandLine; }
    // The argument's place among its command's arguments in the grammar's
    // table, by which the engine finds it; none in matches made by hand.
    std::size_t arg = no_place;
    static constexpr std::size_t no_place = SIZE_MAX;
  };
  struct Subcommand;

  Matches();
  Matches(Matches&&) noexcept;
  Matches& operator=(Matches&&) noexcept;
  ~Matches();

  // The subcommand given and its matches, looked at in place (a handler
  // that only reads them, a log); none when none was given.
  struct SubcommandView {
    std::string_view name;
    const Matches& matches;
  };
  [[nodiscard]] std::optional<SubcommandView> subcommand() const;
  [[nodiscard]] std::optional<std::string_view> subcommand_name() const;
  // The subcommand's place among its command's subcommands, in the order
  // the grammar declares them, for a program that keeps its own per-command
  // data in that order; none when none was given, or in matches made by
  // hand.
  [[nodiscard]] std::optional<std::size_t> subcommand_index() const;
  [[nodiscard]] std::optional<std::pair<std::string, Matches>> take_subcommand();
  // The subcommand's matches in place, for a program that takes their
  // values without moving them out first; null when none was given.
  [[nodiscard]] Matches* subcommand_matches();
  [[nodiscard]] bool contains_id(std::string_view id) const;

  // The value stored under `id`, removed from the matches; absent when the
  // argument was neither given nor defaulted. An id that names no argument
  // of the command, or a type other than its kind's, is a fault of the
  // program, not of the command line: std::invalid_argument in every
  // build, and nothing is taken.
  template <class T>
  [[nodiscard]] std::optional<T> take_one(std::string_view id);

  template <class T>
  [[nodiscard]] std::optional<std::vector<T>> take_all(std::string_view id);
  // The same values as a plain list, empty when none were given: the form to
  // loop over at once, `for (const auto& name : matches.take_list<std::string>("name"))`
  // (a loop over `*take_all(...)` reads an optional that is gone).
  template <class T>
  [[nodiscard]] std::vector<T> take_list(std::string_view id) {
    return take_all<T>(id).value_or(std::vector<T>{});
  }

  [[nodiscard]] const Entry* find(std::string_view id) const;
  // The value stored under `id`, read in place and left for a take (the
  // first of a list's); null when the argument was neither given nor
  // defaulted. The same checks as take_one.
  template <class T>
  [[nodiscard]] const T* value_of(std::string_view id) const;
  // Where the value of `id` came from, read without taking it; none when
  // the argument was neither given nor defaulted. An id that names no
  // argument of the command: std::invalid_argument, as take_one says.
  [[nodiscard]] std::optional<ValueSource> source_of(std::string_view id) const;
  // For each value of `id`, in order, the index of the word of the line
  // that gave it (clap's indices_of): words[i]; the pieces of a delimited
  // word share its index, and a value of a variable or a default has 0.
  // Empty when the argument was neither given nor defaulted; read without
  // taking it, with the checks of source_of.
  [[nodiscard]] std::vector<std::size_t> indices_of(std::string_view id) const;

  // Whether a word of the line has a reading other than the one given (a
  // word read as data that names an option of its command, an option's
  // name taken into a list): noticed while the line was read, so that only
  // such a line is looked at again for its notices. Set on the root's
  // matches.
  [[nodiscard]] bool maybe_misread() const { return maybe_misread_; }

 private:
  // Matches are built by the engine alone (matches_builder.hpp).
  friend struct detail::MatchesBuilder;
  void add(std::string_view id, Value&& value, std::size_t position, ValueSource source,
           std::size_t arg = Entry::no_place);
  void reserve(std::size_t arg, std::size_t values);
  // The entry of the argument at `arg` among the command's arguments.
  [[nodiscard]] const Entry* find_place(std::size_t arg) const;
  void reserve_entries(std::size_t entries) { entries_.reserve(entries); }
  // Returns the subcommand's matches where they now live.
  Matches& set_subcommand(std::string name, Matches sub,
                          std::optional<std::size_t> index = std::nullopt);

  // The entry of the argument at `place` (check_request's answer), or of
  // `id` in matches made by hand; null when there is none.
  [[nodiscard]] Entry* entry_of(std::string_view id, std::size_t place);
  [[nodiscard]] const Entry* find_entry(std::string_view id, std::size_t place) const;
  // Removes `entry`, whose values were taken.
  void drop(Entry& entry);
  // The place of `id` among the command's arguments (Entry::no_place in
  // matches made by hand). Throws std::invalid_argument when `id` or the
  // alternative asked for does not fit the command's arguments (or, in
  // matches made by hand, the values held).
  [[nodiscard]] std::size_t check_request(std::string_view id, std::size_t alternative) const;
  // Marks the argument at `place` taken; one taken already is a fault of
  // the program (std::invalid_argument), never a silent "not given".
  void mark_taken(std::string_view id, std::size_t place);

  std::vector<Entry> entries_;
  // For a command of many arguments (indexed_from or more), each
  // argument's entry by its place: one more than the entry's index, 0 for
  // none. A line of a few words over thousands of options then finds each
  // in one step, where a scan of the entries would be one per entry.
  std::unique_ptr<std::uint32_t[]> entry_by_place_;
  static constexpr std::size_t indexed_from = 32;
  // The arguments of the command these matches are of, as its grammar has
  // them; empty in matches made by hand.
  std::span<const ArgRow> args_{};
  // Where the next request is looked for first: a program takes the
  // arguments in the order it declared them, so the check costs one
  // comparison each.
  mutable std::size_t next_arg_ = 0;
  // The arguments taken so far, by place: the first 64 in a word, the
  // rest in a list made only for a command that has more.
  std::uint64_t taken_ = 0;
  std::vector<bool> taken_beyond_;
  std::string_view command_name_{};
  // The table `args_` and `command_name_` lie in, where the grammar was
  // compiled at run time; null for a table compiled with the program.
  std::shared_ptr<const void> table_;
  std::unique_ptr<Subcommand> sub_;
  bool maybe_misread_ = false;
};

template <class T>
std::optional<T> Matches::take_one(std::string_view id) {
  const std::size_t place = check_request(id, detail::alternative_of<T>);
  mark_taken(id, place);
  Entry* entry = entry_of(id, place);
  if (entry == nullptr) return std::nullopt;
  std::optional<T> out;
  if (!entry->values.empty()) out.emplace(std::move(std::get<T>(entry->values.front())));
  drop(*entry);
  return out;
}

template <class T>
std::optional<std::vector<T>> Matches::take_all(std::string_view id) {
  const std::size_t place = check_request(id, detail::alternative_of<T>);
  mark_taken(id, place);
  Entry* entry = entry_of(id, place);
  if (entry == nullptr) return std::nullopt;
  std::optional<std::vector<T>> out(std::in_place);
  out->reserve(entry->values.size());
  for (Value& value : entry->values) out->push_back(std::move(std::get<T>(value)));
  drop(*entry);
  return out;
}

template <class T>
const T* Matches::value_of(std::string_view id) const {
  const std::size_t place = check_request(id, detail::alternative_of<T>);
  for (const Entry& entry : entries_) {
    if ((place != Entry::no_place ? entry.arg == place : entry.id == id) && !entry.values.empty()) {
      return &std::get<T>(entry.values.front());
    }
  }
  return nullptr;
}

// ----------------------------------------------------------------- parsing --

// Where a parse reads the variables a grammar names (Arg::env): a name's
// value, none where it is unset. Console::environment is one.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// A program's own check of a value, by the name an argument gives
// (Arg::check): the word in, and nothing when it will do, else the reason
// it will not ("port 0 is reserved"), said as the engine says its own.
struct NamedCheck {
  std::string_view name;
  std::function<std::optional<std::string>(std::string_view word)> check;
};

// What a parse reads beyond the words.
struct ParseContext {
  Environment environment{};
  std::span<const NamedCheck> checks{};
};

// `words[0]` is the program name; only its last path component is shown. A
// help outcome comes laid out plain at 100 columns, and with its
// `help_path`, so that `display_text` can lay it out for another format.
[[nodiscard]] std::expected<Matches, Error> parse(const Grammar& grammar,
                                                  std::span<const std::string_view> words);
// The same, an argument that the line leaves out taking its variable's value
// from the context's environment, and each value judged by the program's
// check that its argument names (one named but not given refuses every
// value, so that nothing unchecked gets through).
[[nodiscard]] std::expected<Matches, Error> parse(const Grammar& grammar,
                                                  std::span<const std::string_view> words,
                                                  const ParseContext& context);

// --------------------------------------------------------------- help text --

// The long help of the command reached by `path` from `root` (names as
// written; aliases allowed). Empty path: the root's help.
[[nodiscard]] std::string help_text(const Grammar& grammar, std::span<const std::string_view> path,
                                    std::string_view program, Format format = {});

}  // namespace cmdline

#include "ulk/cmdline/builtins.hpp"
#include "ulk/cmdline/grammar_check.hpp"
#include "ulk/cmdline/grammar_compile.hpp"
