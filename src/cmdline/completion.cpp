// Shell completions. Each shell gets the same two tables, written as case
// statements from the grammar, and the same small walker: follow the words
// typed so far through subcommands (skipping options and their values), then
// offer what the command reached accepts next.
#include <algorithm>
#include <string>
#include <vector>

#include "cmdline/generate.hpp"

namespace cmdline {

namespace {

struct Node {
  std::string path;                      // "" for the root, "live start" below it
  std::vector<std::string> subcommands;  // shown, and `help`
  std::vector<std::string> hidden;       // completed only once typed in full
  std::vector<std::string> options;
  std::vector<std::string> values;                            // options that take the next word
  std::vector<std::string> files;                             // of those, the ones that take a path
  std::vector<std::pair<std::string, std::string>> children;  // word -> child path
};

std::vector<std::string> option_names(const Arg& arg) {
  std::vector<std::string> names;
  if (!arg.long_name.empty()) names.push_back("--" + std::string(arg.long_name));
  if (arg.short_name != '\0') names.push_back(std::string{'-', arg.short_name});
  return names;
}

void collect(const Command& command, const std::string& path, std::vector<Node>& nodes) {
  Node node;
  node.path = path;
  std::vector<const Arg*> args;
  for (const Arg& arg : command.args) args.push_back(&arg);
  for (const Arg* builtin : builtin::options_of(command)) args.push_back(builtin);
  for (const Arg* arg : args) {
    if (arg->is_positional() || arg->hidden) continue;
    for (const std::string& name : option_names(*arg)) {
      node.options.push_back(name);
      if (arg->takes_value()) node.values.push_back(name);
      if (arg->takes_value() && arg->kind == ValueKind::Path) node.files.push_back(name);
    }
  }
  for (const Command& sub : command.subcommands) {
    const std::string child =
        path.empty() ? std::string(sub.name) : path + " " + std::string(sub.name);
    (sub.hidden ? node.hidden : node.subcommands).emplace_back(sub.name);
    if (!sub.hidden_alias.empty()) node.hidden.emplace_back(sub.hidden_alias);
    node.children.emplace_back(sub.name, child);
    if (!sub.hidden_alias.empty()) node.children.emplace_back(sub.hidden_alias, child);
  }
  if (builtin::has_help_command(command)) node.subcommands.emplace_back(builtin::help_command);
  nodes.push_back(node);
  for (const Command& sub : command.subcommands) {
    collect(sub, path.empty() ? std::string(sub.name) : path + " " + std::string(sub.name), nodes);
  }
}

std::vector<Node> nodes_of(const Command& root) {
  std::vector<Node> nodes;
  collect(root, "", nodes);
  return nodes;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The two lookups every shell script needs, as `case` arms: `data PATH WHAT`
// prints a list, `child PATH WORD` the path a subcommand word leads to.
struct Arms {
  std::vector<std::pair<std::string, std::string>> data;   // "path|what" -> words
  std::vector<std::pair<std::string, std::string>> child;  // "path|word" -> path
};

Arms arms_of(const Command& root) {
  Arms arms;
  for (const Node& node : nodes_of(root)) {
    const auto add = [&](std::string_view what, const std::vector<std::string>& words) {
      if (!words.empty())
        arms.data.emplace_back(node.path + "|" + std::string(what), joined(words));
    };
    add("subcommands", node.subcommands);
    add("hidden", node.hidden);
    add("options", node.options);
    add("values", node.values);
    add("files", node.files);
    for (const auto& [word, child] : node.children)
      arms.child.emplace_back(node.path + "|" + word, child);
  }
  return arms;
}

std::string program_of(const Command& root) { return std::string(root.name); }

// The walkers are written with %PROG% for the program's name.
std::string with_program(std::string body, std::string_view program) {
  constexpr std::string_view placeholder = "%PROG%";
  for (auto at = body.find(placeholder); at != std::string::npos;
       at = body.find(placeholder, at + program.size())) {
    body.replace(at, placeholder.size(), program);
  }
  return body;
}

// `case` arms of the two lookups, for the Bourne-style shells.
std::string case_functions(const std::string& program, const Arms& arms, std::string_view print) {
  std::string out = "_" + program + "_data() {\n  case \"$1|$2\" in\n";
  for (const auto& [key, words] : arms.data) {
    out += "    '" + key + "') " + std::string(print) + " '" + words + "' ;;\n";
  }
  out += "  esac\n}\n\n_" + program + "_child() {\n  case \"$1|$2\" in\n";
  for (const auto& [key, child] : arms.child) {
    out += "    '" + key + "') " + std::string(print) + " '" + child + "' ;;\n";
  }
  return out + "    *) return 1 ;;\n  esac\n}\n\n";
}

// Follows the typed words (in `typed`) through subcommands, skipping options
// and their values; leaves the command reached in `at`. Shared by bash and zsh.
constexpr std::string_view bourne_walker = R"SH(
  local at="" help=0 skip=0 ended=0 word child
  for word in "${typed[@]}"; do
    if ((skip)); then skip=0; continue; fi
    if ((!ended)); then
      case $word in
        --) ended=1; continue ;;
        -*)
          [[ $word != *=* && " $(_%PROG%_data "$at" values) " == *" $word "* ]] && skip=1
          continue ;;
      esac
    fi
    if ((!help)) && [[ $word == help && -n $(_%PROG%_data "$at" subcommands) ]]; then
      help=1
      continue
    fi
    child=$(_%PROG%_child "$at" "$word") && at=$child
  done
)SH";

}  // namespace

std::string bash_completion(const Command& root) {
  const std::string p = program_of(root);
  std::string out = "# bash completion for " + p + "; generated from its grammar, do not edit.\n\n";
  out += case_functions(p, arms_of(root), "echo");
  std::string body = R"SH(_%PROG%() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local -a typed=("${COMP_WORDS[@]:1:COMP_CWORD-1}"))SH";
  body += bourne_walker;
  body += R"SH(  COMPREPLY=()
  if ((skip)); then
    if [[ " $(_%PROG%_data "$at" files) " == *" $prev "* ]]; then
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    return 0
  fi
  if ((!ended && !help)) && [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_%PROG%_data "$at" options)" -- "$cur")
    return 0
  fi
  mapfile -t COMPREPLY < <(compgen -W "$(_%PROG%_data "$at" subcommands)" -- "$cur")
  for word in $(_%PROG%_data "$at" hidden); do
    [[ $word == "$cur" ]] && COMPREPLY+=("$word")
  done
  return 0
}

complete -F _%PROG% %PROG%
)SH";
  return out + with_program(body, p);
}

std::string zsh_completion(const Command& root) {
  const std::string p = program_of(root);
  std::string out = "#compdef " + p + "\n# zsh completion for " + p +
                    "; generated from its grammar, do not edit.\n\n";
  out += case_functions(p, arms_of(root), "print -r --");
  std::string body = R"SH(_%PROG%() {
  local cur=${words[CURRENT]} prev=${words[CURRENT-1]}
  local -a typed=("${(@)words[2,CURRENT-1]}") candidates)SH";
  body += bourne_walker;
  body += R"SH(  if ((skip)); then
    [[ " $(_%PROG%_data "$at" files) " == *" $prev "* ]] && _files
    return 0
  fi
  if ((!ended && !help)) && [[ $cur == -* ]]; then
    candidates=(${=$(_%PROG%_data "$at" options)})
  else
    candidates=(${=$(_%PROG%_data "$at" subcommands)})
    for word in ${=$(_%PROG%_data "$at" hidden)}; do
      [[ $word == "$cur" ]] && candidates+=($word)
    done
  fi
  candidates=(${(M)candidates:#${cur}*})
  ((${#candidates})) && compadd -- $candidates
  return 0
}

if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
  _%PROG% "$@"
else
  compdef _%PROG% %PROG%
fi
)SH";
  return out + with_program(body, p);
}

std::string fish_completion(const Command& root) {
  const std::string p = program_of(root);
  const Arms arms = arms_of(root);
  std::string out = "# fish completion for " + p + "; generated from its grammar, do not edit.\n\n";
  out += "function __" + p + "_data\n  switch \"$argv[1]|$argv[2]\"\n";
  for (const auto& [key, words] : arms.data) {
    out += "    case '" + key + "'\n      string split ' ' -- '" + words + "'\n";
  }
  out += "  end\nend\n\n";
  out += "function __" + p + "_child\n  switch \"$argv[1]|$argv[2]\"\n";
  for (const auto& [key, child] : arms.child)
    out += "    case '" + key + "'\n      echo '" + child + "'\n";
  out += "    case '*'\n      return 1\n  end\nend\n\n";
  std::string body = R"SH(function __%PROG%_complete
  set -l tokens (commandline -opc)
  set -l cur (commandline -ct)
  set -l at ''
  set -l help 0
  set -l skip 0
  set -l ended 0
  for word in $tokens[2..-1]
    if test $skip -eq 1
      set skip 0
      continue
    end
    if test $ended -eq 0
      if test "$word" = '--'
        set ended 1
        continue
      end
      if string match -q -- '-*' $word
        if not string match -q -- '*=*' $word; and contains -- $word (__%PROG%_data $at values)
          set skip 1
        end
        continue
      end
    end
    # Only a command with subcommands has `help`; elsewhere it is a value.
    if test $help -eq 0; and test "$word" = help; and count (__%PROG%_data $at subcommands) >/dev/null
      set help 1
      continue
    end
    if set -l child (__%PROG%_child $at $word)
      set at $child
    end
  end
  if test $skip -eq 1
    if contains -- $tokens[-1] (__%PROG%_data $at files)
      __fish_complete_path $cur
    end
    return 0
  end
  if test $ended -eq 0; and test $help -eq 0; and string match -q -- '-*' $cur
    string match -- "$cur*" (__%PROG%_data $at options)
    return 0
  end
  string match -- "$cur*" (__%PROG%_data $at subcommands)
  for word in (__%PROG%_data $at hidden)
    test "$word" = "$cur"; and echo $word
  end
  return 0
end

complete -c %PROG% -f -a '(__%PROG%_complete)'
)SH";
  return out + with_program(body, p);
}

std::string fuzz_dictionary(const Command& root) {
  std::vector<std::string> words{"--", "-", "=", std::string(builtin::help_command)};
  for (const Node& node : nodes_of(root)) {
    for (const auto& [word, child] : node.children) words.push_back(word);
    for (const std::string& option : node.options) {
      words.push_back(option);
    }
    for (const std::string& option : node.values) words.push_back(option + "=");
  }
  std::ranges::sort(words);
  const auto [first, last] = std::ranges::unique(words);
  words.erase(first, last);
  std::string out;
  for (const std::string& word : words) out += "\"" + word + "\"\n";
  return out;
}

}  // namespace cmdline
