// A Markdown command reference: every shown command with its usage,
// arguments, options and defaults, as help has them. Hidden entries stay out.
#include <string>

#include "internal.hpp"
#include "shown.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

namespace {

// Help texts are prose, not Markdown: every character Markdown could read
// as markup is escaped (`<EVENT>` is no HTML tag, `|` ends no cell).
std::string text(std::string_view plain) {
  std::string out;
  for (char c : plain) {
    if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string code(std::string_view plain) { return "`" + std::string(plain) + "`"; }

// Empty where help says nothing of the default either: when its text
// already states it.
std::string default_cell(const Arg& arg) {
  if (detail::default_note(arg).empty()) return "";
  return code(*arg.default_value);
}

void add_command(std::string& out, const Command& command, const std::string& path) {
  out += "\n## " + code(path) + "\n\n";
  if (!command.about.empty()) out += text(command.about) + "\n\n";
  out += "Usage: " + code(detail::usage(command, path).text) + "\n";

  const detail::Shown view = detail::shown(command);
  if (!command.subcommands.empty()) {
    out += "\n| command | description |\n| --- | --- |\n";
    for (const detail::ShownCommand& sub : view.subcommands) {
      std::string name = code(sub.name);
      if (sub.command != nullptr) {  // `help` has no section of its own
        std::string anchor;
        for (char c : path + " " + std::string(sub.name)) anchor += c == ' ' ? '-' : c;
        name = "[" + name + "](#" + anchor + ")";
      }
      out += "| " + name + " | " + text(sub.about) + " |\n";
    }
  }

  std::string arguments;
  for (const Arg* arg : view.positionals) {
    arguments += "| " + code(detail::placeholder(*arg)) + " | " + text(arg->help) + " | " +
                 default_cell(*arg) + " |\n";
  }
  if (!arguments.empty()) {
    out += "\n| argument | description | default |\n| --- | --- | --- |\n" + arguments;
  }

  out += "\n| option | description | default |\n| --- | --- | --- |\n";
  for (const Arg* arg : view.options) {
    out += "| " + code(detail::plain(detail::option_cell(*arg))) + " | " + text(arg->help) + " | " +
           default_cell(*arg) + " |\n";
  }

  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command != nullptr) add_command(out, *sub.command, path + " " + std::string(sub.name));
  }
}

}  // namespace

std::string markdown_reference(const Command& root) {
  std::string out = "# " + code(std::string(root.name)) + " command reference\n\n";
  out += "<!-- Generated from the grammar by `" + std::string(root.name) +
         "-gen markdown`; do not edit. -->\n\n";
  out += text(std::string(root.name) + " " + std::string(root.version)) +
         ". Every command below also takes `-h`/`--help`; `" + std::string(root.name) +
         " help COMMAND...` prints the same help.\n";
  add_command(out, root, std::string(root.name));
  return out;
}

}  // namespace cmdline
