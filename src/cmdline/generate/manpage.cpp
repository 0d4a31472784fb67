// Manual pages, one per shown command as git has them: ulk(1), ulk-send(1),
// ulk-live(1), ulk-live-start(1) ... Hidden commands get none, as they get no
// place in help.
#include <cstdio>
#include <string>

#include "grammar/names.hpp"
#include "grammar/shown.hpp"
#include "output/errors.hpp"
#include "output/help.hpp"
#include "text/text.hpp"
#include "text/utf8.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

namespace {

using detail::for_each_character;
using detail::placeholder;
using detail::usage;
using detail::value_name;

// Plain text as roff: no request can start a line, backslashes and hyphens
// stay themselves, a character that hides or acts is shown as its escape
// (\u{1b}, \u{202e}) rather than handed to groff, and non-ASCII characters become named glyphs
// so that the page needs no input encoding. Only a newline stays itself.
std::string roff(std::string_view text) {
  std::string out;
  for_each_character(text, [&](const detail::Character& character, std::string_view bytes) {
    const char32_t c = character.code_point;
    if (c != '\n' && (!character.valid || detail::hides_or_acts(c))) {
      std::string shown;
      append_escaped(shown, bytes);
      for (char e : shown) out += e == '\\' ? std::string("\\e") : std::string(1, e);
    } else if (c == '\\') {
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

// Roff text broken into input lines of at most 78 bytes, at blanks (a
// longer word stands alone); roff joins them again when it fills lines. A
// line that would start with a control character is kept from being read
// as a request.
std::string filled(std::string_view roffed) {
  // Broken where help breaks its text, by the one rule of wrapping.
  const std::vector<std::size_t> breaks = detail::line_breaks(roffed, {.width = 78});
  std::string out;
  std::size_t from = 0;
  for (std::size_t next = 0; next <= breaks.size(); ++next) {
    const std::size_t end = next < breaks.size() ? breaks[next] : roffed.size();
    const std::string_view line = roffed.substr(from, end - from);
    if (next > 0 && (line.starts_with('.') || line.starts_with('\''))) out += "\\&";
    out.append(line);
    if (end < roffed.size()) out += '\n';
    from = end + 1;
  }
  return out;
}

// Roff text as one argument of a macro line: a double quote would end it.
std::string argument(std::string_view text) {
  std::string out;
  for (char c : roff(text)) out += c == '"' ? std::string("\\(dq") : std::string(1, c);
  for (char& c : out) c = c == '\n' ? ' ' : c;
  return "\"" + out + "\"";
}

// The same, unquoted: blanks kept inside it.
std::string word_argument(std::string_view text) {
  std::string out;
  for (char c : argument(text).substr(1)) out += c == ' ' ? std::string("\\ ") : std::string(1, c);
  out.pop_back();
  return out;
}

std::string bold(std::string_view text) { return "\\fB" + roff(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + roff(text) + "\\fR"; }

// "ulk live start" -> "ulk-live-start", the page's name.
std::string page_name(std::string_view path) {
  std::string out(path);
  for (char& c : out) c = c == ' ' ? '-' : c;
  return out;
}

std::string reference(std::string_view path) { return bold(page_name(path)) + "(1)"; }

std::string described(const ArgRow& arg) {
  const std::string text = detail::described(arg);
  return text.empty() ? std::string() : filled(roff(text)) + "\n";
}

void add_arguments(std::string& out, const detail::Shown& view) {
  std::string section;
  for (const ArgRow* arg : view.positionals) {
    section += ".TP\n" + italic(placeholder(*arg)) + "\n" + described(*arg);
  }
  if (!section.empty()) out += ".SH ARGUMENTS\n" + section;
}

void add_option(std::string& out, const ArgRow* arg) {
  std::string names;
  for (const detail::Cell& part : detail::option_cell(*arg)) {
    switch (part.part) {
      case detail::CellPart::Name:
        names += bold(part.text);
        break;
      case detail::CellPart::Value:
        names += italic(part.text);
        break;
      case detail::CellPart::Separator:
        names += part.text;
        break;
    }
  }
  out += ".TP\n" + names + "\n" + described(*arg);
}

// OPTIONS, then a section for each heading the grammar names (upper-cased,
// as a page's sections are), then GLOBAL OPTIONS.
void add_options(std::string& out, const std::vector<detail::OptionSection>& sections) {
  for (const detail::OptionSection& section : sections) {
    // Quoted only where it has a blank: ".SH OPTIONS", ".SH \"GLOBAL OPTIONS\"".
    const std::string heading = detail::ascii_upper(std::string(section.heading));
    out += ".SH " +
           (heading.find(' ') == std::string::npos ? word_argument(heading) : argument(heading)) +
           "\n";
    for (const ArgRow* arg : section.options) add_option(out, arg);
  }
}

// The variables its arguments read, with the options they stand for.
std::string variables(const std::vector<detail::OptionSection>& sections) {
  std::string section;
  for (const detail::OptionSection& options : sections) {
    for (const ArgRow* arg : options.options) {
      if (arg->env.empty()) continue;
      // Written as the program's own variables are, below.
      section += ".TP\n.B " + roff(arg->env) + "\n" +
                 filled("Stands for " + bold(detail::spelling(*arg)) +
                        " when the command line does not give it.") +
                 "\n";
    }
  }
  return section;
}

// The text after a command's help as the EXAMPLES section: its lines as
// they stand, unfilled (commands to type keep their line breaks), less a
// first line that heads them ("Examples:"), which the section's name says.
std::string examples(std::string_view after_help) {
  std::string_view text = detail::trimmed_help(after_help);
  if (text.empty()) return {};
  const std::size_t first_end = text.find('\n');
  const std::string_view first = text.substr(0, first_end);
  if (first.ends_with(':') && !first.starts_with(' ') && first_end != std::string_view::npos) {
    text.remove_prefix(first_end + 1);
  }
  std::string out = ".nf\n";
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = roff(text.substr(from, end - from));
    // A line is never read as a request.
    out += (line.starts_with('.') || line.starts_with('\'') ? "\\&" : "") + line + "\n";
    from = end + 1;
  }
  return out + ".fi\n";
}

// A section of the program's own roff, if it has any: on lines of its own,
// whether or not the text ends its last line.
void add_section(std::string& out, std::string_view heading, std::string_view text) {
  if (text.empty()) return;
  out += ".SH " + std::string(heading) + "\n" + std::string(text);
  if (!text.ends_with('\n')) out += '\n';
}

void add_page(std::vector<ManPage>& pages, std::vector<const CommandRow*>& above,
              const CommandRow& command, const std::string& path, const std::string& parent,
              const ManSections& sections) {
  const CommandRow& root = above.empty() ? command : *above.front();
  const std::string name = page_name(path);
  const bool is_root = &command == &root;
  std::string out =
      ".\\\" Generated from the grammar of " + std::string(root.name) + "; do not edit.\n";
  out += ".TH " + word_argument(detail::ascii_upper(name)) + " 1 \"" + std::string(sections.date) +
         "\" " + argument(std::string(root.name) + " " + std::string(root.version)) +
         " \"User Commands\"\n";
  out += ".nh\n.ad l\n";  // identifiers are never hyphenated, nor spread apart
  out += ".SH NAME\n" + filled(roff(name) + " \\- " + roff(detail::first_sentence(command.about))) +
         "\n";
  // The path in bold, where the usage begins with it whole (a parent's
  // required positionals between its names are in roman, as arguments are).
  const std::string synopsis = usage(command, path, above).text;
  const std::string_view rest = std::string_view(synopsis).substr(path.size());
  out += ".SH SYNOPSIS\n" +
         filled(synopsis.starts_with(path) && (rest.empty() || rest.front() == ' ')
                    ? bold(path) + roff(rest)
                    : roff(synopsis)) +
         "\n";
  out += ".SH DESCRIPTION\n";
  if (!command.before_help.empty()) {
    out += filled(roff(detail::trimmed_help(command.before_help))) + "\n.PP\n";
  }
  out += filled(roff(command.about)) + "\n.PP\n";
  if (!detail::shown(command).subcommands.empty()) {
    out += filled("Each command below has a page of its own; " + bold(path + " help") + " " +
                  italic("COMMAND") + " prints its help.") +
           "\n";
  } else {
    out += filled(bold(path + " --help") + " prints this page's arguments and options in short.") +
           "\n";
  }
  const detail::Shown view = detail::shown(command);
  if (!command.subcommands.empty()) {
    out += ".SH COMMANDS\n";
    for (const detail::ShownCommand& sub : view.subcommands) {
      if (sub.command == nullptr) continue;  // `help` has no page of its own
      out += ".TP\n" + reference(path + " " + std::string(sub.name)) + "\n" +
             filled(roff(sub.listed_about())) + "\n";
    }
  }
  add_arguments(out, view);
  const std::vector<detail::OptionSection> options = detail::option_sections(command, above);
  add_options(out, options);
  add_section(out, "EXAMPLES", examples(command.after_help));
  add_section(out, "EXIT STATUS", sections.exit_status);
  // The program's own variables (the root's page) after its arguments'.
  std::string environment = variables(options);
  if (is_root) {
    std::string own(sections.environment);
    if (!own.empty() && !own.ends_with('\n')) own += '\n';
    environment += own;
  }
  add_section(out, "ENVIRONMENT", environment);
  std::string see_also = is_root ? "" : reference(parent);
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command == nullptr) continue;
    see_also += (see_also.empty() ? "" : ",\n") + reference(path + " " + std::string(sub.name));
  }
  add_section(out, "SEE ALSO", see_also);  // a lone command refers to none
  pages.push_back({name + ".1", std::move(out), path});
  above.push_back(&command);
  for (const detail::ShownCommand& sub : view.subcommands) {
    if (sub.command == nullptr) continue;
    add_page(pages, above, *sub.command, path + " " + std::string(sub.name), path, sections);
  }
  above.pop_back();
}

}  // namespace

std::vector<ManPage> man_pages(const Grammar& grammar, const ManSections& sections) {
  const CommandRow& root = grammar.root();
  std::vector<ManPage> pages;
  std::vector<const CommandRow*> above;
  add_page(pages, above, root, std::string(root.name), "", sections);
  return pages;
}

StandardSections standard_sections(const Grammar& grammar, std::span<const ExitStatus> statuses) {
  const CommandRow& root = grammar.root();
  StandardSections out;
  // The commands whose usage errors end in a status other than the usual
  // one, by status, the root's included; whether any ends in the usual one.
  std::vector<std::pair<int, std::string>> own;
  bool any_usual = false;
  const auto note = [&](const CommandRow& command, const std::string& path) {
    const int status = detail::usage_status(command);
    if (status == status_usage) {
      any_usual = true;
    } else {
      own.emplace_back(status, path);
    }
  };
  const auto collect = [&](const auto& self, const CommandRow& command,
                           const std::string& path) -> void {
    for (const detail::ShownCommand& sub : detail::shown(command).subcommands) {
      if (sub.command == nullptr) continue;
      const std::string below = path + " " + std::string(sub.name);
      note(*sub.command, below);
      self(self, *sub.command, below);
    }
  };
  note(root, std::string(root.name));
  collect(collect, root, std::string(root.name));
  // Every command ending in one status of its own: that status is simply
  // the one of a line that is not valid.
  const bool one_status = !any_usual && std::ranges::all_of(own, [&](const auto& entry) {
    return entry.first == own.front().first;
  });
  const int usage = one_status ? own.front().first : status_usage;
  if (one_status) own.clear();
  const auto entry = [&](int status, std::string_view engine) -> std::string {
    // The program's own meanings first, then the engine's, lower-cased.
    std::string text;
    for (const ExitStatus& given : statuses) {
      if (given.status == status) text += (text.empty() ? "" : "; or ") + roff(given.meaning);
    }
    if (!engine.empty()) {
      std::string said_by_engine(engine);
      if (!text.empty()) {
        said_by_engine[0] = detail::ascii_lower(said_by_engine[0]);
        text += "; or ";
      }
      text += said_by_engine;
    }
    std::string commands;
    for (const auto& [other, path] : own) {
      if (other == status) commands += (commands.empty() ? "" : ", ") + bold(path);
    }
    if (text.empty() && commands.empty()) return {};  // a status nothing ends with
    std::string said = ".TP\n.B " + std::to_string(status) + "\n" + text;
    if (!commands.empty()) {
      said += std::string(text.empty() ? "The" : "; or the") + " command line of " + commands +
              " is not valid";
    }
    return said + ".\n";
  };
  constexpr std::string_view not_valid = "The command line is not valid";
  const auto engine_usage = [&](int status) {
    return status == usage && (any_usual || one_status) ? not_valid : std::string_view();
  };
  out.exit_status = entry(status_ok, "The command ran, or help or the version was printed") +
                    entry(status_write_failed, "The output could not be written") +
                    entry(status_usage, engine_usage(status_usage)) +
                    entry(status_out_of_memory, "Memory ran out");
  // The other statuses, the program's and its commands', in order, once each.
  std::vector<int> others{usage};
  for (const auto& [status, path] : own) others.push_back(status);
  for (const ExitStatus& given : statuses) others.push_back(given.status);
  std::ranges::sort(others);
  const auto [first, last] = std::ranges::unique(others);
  others.erase(first, last);
  for (const int status : others) {
    if (status > status_out_of_memory) out.exit_status += entry(status, engine_usage(status));
  }
  const auto variable = [&](std::string_view what) {
    return ".TP\n.B " + roff(detail::variable_for(root, what)) + "\n";
  };
  out.environment =
      ".TP\n.B NO_COLOR\nWhen set and not empty: no colour, whatever else is set.\n"
      ".TP\n.B CLICOLOR_FORCE\nWhen set and not 0: colour even when the output is not a "
      "terminal.\n"
      ".TP\n.B CLICOLOR\nWhen 0: no colour.\n"
      ".TP\n.B TERM\nWhen unset or \\fBdumb\\fR: no colour.\n"
      ".TP\n.B COLUMNS\nThe width help is wrapped to when the output is not a terminal; else "
      "100.\n" +
      variable("COMPLETE") +
      "When set to \\fBbash\\fR, \\fBzsh\\fR or \\fBfish\\fR: no command is run; with no words, "
      "the completion script for that shell is printed, which runs the program that "
      "\\fB" +
      roff(detail::variable_for(root, "COMPLETE")) +
      "_PROGRAM\\fR names (as a package installs it), else this program where it lies; after "
      "\\fB\\-\\-\\fR, the candidates for the words that follow.\n" +
      variable("GRAMMAR") +
      "When set to \\fBjson\\fR: no command is run; the grammar is printed as a JSON document, "
      "of the whole program or of the command the words name. \\fBschema\\fR: the JSON Schema "
      "of a structured call of the command the words name. \\fBtools\\fR: the MCP tool list. "
      "\\fBman\\fR: the manual page of the program or of the command the words name. "
      "\\fBmarkdown\\fR: the reference of every command. \\fBpages\\fR: each manual page's file "
      "and the words that name its command, one page a line.\n" +
      variable("OUTPUT") +
      "When \\fBjson\\fR: an error or a warning is written on standard error as one JSON object "
      "a line in place of the prose. Exit statuses do not change.\n" +
      variable("MCP") +
      "When \\fBstdio\\fR: no command line is read; the commands are served as MCP tools, one "
      "JSON-RPC message a line on standard input and output, until input ends.\n";
  return out;
}

}  // namespace cmdline
