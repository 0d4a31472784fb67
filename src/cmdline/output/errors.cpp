// The wording and the layout of errors. Raise sites record what went wrong
// as facts (a Fault); this file alone turns facts into sentences, so every
// untrusted word is quoted, escaped and bounded the same way, and every
// argument is named in the same style.
#include "output/errors.hpp"

#include <algorithm>
#include <utility>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/error_layout.hpp"
#include "output/help.hpp"
#include "output/style.hpp"
#include "read/values.hpp"
#include "read/words.hpp"
#include "text/quoting.hpp"
#include "text/text.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

using Layout = detail::ErrorLayout;

namespace detail {

namespace {

// Writes `names` from index `from` on, each quoted, with ", " between them. `from` lets a caller
// keep leading entries for another role: OptionOfSubcommand passes 1 because its first name is the
// option. If `from` is at or past the end, nothing is written.
void list(Message& message, const std::vector<std::string>& names, std::size_t from,
          Emphasis emphasis) {
  for (std::size_t i = from; i < names.size(); ++i) {
    if (i != from) message.text(", ");
    message.quoted(names[i], emphasis);
  }
}

}  // namespace

// What `tip.names` holds depends on the hint, so whoever fills a Tip must follow the order read
// here. The cases that use `front()` need at least one name, and those that read `names[1]` need
// two; neither is checked. `tip.word` is the user's own text and goes through `word()`, while
// names go through `quoted()`.
StyledText tip_of(const Tip& tip) {
  Message message;
  const bool several = tip.names.size() > 1;
  switch (tip.hint) {
    case Hint::SimilarSubcommands:
      message.text(several ? "some similar subcommands exist: " : "a similar subcommand exists: ");
      list(message, tip.names, 0, Emphasis::Valid);
      break;
    case Hint::SimilarArgument:
      message.text("a similar argument exists: ");
      list(message, tip.names, 0, Emphasis::Valid);
      break;
    case Hint::SimilarValue:
      message.text("a similar value exists: ");
      list(message, tip.names, 0, Emphasis::Valid);
      break;
    case Hint::PassAsValue:
      message.text("to pass ").word(tip.word).text(" as the value of ");
      message.quoted(tip.names.front(), Emphasis::Literal).text(", put ");
      message.quoted(end_of_options, Emphasis::Valid).text(" before it");
      break;
    case Hint::PassAsOptionValue:
      message.text("to pass ").word(tip.word).text(" as the value of ");
      message.quoted(tip.names.front(), Emphasis::Literal).text(", join them with ");
      message.quoted("=", Emphasis::Valid);
      break;
    case Hint::RemoveDoubleDash:
      message.text("subcommand ")
          .quoted(tip.names.front(), Emphasis::Valid)
          .text(" exists; to use it, remove the ")
          .quoted(end_of_options, Emphasis::Invalid)
          .text(" before it");
      break;
    case Hint::NestedSubcommand:
      message.text(several ? "subcommands of that name exist: "
                           : "a subcommand of that name exists: ");
      list(message, tip.names, 0, Emphasis::Valid);
      break;
    // The first name is the option and the rest are the subcommands that have it, so the plural
    // starts above two. Given {"--depth", "clone", "fetch"}, the size is 3, the text says
    // "subcommands", and the list from index 1 is clone, fetch.
    case Hint::OptionOfSubcommand:
      message.quoted(tip.names.front(), Emphasis::Literal)
          .text(tip.names.size() > 2 ? " is an argument of the subcommands "
                                     : " is an argument of the subcommand ");
      list(message, tip.names, 1, Emphasis::Valid);
      message.text("; give it after the subcommand");
      break;
    // Here and in OptionOfParent, `names[0]` is what was asked for and `names[1]` the command it
    // belongs to.
    case Hint::CommandOneLevelUp:
      message.quoted(tip.names[0], Emphasis::Valid)
          .text(" is a command of ")
          .quoted(tip.names[1], Emphasis::Literal)
          .text(", one level up");
      break;
    case Hint::OptionOfParent:
      message.quoted(tip.names[0], Emphasis::Valid)
          .text(" is an argument of ")
          .quoted(tip.names[1], Emphasis::Literal)
          .text(", not of its subcommands");
      break;
    // From here to OptionWithProseDash, `names[1]` is the right form. `names[0]` is the form to
    // avoid, and two of these four hints don't print it at all.
    case Hint::PositionalByName:
      message.quoted(tip.names[1], Emphasis::Literal)
          .text(" is given by its position, not as ")
          .quoted(tip.names[0], Emphasis::Invalid);
      break;
    case Hint::SubcommandNotOption:
      message.quoted(tip.names[1], Emphasis::Valid)
          .text(" is a subcommand; give it without ")
          .quoted(end_of_options, Emphasis::Invalid);
      break;
    case Hint::OptionNotWord:
      message.quoted(tip.names[1], Emphasis::Valid).text(" is an option; give it with its dashes");
      break;
    case Hint::OptionWithProseDash:
      message.quoted(tip.names[1], Emphasis::Valid)
          .text(" is an option; write its dashes as two hyphens, not ")
          .quoted(tip.names[0], Emphasis::Invalid);
      break;
    case Hint::FlagAlone:
      message.quoted(tip.names.front(), Emphasis::Valid).text(" alone turns it on");
      break;
    case Hint::FlagLeftOut:
      message.quoted(tip.names.front(), Emphasis::Literal)
          .text(" is off unless given: leave it out");
      break;
    case Hint::HelpBeforeCommand:
      message.text("for the help of ")
          .quoted(tip.names.front(), Emphasis::Literal)
          .text(", put ")
          .quoted(std::string(builtin::help_command), Emphasis::Valid)
          .text(" before the command's name");
      break;
  }
  return message.done();
}

namespace {

// How each problem is told: the sentence of its message.
void say_unexpected_argument(Message& message, const Fault& fault) {
  // The sentence grows by optional clauses, each tied to its own facts: what took the earlier
  // words, the effect of "--", and negative numbers. They are independent, so one message can
  // carry several of them.
  message.text("unexpected argument ").word(fault.word).text(" found");
  // Say what took the words before it: often the words of one value,
  // split by the shell.
  for (std::size_t i = 0; i < fault.taken.size(); ++i) {
    // The first word is tested before the last, so a lone word starts the new line rather than
    // getting " and ". Three words a, b, c read "a was taken as X, b as Y and c as Z". The line
    // break also keeps this out of the first line, which error_text never wraps.
    message.text(i == 0 ? "\n  " : i + 1 == fault.taken.size() ? " and " : ", ");
    message.word(fault.taken[i].word, Emphasis::Valid)
        .text(i == 0 ? " was taken as " : " as ")
        .emphasised(placeholder(*fault.taken[i].arg), Emphasis::Literal);
  }
  if (!fault.taken.empty()) {
    // Closes the "was taken as" line, so it is written only when that line exists.
    message.text("; ").quoted(fault.command, Emphasis::Literal);
    message.text(fault.more_after_dashes ? " takes more words only after '--'"
                                         : " takes no more words");
  }
  // Without this clause, a word such as "-v" after "--" would be reported as unexpected with no
  // hint why it was not read as an option.
  if (fault.after_double_dash && fault.word.starts_with('-')) {
    message.text("; after ").quoted(end_of_options, Emphasis::Literal).text(" every word is data");
  }
  // For this problem a set `arg` means one thing: the argument that would not accept a negative
  // number. error_of also lists it among the error's arguments, so setting it for another purpose
  // would change both the sentence and the facts.
  if (fault.arg != nullptr) {
    message.text("; negative numbers are not accepted for ")
        .quoted(argument_label(*fault.arg), Emphasis::Literal)
        .text(": " + expected_number(*fault.arg));
  }
}

void say_unrecognized_subcommand(Message& message, const Fault& fault) {
  message.text("unrecognized subcommand ").word(fault.word);
  // Set when the word followed the help command: the message then explains that `fault.command`
  // has nothing below it to ask help for.
  if (fault.in_help) {
    message.text("; ")
        .quoted(fault.command, Emphasis::Literal)
        .text(" has no subcommands: ")
        .quoted(builtin::help_command, Emphasis::Literal)
        .text(" takes the names of commands only");
  }
}

void say_missing_subcommand(Message& message, const Fault& fault) {
  message.quoted(fault.command, Emphasis::Literal)
      .text(" requires a subcommand but one was not provided");
  // Every subcommand hidden: none to list.
  if (fault.names.empty()) return;
  // Put on a line of its own, so that error_text may wrap a long list while the sentence above
  // stays whole.
  message.text("\n  [subcommands: ");
  for (std::size_t i = 0; i < fault.names.size(); ++i) {
    if (i != 0) message.text(", ");
    message.text(fault.names[i]);
  }
  message.text("]");
}

void say_value_required(Message& message, const Fault& fault) {
  // A non-empty `reason` is placed straight after " but ", so it has to read as the rest of that
  // clause.
  message.text("a value is required for ")
      .quoted(argument_label(*fault.arg), Emphasis::Literal)
      .text(fault.reason.empty() ? " but none was supplied" : " but " + fault.reason);
}

void say_unexpected_value(Message& message, const Fault& fault) {
  message.text("unexpected value ")
      .word(fault.word)
      .text(" for ")
      .quoted(argument_label(*fault.arg), Emphasis::Literal)
      .text(" found; it takes no value");
}

void say_repeated_argument(Message& message, const Fault& fault) {
  message.text("the argument ")
      .quoted(argument_label(*fault.arg), Emphasis::Literal)
      .text(" cannot be used multiple times");
}

// The inner call reaches the string_view overload through argument-dependent lookup: ordinary
// lookup stops at this function, but Message lives in cmdline::detail, where the other overload is
// declared. Moving Message to another namespace would break it.
void say_source(Message& message, const Fault& fault) { say_source(message, fault.variable); }

// Both arguments can come from variables, so each gets its own source note right after its label.
// With only `variable` set, the note follows the first label and the second stands bare.
void say_conflict(Message& message, const Fault& fault) {
  message.text("the argument ").quoted(argument_label(*fault.arg), Emphasis::Literal);
  say_source(message, fault.variable);
  message.text(" cannot be used with ").quoted(argument_label(*fault.other), Emphasis::Literal);
  say_source(message, fault.other_variable);
}

void say_invalid_value(Message& message, const Fault& fault) {
  message.text("invalid value ")
      .word(fault.word)
      .text(" for ")
      .quoted(argument_label(*fault.arg), Emphasis::Literal);
  say_source(message, fault);
  message.text(": ").text(fault.reason);
}

void say_invalid_utf8(Message& message, const Fault& fault) {
  message.text("invalid UTF-8 was detected in ");
  // With no `arg`, the word could not be tied to an argument, so the message speaks of the word
  // itself rather than of a value.
  if (fault.arg != nullptr) {
    message.text("the value ")
        .word(fault.word)
        .text(" for ")
        .quoted(argument_label(*fault.arg), Emphasis::Literal);
    say_source(message, fault);
  } else {
    message.text("the argument ").word(fault.word);
  }
}

// The arguments concerned, one a line below the sentence.
void argument_lines(Message& message, const std::vector<const ArgRow*>& args,
                    const std::vector<std::string>& unless = {}) {
  // `unless` runs parallel to `args` by index. It may be shorter or empty, as it is for
  // say_missing_one_of, and an empty entry adds no parentheses; hence the size test before the
  // lookup.
  for (std::size_t i = 0; i < args.size(); ++i) {
    message.text("\n  ").emphasised(argument_label(*args[i]), Emphasis::Literal);
    if (i < unless.size() && !unless[i].empty()) message.text(" (" + unless[i] + ")");
  }
}

void say_missing_required(Message& message, const Fault& fault) {
  message.text("the following required arguments were not provided:");
  argument_lines(message, fault.args, fault.unless);
}

void say_missing_needed(Message& message, const Fault& fault) {
  message.text("the argument ").quoted(argument_label(*fault.arg), Emphasis::Literal);
  say_source(message, fault);
  message.text(" requires ")
      .quoted(argument_label(*fault.other), Emphasis::Literal)
      .text(", which was not provided");
}

void say_missing_one_of(Message& message, const Fault& fault) {
  message.text("one of the following arguments is required, and none was provided:");
  argument_lines(message, fault.args);
}

// Each problem's error kind and the sentence that tells it; a request for
// help or the version is told by what it shows, not by a sentence. A
// switch, so that a problem added without its wording does not compile
// (-Wswitch), and no table of function pointers is relocated at each start.
struct Wording {
  ErrorKind kind;
  // Null for the display problems; sentence() tests for it. Most sentences dereference `fault.arg`
  // unchecked, and the conflict and missing-needed ones `fault.other` too, so a raise site must
  // set these pointers. Only the unexpected-argument and UTF-8 sentences take a null `arg` as a
  // case of its own.
  void (*say)(Message& message, const Fault& fault);
};
// Constexpr so that displays_agree can walk it while compiling. The mapping is many to one: three
// problems give MissingRequiredArgument and two give ArgumentConflict, so the kind alone does not
// tell which problem occurred.
constexpr Wording wording_of(Problem problem) {
  switch (problem) {
    case Problem::UnexpectedArgument:
      return {ErrorKind::UnknownArgument, say_unexpected_argument};
    case Problem::UnrecognizedSubcommand:
      return {ErrorKind::InvalidSubcommand, say_unrecognized_subcommand};
    case Problem::MissingSubcommand:
      return {ErrorKind::MissingSubcommand, say_missing_subcommand};
    case Problem::ValueRequired:
      return {ErrorKind::InvalidValue, say_value_required};
    case Problem::UnexpectedValue:
      return {ErrorKind::TooManyValues, say_unexpected_value};
    case Problem::RepeatedArgument:
      return {ErrorKind::ArgumentConflict, say_repeated_argument};
    case Problem::Conflict:
      return {ErrorKind::ArgumentConflict, say_conflict};
    case Problem::InvalidValue:
      return {ErrorKind::ValueValidation, say_invalid_value};
    case Problem::InvalidUtf8:
      return {ErrorKind::InvalidUtf8, say_invalid_utf8};
    case Problem::MissingRequired:
      return {ErrorKind::MissingRequiredArgument, say_missing_required};
    case Problem::MissingNeeded:
      return {ErrorKind::MissingRequiredArgument, say_missing_needed};
    case Problem::MissingOneOf:
      return {ErrorKind::MissingRequiredArgument, say_missing_one_of};
    case Problem::HelpRequested:
      return {ErrorKind::DisplayHelp, nullptr};
    case Problem::HelpWhenEmpty:
      return {ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand, nullptr};
    case Problem::VersionRequested:
      return {ErrorKind::DisplayVersion, nullptr};
  }
  return {ErrorKind::UnknownArgument, say_unexpected_argument};  // a value out of range
}

// A display problem yields an empty message here. display_text relies on that: an empty message
// makes it build the help from the help path instead of returning the stored text.
StyledText sentence(const Fault& fault) {
  Message message;
  if (const auto say = wording_of(fault.problem).say) say(message, fault);
  return message.done();
}

// A stop is a display exactly where the error it makes is of a display kind.
constexpr bool displays_agree() {
  // Counts through the raw values, which holds only while Problem's values run without gaps from 0
  // and VersionRequested is the last. A problem added after it would escape the check.
  for (auto p = std::uint8_t{0}; p <= static_cast<std::uint8_t>(Problem::VersionRequested); ++p) {
    const auto problem = static_cast<Problem>(p);
    if (is_display_problem(problem) != is_display_kind(wording_of(problem).kind)) return false;
  }
  return true;
}
static_assert(displays_agree(), "a display problem must make an error of a display kind");

}  // namespace

ErrorKind kind_of(Problem problem) { return wording_of(problem).kind; }

// Words the fault first, then copies its facts into an Error that owns its strings, so the views
// in the fault need not outlive it. Usage, command name and the usage-error status are still
// unset; format_error fills them in.
Error error_of(const Fault& fault) {
  StyledText message = sentence(fault);
  Error error = raw_error(kind_of(fault.problem), std::move(message.text));
  // The spans describe exactly this text, and error_text pairs the two again. Changing
  // `error.message` later without its spans would put the emphasis in the wrong places.
  Layout::message_spans(error) = std::move(message.spans);
  // The facts, from the one place every error of a fault is made: the
  // parse's and a structured call's alike.
  error.word = std::string(fault.word);
  // One variable is kept even when a conflict has two: the first argument's, or the other's if the
  // first did not come from a variable.
  error.variable = std::string(fault.variable.empty() ? fault.other_variable : fault.variable);
  // Adds to both lists together, so that `arguments[i]` and `argument_ids[i]` speak of the same
  // argument.
  const auto concerned = [&](const ArgRow& arg) {
    error.arguments.push_back(argument_label(arg));
    error.argument_ids.emplace_back(arg.id);
  };
  // This order decides which argument is the main one below: `arg`, then `other`, then the list. A
  // conflict of --a with --b gives {--a, --b}, and --a becomes `error.argument`.
  for (const ArgRow* arg : {fault.arg, fault.other}) {
    if (arg != nullptr) concerned(*arg);
  }
  for (const ArgRow* arg : fault.args) concerned(*arg);
  if (!error.arguments.empty()) error.argument = error.arguments.front();
  // MissingRequired shares its kind with these two problems, so the requirement tells them apart;
  // for MissingRequired it keeps its default.
  if (fault.problem == Problem::MissingNeeded) Layout::requirement(error) = Requirement::Needed;
  if (fault.problem == Problem::MissingOneOf) Layout::requirement(error) = Requirement::OneOf;
  // Kept apart from the message, where the reason is already joined to the words around it.
  if (fault.own_check) Layout::own_reason(error) = fault.reason;
  // A value error says everything in its first line.
  Layout::show_usage(error) =
      fault.problem != Problem::ValueRequired && fault.problem != Problem::InvalidValue;
  return error;
}

// Brings its own leading space, so callers append it directly after a label and get no stray blank
// when there is no variable.
void say_source(Message& message, std::string_view variable) {
  if (variable.empty()) return;
  message.text(" (from ").emphasised(variable, Emphasis::Literal).text(")");
}

int usage_status(const CommandRow& command) {
  // Zero in the grammar stands for "not set", so a command cannot choose 0 as its status after a
  // usage error.
  return command.usage_status == 0 ? status_usage : command.usage_status;
}

}  // namespace detail

namespace {

// Each kind's two names: as data ("UnknownArgument") and in prose. A
// switch, for the reason the wordings are one.
struct KindNames {
  // Both views point at string literals, which is why kind_name and kind_identifier can return
  // them after the struct is gone.
  std::string_view identifier;
  std::string_view name;
};
KindNames names_of(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::MissingRequiredArgument:
      return {"MissingRequiredArgument", "missing required argument"};
    case ErrorKind::InvalidSubcommand:
      return {"InvalidSubcommand", "invalid subcommand"};
    case ErrorKind::MissingSubcommand:
      return {"MissingSubcommand", "missing subcommand"};
    case ErrorKind::UnknownArgument:
      // Leaves the switch for the return at the end, which also serves values outside the
      // enumeration.
      break;
    case ErrorKind::ValueValidation:
      return {"ValueValidation", "value validation"};
    case ErrorKind::InvalidValue:
      return {"InvalidValue", "invalid value"};
    case ErrorKind::ArgumentConflict:
      return {"ArgumentConflict", "argument conflict"};
    case ErrorKind::TooManyValues:
      return {"TooManyValues", "too many values"};
    case ErrorKind::InvalidUtf8:
      return {"InvalidUtf8", "invalid UTF-8"};
    case ErrorKind::DisplayHelp:
      return {"DisplayHelp", "display help"};
    case ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand:
      return {"DisplayHelpOnMissingArgumentOrSubcommand",
              "display help on missing argument or subcommand"};
    case ErrorKind::DisplayVersion:
      return {"DisplayVersion", "display version"};
  }
  return {"UnknownArgument", "unknown argument"};  // as a value out of range reads too
}

}  // namespace

std::string_view kind_name(ErrorKind kind) { return names_of(kind).name; }
std::string_view kind_identifier(ErrorKind kind) { return names_of(kind).identifier; }

Error raw_error(ErrorKind kind, std::string message) {
  Error error;
  error.kind = kind;
  error.message = std::move(message);
  // Other kinds keep the default status of Error for now. format_error later replaces it for
  // errors that are not displays, so a display that does not count as success keeps that default.
  if (error.is_success_display()) error.status = status_ok;
  return error;
}

Error format_error(Error error, const Grammar& command) {
  // An empty path places the error at the root command.
  return format_error(std::move(error), command, {});
}

// Places an error at the command the path leads to. Command name, command path and usage are
// filled only where still empty, so values set earlier survive a second call; the status of a
// non-display error is set anew on each call.
Error format_error(Error error, const Grammar& grammar, std::span<const std::string_view> path) {
  const CommandRow& root = grammar.root();
  // As far as the path names commands, each by its own name.
  const std::vector<const CommandRow*> along = detail::commands_along(root, path);
  const CommandRow* command = along.back();
  std::vector<std::string_view> names;
  // Starts at 1 because `along[0]` is the root, which full_name takes separately.
  for (std::size_t i = 1; i < along.size(); ++i) names.push_back(along[i]->name);
  const std::string shown = detail::full_name(root, names);
  if (error.command.empty()) error.command = shown;
  if (error.command_path.empty()) {
    for (const CommandRow* level : along) error.command_path.emplace_back(level->name);
  }
  // The deepest command reached decides the status, not the root. Displays keep what raw_error
  // gave them.
  if (!error.is_display()) error.status = detail::usage_status(*command);
  if (Layout::usage(error).empty()) {
    // The last argument is the chain without the command itself. For root, remote, add, `along`
    // has 3 entries, so usage() gets add as the command and {root, remote} as those above it,
    // whose required positionals it writes in between. The root is in `along`, so the subtraction
    // cannot wrap below zero.
    StyledText usage = detail::usage(*command, shown, std::span(along).first(along.size() - 1));
    Layout::usage(error) = std::move(usage.text);
    Layout::usage_spans(error) = std::move(usage.spans);
  }
  return error;
}

std::string error_text(const Error& error, Format format) {
  // A display's message is already the finished text, so `format` has no effect on it;
  // display_text is the way to get help in another format.
  if (error.is_display()) return error.message;
  const detail::Paint paint(format.color);
  // Prose wraps at the width shown, under its first word; a line to run
  // never does.
  // The first line of a message is its sentence, kept whole as it always
  // was; the lines after it are prose.
  const StyledText message = detail::wrapped({error.message, Layout::message_spans(error)},
                                             format.width, detail::unbroken, 4);
  std::string out = paint.error("error:") + " " + paint.styled(message) + "\n";
  // The corrected line belongs to the tips block: without a tip it is not printed.
  if (!error.tips.empty()) {
    out += '\n';
    for (const StyledText& tip : error.tips) out += paint.tip_line(tip, format.width);
    if (!error.corrected.empty()) {
      out += paint.try_line(error.corrected);
    }
  }
  // error_of switches usage off for a missing or invalid value, and the text is empty until
  // format_error has run, so both are tested.
  if (Layout::show_usage(error) && !Layout::usage(error).empty()) {
    out += "\n" + detail::usage_line({Layout::usage(error), Layout::usage_spans(error)}, paint,
                                     format.width);
  }
  // The help of the command concerned, where its name can be typed as shown.
  std::string help = detail::help_spelling();
  // For the command "notes add" this puts "notes add " before the help spelling. Otherwise the
  // spelling stands alone, so that the reader is not told to type a name that would not work as
  // shown.
  if (!error.command.empty() && detail::retypable(error.command))
    help.insert(0, error.command + " ");
  out += "\nFor more information, try '" + paint.literal(help) + "'.\n";
  return out;
}

// Returns the stored message where it fits and renders help again where it does not. Version texts
// and real errors go through error_text.
std::string display_text(const Grammar& grammar, const Error& error, Format format) {
  const bool help = error.is_display() && error.kind != ErrorKind::DisplayVersion;
  const Format made{};
  // Stored help was made with a default Format, so it can be reused only if the colour and width
  // asked for equal those defaults.
  const bool as_made = format.color == made.color && format.width == made.width;
  // Help is rendered again only if a help path exists and either the format differs or no text was
  // stored. This test also guards the `begin() + 1` and `front()` below, which need a non-empty
  // path.
  if (!help || Layout::help_path(error).empty() || (as_made && !error.message.empty())) {
    return error_text(error, format);
  }
  // The first entry of the help path is the program's name and the rest are command names, which
  // help_text takes separately. The views point into `error`, which outlives the call.
  const std::vector<std::string_view> path(Layout::help_path(error).begin() + 1,
                                           Layout::help_path(error).end());
  return help_text(grammar, path, Layout::help_path(error).front(), format);
}

}  // namespace cmdline
