// A Markdown command reference: every shown command with its usage,
// arguments, options and defaults, as help has them. Hidden entries stay out.
#include <algorithm>
#include <string>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/help.hpp"
#include "text/text.hpp"
#include "text/utf8.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

namespace {

// Help texts are prose, not Markdown: every character Markdown could read
// as markup is escaped (`<EVENT>` is no HTML tag, `|` ends no cell), a
// control character is shown as its escape, and a line that Markdown would
// read as a list item, a rule or a heading ("-x", "1.", "---") starts with
// an escaped character instead. In a table cell a newline is a blank: it
// would end the row.
std::string text(std::string_view plain, bool in_cell = true) {
  std::string out;
  bool line_start = true;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\n') {
      out += in_cell ? ' ' : '\n';
      line_start = !in_cell;
      continue;
    }
    if (const std::size_t size = detail::hiding_size(plain, i); size > 0) {
      append_escaped(out, plain.substr(i, size));
      i += size - 1;
      line_start = false;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      // A printable character beyond ASCII, whole: none is markup.
      const std::size_t size = detail::decode(plain, i).size;
      out.append(plain.substr(i, size));
      i += size - 1;
      line_start = false;
      continue;
    }
    if (line_start) {
      // A number followed by '.' or ')' opens an ordered list.
      std::size_t digits = i;
      while (digits < plain.size() && plain[digits] >= '0' && plain[digits] <= '9') ++digits;
      const bool ordered =
          digits > i && digits < plain.size() && (plain[digits] == '.' || plain[digits] == ')');
      if (ordered) {
        out.append(plain.substr(i, digits - i));
        out += '\\';
        out += plain[digits];
        i = digits;
        line_start = false;
        continue;
      }
      if (std::string_view("-+=~").find(c) != std::string_view::npos) out += '\\';
    }
    if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos) out += '\\';
    out += c;
    line_start = false;
  }
  return out;
}

// Lines as they stand, in a fenced block that no line inside can close (its
// fence is longer than any run of backticks within), with a character that
// hides or acts shown as its escape.
std::string fenced(std::string_view plain) {
  std::size_t run = 0;
  std::size_t longest = 0;
  std::string inner;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    run = plain[i] == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
    if (plain[i] != '\n') {
      if (const std::size_t size = detail::hiding_size(plain, i); size > 0) {
        append_escaped(inner, plain.substr(i, size));
        i += size - 1;
        continue;
      }
    }
    inner += plain[i];
  }
  const std::string fence(std::max<std::size_t>(3, longest + 1), '`');
  return fence + "text\n" + inner + "\n" + fence + "\n";
}

// A code span that no backtick, pipe or newline inside can end: fenced by a
// longer run of backticks than any within, pipes escaped as tables need.
std::string code(std::string_view plain) {
  std::string inner;
  std::size_t run = 0;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
    if (c == '|') {
      inner += "\\|";
    } else if (const std::size_t size = detail::hiding_size(plain, i); size > 0) {
      inner += ' ';
      i += size - 1;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t whole = detail::decode(plain, i).size;
      inner.append(plain.substr(i, whole));
      i += whole - 1;
    } else {
      inner += c;
    }
  }
  const std::string fence(longest + 1, '`');
  const bool padded = longest > 0 || inner.starts_with(' ') || inner.ends_with(' ');
  return padded ? fence + " " + inner + " " + fence : fence + inner + fence;
}

// Empty where help says nothing of the default either: when its text
// already states it.
std::string default_cell(const ArgRow& arg) {
  if (detail::default_note(arg).empty()) return "";
  return code(detail::shown_default(arg));
}

// The help text and its notes, less the default, which has a column.
std::string description(const ArgRow& arg) { return text(detail::described(arg, false)); }

void add_command(std::string& out, std::vector<const CommandRow*>& above, const CommandRow& command,
                 const std::string& path) {
  out += "\n## " + code(path) + "\n\n";
  if (!command.about.empty()) out += text(command.about, false) + "\n\n";
  out += "Usage: " + code(detail::usage(command, path, above).text) + "\n";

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
      out += "| " + name + " | " + text(sub.listed_about()) + " |\n";
    }
  }

  std::string arguments;
  for (const ArgRow* arg : view.positionals) {
    arguments += "| " + code(detail::placeholder(*arg)) + " | " + description(*arg) + " | " +
                 default_cell(*arg) + " |\n";
  }
  if (!arguments.empty()) {
    out += "\n| argument | description | default |\n| --- | --- | --- |\n" + arguments;
  }

  // The options without a heading first, as every command has them; each
  // heading's after, named above its table.
  for (const detail::OptionSection& section : detail::option_sections(command, above)) {
    if (section.heading != detail::options_heading) {
      out += "\n" + text(std::string(section.heading) + ":") + "\n";
    }
    out += "\n| option | description | default |\n| --- | --- | --- |\n";
    for (const ArgRow* arg : section.options) {
      out += "| " + code(detail::plain(detail::option_cell(*arg))) + " | " + description(*arg) +
             " | " + default_cell(*arg) + " |\n";
    }
  }

  // The text after its help, as it stands: in a block, so that no line of
  // it is read as Markdown.
  if (const std::string_view after = detail::trimmed_help(command.after_help); !after.empty()) {
    out += "\n" + fenced(after);
  }

  above.push_back(&command);
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command != nullptr) {
      add_command(out, above, *sub.command, path + " " + std::string(sub.name));
    }
  }
  above.pop_back();
}

}  // namespace

std::string markdown_reference(const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  std::string out = "# " + code(std::string(root.name)) + " command reference\n\n";
  // Named by the request every program answers, not by a tool of its build.
  out += "<!-- Generated from the grammar (`" + detail::variable_for(root, "GRAMMAR") +
         "=markdown " + std::string(root.name) + "`); do not edit. -->\n\n";
  out += text(std::string(root.name) + " " + std::string(root.version)) +
         ". Every command below also takes `-h`/`--help`; `" + std::string(root.name) +
         " help COMMAND...` prints the same help.\n";
  std::vector<const CommandRow*> above;
  add_command(out, above, root, std::string(root.name));
  return out;
}

}  // namespace cmdline
