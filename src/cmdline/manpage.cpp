// The manual page: the root's synopsis and options, then every shown command
// with its usage, arguments and options. Hidden commands stay out, as in help.
#include <cstdio>
#include <string>

#include "cmdline/generate.hpp"
#include "internal.hpp"

namespace cmdline {

namespace {

using detail::described;
using detail::for_each_character;
using detail::placeholder;
using detail::spelled;
using detail::usage;
using detail::value_name;

// Plain text as roff: no request can start a line, backslashes and hyphens
// stay themselves, and non-ASCII characters become named glyphs so that
// the page needs no input encoding.
std::string roff(std::string_view text) {
  std::string out;
  for_each_character(text, [&](const detail::Character& character, std::string_view) {
    const char32_t c = character.code_point;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if ((c == '.' || c == '\'') && (out.empty() || out.back() == '\n')) {
      out += "\\&";
      out += static_cast<char>(c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\[u%04X]", static_cast<unsigned>(c));
      out += code;
    }
  });
  return out;
}

std::string bold(std::string_view text) { return "\\fB" + roff(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + roff(text) + "\\fR"; }

void describe_args(std::string& out, const Command& command) {
  for (const Arg& arg : command.args) {
    if (!arg.is_positional() || arg.hidden) continue;
    out += ".TP\n" + italic(placeholder(arg)) + "\n";
    if (const std::string text = described(arg); !text.empty()) out += roff(text) + "\n";
  }
  for (const Arg& arg : command.args) {
    if (arg.is_positional() || arg.hidden) continue;
    std::string names;
    if (arg.short_name != '\0') names += bold(std::string{'-', arg.short_name}) + ", ";
    if (!arg.long_name.empty()) names += bold("--" + std::string(arg.long_name));
    if (arg.takes_value()) names += " " + italic("<" + value_name(arg) + ">");
    out += ".TP\n" + names + "\n";
    if (const std::string text = described(arg); !text.empty()) out += roff(text) + "\n";
  }
}

void describe_commands(std::string& out, const Command& command, const std::string& path) {
  for (const Command& sub : command.subcommands) {
    if (sub.hidden) continue;
    const std::string sub_path = path + " " + std::string(sub.name);
    out += ".SS \"" + roff(sub_path) + "\"\n";
    if (!sub.about.empty()) out += roff(sub.about) + "\n";
    out += ".PP\n" + bold(sub_path) + roff(usage(sub, "").text) + "\n";
    describe_args(out, sub);
    describe_commands(out, sub, sub_path);
  }
}

}  // namespace

std::string man_page(const Command& root) {
  const std::string name(root.name);
  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  std::string out = ".\\\" Generated from the grammar of " + name + "; do not edit.\n";
  out += ".TH " + roff(upper) + " 1 \"\" \"" + roff(name + " " + std::string(root.version)) +
         "\" \"User Commands\"\n";
  out += ".SH NAME\n" + roff(name) + " \\- " + roff(root.about) + "\n";
  out += ".SH SYNOPSIS\n" + bold(name) + roff(usage(root, "").text) + "\n";
  out += ".SH DESCRIPTION\n" + roff(root.about) + "\n";
  out += ".SH OPTIONS\n";
  for (const Arg* arg : builtin::options_of(root)) {
    out += ".TP\n" + bold(std::string{'-', arg->short_name}) + ", " + bold(spelled(*arg)) + "\n" +
           roff(arg->help) + "\n";
  }
  describe_args(out, root);
  out += ".SH COMMANDS\n";
  describe_commands(out, root, name);
  return out;
}

}  // namespace cmdline
