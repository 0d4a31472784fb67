// zsh: candidates with their descriptions, aligned, one per line.
#include "model.hpp"
#include "posix_walk.hpp"
#include "tables.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

std::string zsh_completion(const Command& root) {
  const std::string program(root.name);
  std::string out = "#compdef " + program + "\n# zsh completion for " + program +
                    "; generated from its grammar, do not edit.\n\n";
  out += completion::posix_tables(program, completion::nodes_of(root));
  std::string body(completion::posix_walk);
  body += R"SH(# Offers `names`, each shown beside its entry in `descriptions`.
_%PROG%_offer() {
  local -a shown
  local i width=0
  for i in {1..${#names}}; do ((${#names[i]} > width)) && width=${#names[i]}; done
  for i in {1..${#names}}; do
    if [[ -n ${descriptions[i]} ]]; then
      shown+=("${(r:width:)names[i]}  -- ${descriptions[i]}")
    else
      shown+=("${names[i]}")
    fi
  done
  ((${#names})) && compadd -l -d shown -- "${names[@]}"
  return 0
}

_%PROG%() {
  local cur=${words[CURRENT]}
  local at help skip skip_kind ended trailing given
  _%PROG%_walk "${(@)words[2,CURRENT-1]}"
  local name id repeatable description found
  local -a names descriptions
  if ((skip)); then
    [[ $skip_kind == path ]] && _files
    return 0
  fi
  ((ended || trailing)) && return 0
  if ((!help)) && [[ $cur == --*=* ]]; then
    if found=$(_%PROG%_option "$at" "${cur%%=*}") && [[ ${found#* } == path ]]; then
      compset -P '*='
      _files
    fi
    return 0
  fi
  if ((!help)) && [[ $cur == -* ]]; then
    while IFS=$'\t' read -r name id repeatable description; do
      [[ $name == "$cur"* ]] || continue
      [[ $repeatable == 0 && $given == *" $id "* ]] && continue
      names+=("$name") descriptions+=("$description")
    done < <(_%PROG%_data "$at" options)
    _%PROG%_offer
    return 0
  fi
  while IFS=$'\t' read -r name description; do
    [[ $name == "$cur"* ]] || continue
    names+=("$name") descriptions+=("$description")
  done < <(_%PROG%_data "$at" subcommands)
  while IFS= read -r name; do
    [[ -n $name && $name == "$cur" ]] && names+=("$name") descriptions+=("")
  done < <(_%PROG%_data "$at" hidden)
  _%PROG%_offer
}

if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
  _%PROG% "$@"
else
  compdef _%PROG% %PROG%
fi
)SH";
  return out + completion::with_program(body, program);
}

}  // namespace cmdline
