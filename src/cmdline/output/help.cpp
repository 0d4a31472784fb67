// Help, usage and version texts: pure functions of the grammar, kept apart
// from parsing. Colour and width are chosen by the caller; the words are the
// same either way.
#include "output/help.hpp"

#include <algorithm>
#include <utility>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/style.hpp"
#include "read/values.hpp"
#include "text/text.hpp"

namespace cmdline::detail {

namespace {

// A command's subcommand as usage writes it, required or not, and the
// names `help` takes.
constexpr std::string_view required_command = "<COMMAND>";
constexpr std::string_view optional_command = "[COMMAND]";
constexpr std::string_view command_names = "[COMMAND]...";

struct Row {
  std::string left;  // styled
  std::size_t left_width;
  std::string right;   // plain, wrapped when laid out
  std::string tail{};  // kept whole: a default
};

Row described_row(std::string left, std::size_t left_width, const ArgRow& arg) {
  return {std::move(left), left_width, std::string(trimmed_help(arg.help)), notes(arg)};
}

// Below this many columns for the help texts, they move under their items.
constexpr std::size_t narrowest_help_column = 30;
constexpr std::size_t next_line_indent = 10;

std::size_t right_width(const Row& row) {
  const std::size_t text = display_width(row.right);
  const std::size_t tail = display_width(row.tail);
  return text + tail + (text > 0 && tail > 0 ? 1 : 0);
}

void append_section(std::string& out, std::string_view heading, const std::vector<Row>& rows,
                    const Paint& paint, std::size_t width) {
  if (rows.empty()) return;
  std::size_t left_width = 0;
  for (const Row& row : rows) left_width = std::max(left_width, row.left_width);
  const std::size_t help_column = 2 + left_width + 2;
  const std::size_t room = width > help_column ? width - help_column : 0;
  const bool next_line =
      room < narrowest_help_column &&
      std::ranges::any_of(rows, [&](const Row& row) { return right_width(row) > room; });
  out += '\n';
  out += paint.heading(std::string(heading) + ":");
  out += '\n';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const bool described = !row.right.empty() || !row.tail.empty();
    out += "  " + row.left;
    if (next_line) {
      if (described) {
        out += '\n';
        out.append(next_line_indent, ' ');
        append_wrapped(out, row.right, next_line_indent, width, row.tail);
      }
      if (i + 1 < rows.size()) out += '\n';
    } else if (described) {
      out.append(left_width - row.left_width + 2, ' ');
      append_wrapped(out, row.right, help_column, width, row.tail);
    }
    out += '\n';
  }
}

Row option_row(const ArgRow& arg, bool any_short, const Paint& paint) {
  std::string plain_text;
  std::string styled;
  // Long-only options line their -- up under options that have a short name.
  if (arg.short_name == '\0' && any_short) {
    plain_text += "    ";
    styled += "    ";
  }
  for (const Cell& part : option_cell(arg)) {
    plain_text += part.text;
    switch (part.part) {
      case CellPart::Name:
        styled += paint.literal(part.text);
        break;
      case CellPart::Value:
        styled += paint.placeholder(part.text);
        break;
      case CellPart::Separator:
        styled += part.text;
        break;
    }
  }
  const std::size_t width = display_width(plain_text);
  return described_row(std::move(styled), width, arg);
}

// A usage broken between words so that "Usage: " and it fit `width`.
StyledText wrapped_usage(StyledText usage, std::size_t width) {
  // Continuation lines start under the first word after "Usage: ".
  constexpr std::size_t indent = std::string_view("Usage: ").size();
  return wrapped(std::move(usage), width, indent, indent);
}

}  // namespace

std::string usage_line(const StyledText& usage, const Paint& paint, std::size_t width) {
  return paint.heading("Usage:") + " " + paint.styled(wrapped_usage(usage, width)) + "\n";
}

namespace {

// Help is wrapped to the terminal, but lines longer than this are hard to
// read whatever the terminal's width.
constexpr std::size_t widest_help = 100;

}  // namespace

std::string default_note(const ArgRow& arg) {
  if (!arg.default_value || arg.action == Action::SetTrue) return {};
  // "(default: 500)" in the help text already says it.
  const std::string stated = "default: " + shown_default(arg);
  if (arg.help.find(stated) != std::string_view::npos) return {};
  return "[" + stated + "]";
}

std::string values_note(const ArgRow& arg) {
  if (!arg.choices.empty()) return "[possible values: " + choices_list(arg) + "]";
  if (!narrows(arg)) return {};
  return "[" + range_note(arg) + "]";
}

std::string environment_note(const ArgRow& arg) {
  if (arg.env.empty()) return {};
  return "[env: " + std::string(arg.env) + "]";
}

std::string notes(const ArgRow& arg, bool with_default) {
  std::string out;
  for (const std::string& note :
       {environment_note(arg), with_default ? default_note(arg) : "", values_note(arg)}) {
    if (note.empty()) continue;
    if (!out.empty()) out += ' ';
    out += note;
  }
  return out;
}

std::string described(const ArgRow& arg, bool with_default) {
  std::string text(trimmed_help(arg.help));
  const std::string note = notes(arg, with_default);
  if (!text.empty() && !note.empty()) text += ' ';
  return text + note;
}

namespace {

// Whether `arg` is a member of its command's required group, which usage
// writes as one: "<FIRST|--second <SECOND>>".
bool in_required_group(const CommandRow& command, const ArgRow& arg) {
  return command.group && command.group->required &&
         std::ranges::any_of(command.group->member_places,
                             [&](std::uint16_t place) { return &command.args[place] == &arg; });
}

// The path, with the required positionals of each command above after its
// name, as a line must give them before the next name.
void append_path(Message& out, std::string_view path, const CommandRow& command,
                 std::span<const CommandRow* const> above) {
  const auto required_positionals = [](const CommandRow* level) {
    return std::ranges::any_of(shown(*level).positionals,
                               [](const ArgRow* arg) { return arg->required; });
  };
  std::vector<std::string_view> names;  // below the root, in path order
  for (std::size_t i = 1; i < above.size(); ++i) names.push_back(above[i]->name);
  if (!above.empty()) names.push_back(command.name);
  std::size_t named = 0;
  for (const std::string_view name : names) named += 1 + name.size();
  if (std::ranges::none_of(above, required_positionals) || path.size() < named) {
    out.emphasised(path, Emphasis::Literal);
    return;
  }
  out.emphasised(path.substr(0, path.size() - named), Emphasis::Literal);
  for (std::size_t i = 0; i < above.size(); ++i) {
    for (const ArgRow* arg : shown(*above[i]).positionals) {
      if (arg->required) out.text(" ").emphasised(placeholder(*arg), Emphasis::Placeholder);
    }
    out.text(" ").emphasised(names[i], Emphasis::Literal);
  }
}

// A required option as usage writes it: "--name <NAME>", or "--flag".
void append_option(Message& out, const ArgRow& arg) {
  out.emphasised(spelling(arg), Emphasis::Literal);
  if (arg.takes_value()) {
    const ValueForm form = option_value_form(arg);
    out.text(form.before).emphasised(form.value, Emphasis::Placeholder);
  }
}

// A required group's members as one choice: "<FIRST|--second <SECOND>>",
// a group of one "<ONLY>".
void append_required_group(Message& out, const CommandRow& command) {
  out.text(" <");
  bool first = true;
  for (const std::uint16_t place : command.group->member_places) {
    const ArgRow& arg = command.args[place];
    if (!is_shown_arg(arg)) continue;
    if (!first) out.text("|");
    first = false;
    if (arg.is_positional()) {
      out.emphasised(value_name(arg), Emphasis::Placeholder);
    } else {
      append_option(out, arg);
    }
  }
  out.text(">");
}

}  // namespace

StyledText usage(const CommandRow& command, std::string_view path,
                 std::span<const CommandRow* const> above) {
  Message out;
  append_path(out, path, command, above);
  // What the shown view holds, less the built-ins, which every command has.
  const Shown view = shown(command);
  const auto own = [](const ArgRow* arg) { return !arg->is_builtin(); };
  const bool group = command.group && command.group->required;
  if (takes_globals(above) || std::ranges::any_of(view.options, [&](const ArgRow* arg) {
        return own(arg) && !arg->required && !in_required_group(command, *arg);
      })) {
    out.text(" ").emphasised("[OPTIONS]", Emphasis::Placeholder);
  }
  for (const ArgRow* arg : view.options) {
    if (own(arg) && arg->required) append_option(out.text(" "), *arg);
  }
  if (group) append_required_group(out, command);
  for (const ArgRow* arg : view.positionals) {
    if (group && in_required_group(command, *arg)) continue;
    if (arg->last) {
      // Reached only after "--": "[-- <PATH>...]", "-- <PATH>".
      std::string shown = "-- " + value_placeholder(*arg);
      if (arg->action == Action::Append) shown += "...";
      if (!arg->required) shown = "[" + shown + "]";
      out.text(" ").emphasised(shown, Emphasis::Placeholder);
      continue;
    }
    out.text(" ").emphasised(placeholder(*arg), Emphasis::Placeholder);
  }
  // A command whose subcommands are all hidden shows none to give; one
  // that requires one still says so.
  if (command.subcommand_required || !view.subcommands.empty()) {
    out.text(" ").emphasised(command.subcommand_required ? required_command : optional_command,
                             Emphasis::Placeholder);
  }
  return out.done();
}

StyledText help_command_usage(std::string_view path) {
  return Message()
      .emphasised(path, Emphasis::Literal)
      .text(" ")
      .emphasised(command_names, Emphasis::Placeholder)
      .done();
}

std::string long_help(const CommandRow& command, std::string_view path, Format format,
                      std::span<const CommandRow* const> above) {
  format.width = std::min(format.width, widest_help);
  const Paint paint(format.color);
  std::string out;
  if (!command.before_help.empty()) {
    append_wrapped(out, trimmed_help(command.before_help), 0, format.width);
    out += "\n\n";
  }
  if (!command.about.empty()) {
    append_wrapped(out, command.about, 0, format.width);
    out += "\n\n";
  }
  out += usage_line(usage(command, path, above), paint, format.width);

  const Shown view = shown(command);
  std::vector<Row> commands;
  for (const ShownCommand& sub : view.subcommands) {
    commands.push_back({paint.literal(sub.name), display_width(sub.name), sub.listed_about()});
  }
  append_section(out, "Commands", commands, paint, format.width);

  std::vector<Row> arguments;
  for (const ArgRow* arg : view.positionals) {
    const std::string shown_placeholder = placeholder(*arg);
    arguments.push_back(described_row(paint.placeholder(shown_placeholder),
                                      display_width(shown_placeholder), *arg));
  }
  append_section(out, "Arguments", arguments, paint, format.width);

  // Long-only options line up under those with a letter in every section.
  const std::vector<OptionSection> sections = option_sections(command, above);
  const bool any_short = std::ranges::any_of(sections, [](const OptionSection& section) {
    return std::ranges::any_of(section.options,
                               [](const ArgRow* arg) { return arg->short_name != '\0'; });
  });
  for (const OptionSection& section : sections) {
    std::vector<Row> option_rows;
    for (const ArgRow* arg : section.options) {
      option_rows.push_back(option_row(*arg, any_short, paint));
    }
    append_section(out, section.heading, option_rows, paint, format.width);
  }
  if (!command.after_help.empty()) {
    out += "\n";
    append_wrapped(out, trimmed_help(command.after_help), 0, format.width);
    out += "\n";
  }
  return out;
}

std::string help_command_help(std::string_view path, Format format) {
  format.width = std::min(format.width, widest_help);
  const Paint paint(format.color);
  std::string out;
  append_wrapped(out, builtin::help_command_about, 0, format.width);
  out += "\n\n" + usage_line(help_command_usage(path), paint, format.width);
  append_section(out, "Arguments",
                 {{paint.placeholder(command_names), display_width(command_names),
                   std::string(builtin::help_command_argument_help)}},
                 paint, format.width);
  return out;
}

std::string version_text(const CommandRow& root) {
  return std::string(root.name) + " " + std::string(root.version) + "\n";
}

}  // namespace cmdline::detail

namespace cmdline {

std::string help_text(const Grammar& grammar, std::span<const std::string_view> path,
                      std::string_view program, Format format) {
  const CommandRow& root = grammar.root();
  std::vector<const CommandRow*> along{&root};
  // The program name is whatever the caller was started as: untrusted.
  std::string shown = detail::bounded(program).text;
  for (std::string_view name : path) {
    if (name == builtin::help_command && builtin::has_help_command(*along.back())) {
      return detail::help_command_help(shown + " " + std::string(builtin::help_command), format);
    }
    const CommandRow* sub = detail::find_subcommand(*along.back(), name);
    if (sub == nullptr) break;
    along.push_back(sub);
    shown += " ";
    shown += sub->name;
  }
  const std::span<const CommandRow* const> above(along.data(), along.size() - 1);
  return detail::long_help(*along.back(), shown, format, above);
}

}  // namespace cmdline
