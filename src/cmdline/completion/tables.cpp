/*
 * Prints completion nodes as shell functions that look up a path and a word in one switch. The
 * nodes are first flattened into three lists of keyed lines, which the POSIX and fish writers then
 * print in their own syntax, so both forms hold the same content. A generated function prints the
 * lines of a known key and returns 1 for any other.
 */
#include "tables.hpp"

namespace cmdline::completion {

namespace {

struct Entry {
  std::string key;                 // "path|what" or "path|word"
  std::vector<std::string> lines;  // printed one per line
};

struct Lookups {
  std::vector<Entry> data;
  std::vector<Entry> option;
  std::vector<Entry> child;
};

// The walk skips the next word for every kind but flag; path and value differ only in what is
// offered for that word.
std::string kind_of(const OptionSpelling& option) {
  if (!option.takes_value) return "flag";
  return option.value == ValueCompletion::Files ? "path" : "value";
}

Lookups lookups_of(const std::vector<Node>& nodes) {
  Lookups lookups;
  for (const Node& node : nodes) {
    const auto add = [&](std::string_view what, std::vector<std::string> lines) {
      // An empty list gets no entry, so its lookup fails: printf without arguments would still
      // print a blank line. The scripts also rely on this to tell that a command has no
      // subcommands.
      if (!lines.empty()) lookups.data.push_back({node.path + "|" + std::string(what), lines});
    };
    std::vector<std::string> subcommands;
    for (const Candidate& sub : node.subcommands)
      subcommands.push_back(sub.word + "\t" + sub.description);
    add("subcommands", subcommands);
    add("hidden", node.hidden);
    std::vector<std::string> options;
    for (const OptionSpelling& option : node.options) {
      options.push_back(option.spelling + "\t" + option.id + "\t" +
                        (option.repeatable ? "1" : "0") + "\t" + option.description);
      // Each spelling has its own key but shares the id: under "live", a flag "-m" with id "mute"
      // gives key "live|-m" and line "mute flag".
      lookups.option.push_back(
          {node.path + "|" + option.spelling, {option.id + " " + kind_of(option)}});
    }
    add("options", options);
    if (node.trailing != 0) add("trailing", {std::to_string(node.trailing)});
    // Built-in `help` is not among the children, so the walk has to test for that word before it
    // looks up a child.
    for (const auto& [word, child] : node.children)
      lookups.child.push_back({node.path + "|" + word, {child}});
  }
  return lookups;
}

std::string posix_function(const std::string& name, const std::vector<Entry>& entries) {
  std::string out = name + "() {\n  case \"$1|$2\" in\n";
  for (const Entry& entry : entries) {
    // printf repeats its format for each argument, so one call prints all lines, and a % in a
    // description stays plain text.
    out += "    " + sh_quoted(entry.key) + ") printf '%s\\n'";
    for (const std::string& line : entry.lines) out += " " + sh_quoted(line);
    out += " ;;\n";
  }
  return out + "    *) return 1 ;;\n  esac\n}\n\n";
}

std::string fish_function(const std::string& name, const std::vector<Entry>& entries) {
  std::string out = "function " + name + "\n  switch \"$argv[1]|$argv[2]\"\n";
  for (const Entry& entry : entries) {
    out += "    case " + fish_quoted(entry.key) + "\n      printf '%s\\n'";
    for (const std::string& line : entry.lines) out += " " + fish_quoted(line);
    out += "\n";
  }
  // A quoted '*' is still a wildcard in a fish case and the first match wins, so this default must
  // come last.
  return out + "    case '*'\n      return 1\n  end\nend\n\n";
}

}  // namespace

std::string posix_tables(const std::string& program, const std::vector<Node>& nodes) {
  const Lookups lookups = lookups_of(nodes);
  return posix_function("_" + program + "_data", lookups.data) +
         posix_function("_" + program + "_option", lookups.option) +
         posix_function("_" + program + "_child", lookups.child);
}

// The scripts call these functions by name, with two leading underscores in fish and one in the
// POSIX form.
std::string fish_tables(const std::string& program, const std::vector<Node>& nodes) {
  const Lookups lookups = lookups_of(nodes);
  return fish_function("__" + program + "_data", lookups.data) +
         fish_function("__" + program + "_option", lookups.option) +
         fish_function("__" + program + "_child", lookups.child);
}

}  // namespace cmdline::completion
