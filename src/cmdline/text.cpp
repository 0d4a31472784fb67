// Help, usage, version and error texts: pure functions of the grammar and of
// an error, kept apart from parsing.
#include <algorithm>
#include <utility>

#include "builtins.hpp"
#include "internal.hpp"

namespace cmdline::detail {

namespace {

struct Row {
  std::string left;
  std::string right;
};

void append_section(std::string& out, std::string_view heading, const std::vector<Row>& rows) {
  if (rows.empty()) return;
  std::size_t width = 0;
  for (const Row& row : rows) width = std::max(width, row.left.size());
  out += '\n';
  out += heading;
  out += ":\n";
  for (const Row& row : rows) {
    out += "  ";
    out += row.left;
    if (!row.right.empty()) {
      out.append(width - row.left.size() + 2, ' ');
      out += row.right;
    }
    out += '\n';
  }
}

std::string placeholder(const Arg& arg) {
  std::string name = value_name(arg);
  std::string out = arg.required ? "<" + name + ">" : "[" + name + "]";
  if (arg.action == Action::Append) out += "...";
  return out;
}

std::string described(const Arg& arg) {
  std::string text(arg.help);
  if (arg.default_value && arg.action != Action::SetTrue) {
    if (!text.empty()) text += ' ';
    text += "[default: ";
    text += *arg.default_value;
    text += ']';
  }
  return text;
}

bool is_option(const Arg& arg) { return !arg.is_positional() && !arg.hidden; }

std::vector<const Arg*> visible_options(const Command& command) {
  std::vector<const Arg*> options;
  for (const Arg& arg : command.args) {
    if (is_option(arg)) options.push_back(&arg);
  }
  options.push_back(&help_arg);
  if (!command.version.empty()) options.push_back(&version_arg);
  return options;
}

}  // namespace

std::string value_name(const Arg& arg) {
  if (!arg.value_name.empty()) return std::string(arg.value_name);
  std::string name(arg.id);
  std::ranges::transform(name, name.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return name;
}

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

std::string usage(const Command& command, std::string_view path) {
  std::string out(path);
  const bool any_optional_option = std::ranges::any_of(
      command.args, [](const Arg& arg) { return is_option(arg) && !arg.required; });
  if (any_optional_option) out += " [OPTIONS]";
  for (const Arg& arg : command.args) {
    if (is_option(arg) && arg.required) out += " " + display(arg);
  }
  for (const Arg& arg : command.args) {
    if (arg.is_positional() && !arg.hidden) out += " " + placeholder(arg);
  }
  if (!command.subcommands.empty())
    out += command.subcommand_required ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string long_help(const Command& command, std::string_view path) {
  std::string out;
  if (!command.about.empty()) {
    out += command.about;
    out += "\n\n";
  }
  out += "Usage: " + usage(command, path) + "\n";

  std::vector<Row> commands;
  for (const Command& sub : command.subcommands) {
    if (!sub.hidden) commands.push_back({std::string(sub.name), std::string(sub.about)});
  }
  if (!command.subcommands.empty()) {
    commands.push_back({"help", std::string(help_command_about)});
  }
  append_section(out, "Commands", commands);

  std::vector<Row> arguments;
  for (const Arg& arg : command.args) {
    if (arg.is_positional() && !arg.hidden) arguments.push_back({placeholder(arg), described(arg)});
  }
  append_section(out, "Arguments", arguments);

  const auto options = visible_options(command);
  const bool any_short =
      std::ranges::any_of(options, [](const Arg* arg) { return arg->short_name != '\0'; });
  std::vector<Row> option_rows;
  for (const Arg* arg : options) {
    std::string left;
    if (arg->short_name != '\0') {
      left = std::string{'-', arg->short_name};
      if (!arg->long_name.empty()) left += ", ";
    } else if (any_short) {
      left = "    ";  // lines the -- up under options that have a short name
    }
    if (!arg->long_name.empty()) left += "--" + std::string(arg->long_name);
    if (arg->takes_value()) left += " <" + value_name(*arg) + ">";
    option_rows.push_back({std::move(left), described(*arg)});
  }
  append_section(out, "Options", option_rows);
  return out;
}

std::string help_command_help(std::string_view path) {
  std::string out(help_command_about);
  out += "\n\nUsage: ";
  out += path;
  out += " [COMMAND]...\n";
  append_section(out, "Arguments", {{"[COMMAND]...", "Print help for the subcommand(s)"}});
  return out;
}

std::string version_text(const Command& root) {
  return std::string(root.name) + " " + std::string(root.version) + "\n";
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
  return "unknown";
}

Error raw_error(ErrorKind kind, std::string message) {
  Error error;
  error.kind = kind;
  error.message = std::move(message);
  return error;
}

Error format_error(Error error, const Command& command) {
  if (error.usage.empty()) error.usage = detail::usage(command, command.name);
  return error;
}

std::string error_text(const Error& error) {
  if (error.is_display()) return error.message;
  std::string out = "error: " + error.message + "\n";
  if (!error.tips.empty()) {
    out += '\n';
    for (const std::string& tip : error.tips) out += "  tip: " + tip + "\n";
  }
  if (error.show_usage && !error.usage.empty()) out += "\nUsage: " + error.usage + "\n";
  out += "\nFor more information, try '--help'.\n";
  return out;
}

}  // namespace cmdline
