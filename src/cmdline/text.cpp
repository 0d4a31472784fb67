// Help, usage, version and error texts: pure functions of the grammar and of
// an error, kept apart from parsing. Colour and width are chosen by the
// caller; the words are the same either way.
#include <algorithm>
#include <utility>

#include "builtins.hpp"
#include "internal.hpp"

namespace cmdline::detail {

namespace {

// ANSI styles, or nothing when colour is off.
class Paint {
 public:
  explicit Paint(bool on) : on_(on) {}
  [[nodiscard]] std::string heading(std::string_view text) const {
    // Bold and underlined.
    return style("\x1b[1;4m", text);
  }
  [[nodiscard]] std::string literal(std::string_view text) const { return style("\x1b[1m", text); }
  [[nodiscard]] std::string placeholder(std::string_view text) const {
    return style("\x1b[36m", text);
  }
  [[nodiscard]] std::string error(std::string_view text) const { return style("\x1b[1;31m", text); }
  [[nodiscard]] std::string tip(std::string_view text) const { return style("\x1b[1;32m", text); }
  [[nodiscard]] std::string emphasis(Emphasis emphasis, std::string_view text) const {
    switch (emphasis) {
      case Emphasis::Invalid:
        return style("\x1b[1;33m", text);
      case Emphasis::Valid:
        return style("\x1b[32m", text);
      // Literal leaves the switch and shares the bold style of literal() below.
      case Emphasis::Literal:
        break;
    }
    return literal(text);
  }
  [[nodiscard]] std::string styled(const StyledText& styled) const {
    return styled_text(styled.text, styled.spans);
  }
  // Copies the plain gaps between spans and paints the spans themselves. It relies on spans that
  // are sorted, do not overlap and lie within the text, as Message::emphasised records them while
  // appending.
  [[nodiscard]] std::string styled_text(std::string_view text,
                                        const std::vector<Span>& spans) const {
    std::string out;
    std::size_t at = 0;
    for (const Span& span : spans) {
      out += text.substr(at, span.begin - at);
      out += emphasis(span.emphasis, text.substr(span.begin, span.end - span.begin));
      at = span.end;
    }
    out += text.substr(at);
    return out;
  }

 private:
  [[nodiscard]] std::string style(std::string_view code, std::string_view text) const {
    // With colour off the text comes back unchanged, so callers build their output one way for
    // both cases.
    if (!on_) return std::string(text);
    return std::string(code) + std::string(text) + "\x1b[0m";
  }
  bool on_;
};

// Appends `text` broken at blanks so that no line passes `width` columns;
// the cursor stands at column `indent`, where continuation lines start too.
// A word longer than a line stands alone on its line.
void append_wrapped(std::string& out, std::string_view text, std::size_t indent,
                    std::size_t width) {
  // At least one column, so an indent as wide as the line does not wrap the unsigned subtraction;
  // each word then gets its own line.
  const std::size_t room = width > indent ? width - indent : 1;
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    const std::size_t word_width = display_width(word);
    // The 1 is the blank before the word. With room for 10, "hello world" needs 5 + 1 + 5 = 11 and
    // breaks. The test on used keeps a first word from being pushed down, however long it is.
    if (used > 0 && used + 1 + word_width > room) {
      out += '\n';
      out.append(indent, ' ');
      used = 0;
    } else if (used > 0) {
      out += ' ';
      ++used;
    }
    out += word;
    used += word_width;
    // Steps over the blank. After the last word this lies past the end and stops the loop.
    at = end + 1;
  }
}

// The width is kept beside the text because the escape codes in left take bytes but no columns, so
// it can't be measured from left afterwards.
struct Row {
  std::string left;  // styled
  std::size_t left_width;
  std::string right;  // plain, wrapped when laid out
};

// Below this many columns for the help texts, they move under their items.
constexpr std::size_t narrowest_help_column = 30;
constexpr std::size_t next_line_indent = 10;

// Lays out one titled list in two passes: the first finds the widest left part and picks the
// layout, the second writes the rows. An empty list writes nothing, not even its heading, so
// callers need not check.
void append_section(std::string& out, std::string_view heading, const std::vector<Row>& rows,
                    const Paint& paint, std::size_t width) {
  if (rows.empty()) return;
  std::size_t left_width = 0;
  for (const Row& row : rows) left_width = std::max(left_width, row.left_width);
  // Two blanks before the item and two after the widest one: a widest item of 12 columns puts the
  // help texts at column 16, which leaves 64 of 80.
  const std::size_t help_column = 2 + left_width + 2;
  const std::size_t room = width > help_column ? width - help_column : 0;
  // Decided once for the whole section, so its rows never mix layouts. A narrow column alone is
  // not enough: if every text fits on one line there, the texts stay beside their items.
  const bool next_line =
      room < narrowest_help_column &&
      std::ranges::any_of(rows, [&](const Row& row) { return display_width(row.right) > room; });
  out += '\n';
  out += paint.heading(std::string(heading) + ":");
  out += '\n';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    out += "  " + row.left;
    if (next_line) {
      if (!row.right.empty()) {
        out += '\n';
        out.append(next_line_indent, ' ');
        append_wrapped(out, row.right, next_line_indent, width);
      }
      // A blank line parts the items in this layout, but none follows the last one.
      if (i + 1 < rows.size()) out += '\n';
    } else if (!row.right.empty()) {
      // Fills up to the widest item plus the gap, so the cursor stands at help_column as
      // append_wrapped expects.
      out.append(left_width - row.left_width + 2, ' ');
      append_wrapped(out, row.right, help_column, width);
    }
    out += '\n';
  }
}

// Hidden options fail this test, which keeps them out of both the usage line and the options list.
bool is_option(const Arg& arg) { return !arg.is_positional() && !arg.hidden; }

// Declared options come first, then the built-in ones; the version option appears only for a
// command that has a version. The pointers lead into the command's args, so the command must
// outlive the list.
std::vector<const Arg*> visible_options(const Command& command) {
  std::vector<const Arg*> options;
  for (const Arg& arg : command.args) {
    if (is_option(arg)) options.push_back(&arg);
  }
  options.push_back(&help_arg);
  if (!command.version.empty()) options.push_back(&version_arg);
  return options;
}

// Builds the line in a fixed order: path, [OPTIONS], required options, positionals, subcommand.
// With one of each it could read "app [OPTIONS] --out <FILE> <INPUT> <COMMAND>".
std::string styled_usage(const Command& command, std::string_view path, const Paint& paint) {
  std::string out = paint.literal(path);
  // Looks at declared options only, so a command whose sole options are the built-in ones shows no
  // [OPTIONS]. Required ones don't count either, as they are spelled out next.
  const bool any_optional_option = std::ranges::any_of(
      command.args, [](const Arg& arg) { return is_option(arg) && !arg.required; });
  if (any_optional_option) out += " " + paint.placeholder("[OPTIONS]");
  for (const Arg& arg : command.args) {
    if (is_option(arg) && arg.required) {
      out += " " + paint.literal("--" + std::string(arg.long_name)) + " " +
             paint.placeholder("<" + value_name(arg) + ">");
    }
  }
  for (const Arg& arg : command.args) {
    if (arg.is_positional() && !arg.hidden) out += " " + paint.placeholder(placeholder(arg));
  }
  if (!command.subcommands.empty()) {
    out += " " + paint.placeholder(command.subcommand_required ? "<COMMAND>" : "[COMMAND]");
  }
  return out;
}

// Grows a plain and a styled copy side by side: the styled one is printed, the plain one measured.
// "-m, --message <MESSAGE>" counts as 23 columns whether colour is on or off.
Row option_row(const Arg& arg, bool any_short, const Paint& paint) {
  std::string plain;
  std::string styled;
  const auto add = [&](std::string_view text, bool literal) {
    plain += text;
    styled += literal ? paint.literal(text) : std::string(text);
  };
  if (arg.short_name != '\0') {
    add(std::string{'-', arg.short_name}, true);
    if (!arg.long_name.empty()) add(", ", false);
  } else if (any_short) {
    add("    ", false);  // lines the -- up under options that have a short name
  }
  if (!arg.long_name.empty()) add("--" + std::string(arg.long_name), true);
  if (arg.takes_value()) {
    const std::string value = "<" + value_name(arg) + ">";
    plain += " " + value;
    styled += " " + paint.placeholder(value);
  }
  return {styled, display_width(plain), described(arg)};
}

}  // namespace

Message& Message::text(std::string_view text) {
  styled_.text += text;
  return *this;
}

Message& Message::emphasised(std::string_view word, Emphasis emphasis) {
  // Taken before the append, so the span covers just the new word. Since text is only ever added
  // at the end, spans come out in order and apart.
  const std::size_t begin = styled_.text.size();
  styled_.text += word;
  styled_.spans.push_back({begin, styled_.text.size(), emphasis});
  return *this;
}

Message& Message::quoted(std::string_view word, Emphasis emphasis) {
  // The quote marks are added as plain text and stay outside the emphasis.
  return text("'").emphasised(word, emphasis).text("'");
}

Error styled_error(ErrorKind kind, StyledText message) {
  Error error = raw_error(kind, std::move(message.text));
  error.message_spans = std::move(message.spans);
  return error;
}

// Hands over the text and leaves the builder empty, ready for another message.
StyledText Message::done() { return std::exchange(styled_, {}); }

// Adds the default to the help, as in "Port to use [default: 80]". A SetTrue flag takes no value
// from the user, so its default is left out.
std::string described(const Arg& arg) {
  std::string text(arg.help);
  if (arg.default_value && arg.action != Action::SetTrue) {
    // Without help text the result starts right at the bracket.
    if (!text.empty()) text += ' ';
    text += "[default: ";
    text += *arg.default_value;
    text += ']';
  }
  return text;
}

// Brackets tell whether the argument is required, and dots that it may repeat: an optional,
// repeatable FILE reads "[FILE]...".
std::string placeholder(const Arg& arg) {
  std::string name = value_name(arg);
  std::string out = arg.required ? "<" + name + ">" : "[" + name + "]";
  if (arg.action == Action::Append) out += "...";
  return out;
}

// A declared value name wins; otherwise the id is put in capitals. Only a to z change, so
// "max-count" becomes "MAX-COUNT" and other bytes stay as they are.
std::string value_name(const Arg& arg) {
  if (!arg.value_name.empty()) return std::string(arg.value_name);
  std::string name(arg.id);
  std::ranges::transform(name, name.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return name;
}

// Names an argument on its own, outside a usage line. A positional gets angle brackets even when
// optional, unlike in placeholder, and an option goes by its long name if it has one.
std::string display(const Arg& arg) {
  if (arg.is_positional()) {
    std::string out = "<" + value_name(arg) + ">";
    if (arg.action == Action::Append) out += "...";
    return out;
  }
  std::string out =
      arg.long_name.empty() ? std::string{'-', arg.short_name} : "--" + std::string(arg.long_name);
  if (arg.takes_value()) out += " <" + value_name(arg) + ">";
  return out;
}

// Always without colour, so the result can be kept in an error and printed later in either format.
std::string usage(const Command& command, std::string_view path) {
  return styled_usage(command, path, Paint(false));
}

std::string long_help(const Command& command, std::string_view path, Format format) {
  const Paint paint(format.color);
  std::string out;
  if (!command.about.empty()) {
    append_wrapped(out, command.about, 0, format.width);
    out += "\n\n";
  }
  // One line end is enough here, since each section opens with its own blank line.
  out += paint.heading("Usage:") + " " + styled_usage(command, path, paint) + "\n";

  std::vector<Row> commands;
  for (const Command& sub : command.subcommands) {
    if (!sub.hidden) {
      commands.push_back(
          {paint.literal(sub.name), display_width(sub.name), std::string(sub.about)});
    }
  }
  // Tests all subcommands, hidden ones too: a command whose subcommands are all hidden still lists
  // help. The 4 is the width of "help".
  if (!command.subcommands.empty()) {
    commands.push_back({paint.literal("help"), 4, std::string(help_command_about)});
  }
  append_section(out, "Commands", commands, paint, format.width);

  std::vector<Row> arguments;
  for (const Arg& arg : command.args) {
    if (arg.is_positional() && !arg.hidden) {
      const std::string shown = placeholder(arg);
      arguments.push_back({paint.placeholder(shown), display_width(shown), described(arg)});
    }
  }
  append_section(out, "Arguments", arguments, paint, format.width);

  const auto options = visible_options(command);
  // Found over the whole list, built-in options included, before a row is made, because one short
  // name anywhere indents all the rows without one.
  const bool any_short =
      std::ranges::any_of(options, [](const Arg* arg) { return arg->short_name != '\0'; });
  std::vector<Row> option_rows;
  for (const Arg* arg : options) option_rows.push_back(option_row(*arg, any_short, paint));
  append_section(out, "Options", option_rows, paint, format.width);
  return out;
}

// The path already ends in "help" when it comes from help_text, so only the argument is added to
// it here.
std::string help_command_help(std::string_view path, Format format) {
  const Paint paint(format.color);
  std::string out;
  append_wrapped(out, help_command_about, 0, format.width);
  out += "\n\n" + paint.heading("Usage:") + " " + paint.literal(path) + " " +
         paint.placeholder("[COMMAND]...") + "\n";
  // The 12 is the width of "[COMMAND]...", given by hand because the text beside it may hold
  // escape codes.
  append_section(out, "Arguments",
                 {{paint.placeholder("[COMMAND]..."), 12, "Print help for the subcommand(s)"}},
                 paint, format.width);
  return out;
}

std::string version_text(const Command& root) {
  return std::string(root.name) + " " + std::string(root.version) + "\n";
}

// The first subcommand that answers to the word wins, and its hidden mark isn't looked at. The
// pointer leads into the command's own list; null means no match.
const Command* find_subcommand(const Command& command, std::string_view word) {
  const auto found = std::ranges::find_if(command.subcommands,
                                          [&](const Command& sub) { return sub.answers_to(word); });
  return found == command.subcommands.end() ? nullptr : &*found;
}

}  // namespace cmdline::detail

namespace cmdline {

std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::MissingRequiredArgument:
      return "missing required argument";
    case ErrorKind::InvalidSubcommand:
      return "invalid subcommand";
    case ErrorKind::MissingSubcommand:
      return "missing subcommand";
    case ErrorKind::UnknownArgument:
      return "unknown argument";
    case ErrorKind::ValueValidation:
      return "value validation";
    case ErrorKind::InvalidValue:
      return "invalid value";
    case ErrorKind::ArgumentConflict:
      return "argument conflict";
    case ErrorKind::TooManyValues:
      return "too many values";
    case ErrorKind::InvalidUtf8:
      return "invalid UTF-8";
    case ErrorKind::DisplayHelp:
      return "display help";
    case ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand:
      return "display help on missing argument or subcommand";
    case ErrorKind::DisplayVersion:
      return "display version";
  }
  // Reached only by a value that has no case above.
  return "unknown";
}

Error raw_error(ErrorKind kind, std::string message) {
  Error error;
  error.kind = kind;
  error.message = std::move(message);
  return error;
}

Error format_error(Error error, const Command& command) {
  // A usage that is already set is kept. The one filled in here knows only the command's own name,
  // not the path that led to it.
  if (error.usage.empty()) error.usage = detail::usage(command, command.name);
  return error;
}

std::string error_text(const Error& error, Format format) {
  // Help and version travel as errors too; their message is the whole output and gets no "error:"
  // label, tips or usage.
  if (error.is_display()) return error.message;
  const detail::Paint paint(format.color);
  std::string out =
      paint.error("error:") + " " + paint.styled_text(error.message, error.message_spans) + "\n";
  if (!error.tips.empty()) {
    out += '\n';
    for (const StyledText& tip : error.tips)
      out += "  " + paint.tip("tip:") + " " + paint.styled(tip) + "\n";
  }
  if (error.show_usage && !error.usage.empty()) {
    // The usage was made plain; its first word is the command path.
    out += "\n" + paint.heading("Usage:") + " " + error.usage + "\n";
  }
  out += "\nFor more information, try '" + paint.literal("--help") + "'.\n";
  return out;
}

// Follows the names down from the root, then renders the help of the command it reaches. The shown
// path grows along the way, so it matches the commands really found.
std::string help_text(const Command& root, std::span<const std::string_view> path,
                      std::string_view program, Format format) {
  const Command* target = &root;
  std::string shown(program);
  for (std::string_view name : path) {
    // Checked before the lookup, and only where subcommands exist. Names after "help" are not
    // read.
    if (name == "help" && !target->subcommands.empty()) {
      return detail::help_command_help(shown + " help", format);
    }
    const Command* sub = detail::find_subcommand(*target, name);
    // An unknown name ends the walk, and the help of the last command found is shown.
    if (sub == nullptr) break;
    target = sub;
    shown += " ";
    // Adds the command's own name, not the word looked up, which may differ from it.
    shown += sub->name;
  }
  return detail::long_help(*target, shown, format);
}

// Renders help afresh from the recorded path, so it takes this format's width and colour. An error
// with no path, or of another kind, goes to error_text.
std::string display_text(const Command& root, const Error& error, Format format) {
  const bool help = error.kind == ErrorKind::DisplayHelp ||
                    error.kind == ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand;
  if (!help || error.help_path.empty()) return error_text(error, format);
  // The first entry is the program and the rest are subcommands: "app", "remote", "add" asks for
  // the help of add under remote. The views point into the error, which outlives this call.
  const std::vector<std::string_view> path(error.help_path.begin() + 1, error.help_path.end());
  return help_text(root, path, error.help_path.front(), format);
}

}  // namespace cmdline
