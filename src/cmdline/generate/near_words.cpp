// Words in their own right near a grammar's names, found at build time: a
// typed word that is one was meant as typed, and no tip may run a command
// in its place ("top" is no slip of "stop").
#include <algorithm>

#include "text/similarity.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

namespace {

// The utilities POSIX.1-2017 specifies (Shell and Utilities, chapter 4):
// the commands of other tools a user may type at any shell.
constexpr std::string_view posix_utilities[] = {
    "admin",   "alias",  "ar",       "asa",      "at",         "awk",      "basename", "batch",
    "bc",      "bg",     "c99",      "cal",      "cat",        "cd",       "cflow",    "chgrp",
    "chmod",   "chown",  "cksum",    "cmp",      "comm",       "command",  "compress", "cp",
    "crontab", "csplit", "ctags",    "cut",      "cxref",      "date",     "dd",       "delta",
    "df",      "diff",   "dirname",  "du",       "echo",       "ed",       "env",      "ex",
    "expand",  "expr",   "false",    "fc",       "fg",         "file",     "find",     "fold",
    "fort77",  "fuser",  "gencat",   "get",      "getconf",    "getopts",  "grep",     "hash",
    "head",    "iconv",  "id",       "ipcrm",    "ipcs",       "jobs",     "join",     "kill",
    "lex",     "link",   "ln",       "locale",   "localedef",  "logger",   "logname",  "lp",
    "ls",      "m4",     "mailx",    "make",     "man",        "mesg",     "mkdir",    "mkfifo",
    "more",    "mv",     "newgrp",   "nice",     "nl",         "nm",       "nohup",    "od",
    "paste",   "patch",  "pathchk",  "pax",      "pr",         "printf",   "prs",      "ps",
    "pwd",     "qalter", "qdel",     "qhold",    "qmove",      "qmsg",     "qrerun",   "qrls",
    "qselect", "qsig",   "qstat",    "qsub",     "read",       "renice",   "rm",       "rmdel",
    "rmdir",   "sact",   "sccs",     "sed",      "sh",         "sleep",    "sort",     "split",
    "strings", "strip",  "stty",     "tabs",     "tail",       "talk",     "tee",      "test",
    "time",    "touch",  "tput",     "tr",       "true",       "tsort",    "tty",      "type",
    "ulimit",  "umask",  "unalias",  "uname",    "uncompress", "unexpand", "unget",    "uniq",
    "unlink",  "uucp",   "uudecode", "uuencode", "uustat",     "uux",      "val",      "vi",
    "wait",    "wc",     "what",     "who",      "write",      "xargs",    "yacc",     "zcat",
};

// Walks the whole command tree depth first into one flat list, so a word is later weighed against
// names of every level and not only of the root. The list holds views, so the grammar has to
// outlive it. A name met twice does no harm: it only repeats a test.
void collect_names(const CommandRow& command, std::vector<std::string_view>& names) {
  names.push_back(command.name);
  if (!command.hidden_alias.empty()) names.push_back(command.hidden_alias);
  if (!command.alias.empty()) names.push_back(command.alias);
  for (const ArgRow& arg : command.args) {
    if (!arg.long_name.empty()) names.push_back(arg.long_name);
    // The values an argument accepts count as names too, since they can be mistyped like a
    // command.
    names.insert(names.end(), arg.choices.begin(), arg.choices.end());
  }
  for (const CommandRow& sub : command.subcommands) collect_names(sub, names);
}

// Spelled as a plain range, so no locale can widen it. The empty word needs its own test, because
// all_of is true of nothing. Capitals, digits, hyphens and apostrophes all rule a word out.
bool lower_case_letters(std::string_view word) {
  return !word.empty() && std::ranges::all_of(word, [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::vector<std::string> near_words(const Grammar& grammar, std::string_view word_list) {
  const CommandRow& root = grammar.root();
  std::vector<std::string_view> names;
  collect_names(root, names);
  // These two are added by hand, whether or not a row of the grammar bears them.
  names.push_back(builtin::help_command);
  names.push_back("version");
  std::vector<std::string_view> candidates(std::begin(posix_utilities), std::end(posix_utilities));
  // Takes one word per line, the last with or without a newline. With "top\ncat" (7 characters)
  // the first word ends at 3 and the next starts at 4; no newline follows, so the end becomes 7,
  // and 8 stops the loop.
  for (std::size_t at = 0; at < word_list.size();) {
    std::size_t end = word_list.find('\n', at);
    if (end == std::string_view::npos) end = word_list.size();
    std::string_view word = word_list.substr(at, end - at);
    // Has to come before the letter test, which would otherwise refuse every word of a list with
    // CRLF line ends.
    if (word.ends_with('\r')) word.remove_suffix(1);
    if (lower_case_letters(word)) candidates.push_back(word);
    at = end + 1;
  }
  std::vector<std::string> found;
  for (const std::string_view word : candidates) {
    // Built once for each word and then used against all the names.
    const detail::SlipCounter counter(word);
    bool near = false;
    bool a_name = false;
    for (const std::string_view name : names) {
      // A form of any name belongs to the grammar, so it is dropped even if an earlier name had
      // already made it near. Nothing later can change that, hence the break.
      if (detail::is_form_of(word, name)) {
        a_name = true;
        break;
      }
      const std::size_t count = counter.slips(name);
      // One name within reach is enough, and a later distant one does not undo it. The limit is
      // that of the name, not of the typed word.
      near = near || (count > 0 && count <= detail::slips_allowed(name));
    }
    if (near && !a_name) found.emplace_back(word);
  }
  // Sorting puts equal words side by side, which unique needs: "cat" may come from both the table
  // above and the word list.
  std::ranges::sort(found);
  const auto [first, last] = std::ranges::unique(found);
  found.erase(first, last);
  return found;
}

// Each word becomes a literal of its own, and the compiler joins adjacent literals: "cat" and
// "top" end up as the single text "cat\ntop\n". Words go in unescaped, so they must hold no quote
// or backslash, and the name must be a valid identifier.
std::string words_header(std::string_view name, std::span<const std::string> words) {
  std::string out =
      "// Written at build time by near_words: the words in their own right near the\n"
      "// grammar's names.\n"
      "#pragma once\n\n"
      "#include <string_view>\n\n"
      "inline constexpr std::string_view " +
      std::string(name) + " =";
  for (const std::string& word : words) out += "\n    \"" + word + "\\n\"";
  // Without words an empty literal has to stand after the equals sign, or the header would not
  // compile.
  return out + (words.empty() ? " \"\";\n" : ";\n");
}

}  // namespace cmdline
