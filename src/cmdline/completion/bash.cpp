// Bash: candidates without descriptions, which bash cannot show.
#include "model.hpp"
#include "posix_walk.hpp"
#include "tables.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

std::string bash_completion(const Command& root) {
  const std::string program(root.name);
  std::string out =
      "# bash completion for " + program + "; generated from its grammar, do not edit.\n\n";
  out += completion::posix_tables(program, completion::nodes_of(root));
  std::string body(completion::posix_walk);
  body += R"SH(# Paths for an option's value. After `--opt=` the prefix stays in the
# candidates unless readline has split the word at the '=' already.
_%PROG%_files() {  # partial path, prefix
  local prefix=${2-} file
  [[ $COMP_WORDBREAKS == *=* ]] && prefix=""
  compopt -o filenames 2>/dev/null
  while IFS= read -r file; do COMPREPLY+=("$prefix$file"); done < <(compgen -f -- "$1")
}

_%PROG%() {
  local cur words cword
  if declare -F _get_comp_words_by_ref >/dev/null; then
    _get_comp_words_by_ref -n =: cur words cword
  else
    words=("${COMP_WORDS[@]}") cword=$COMP_CWORD cur=${COMP_WORDS[COMP_CWORD]}
  fi
  local at help skip skip_kind ended trailing given
  _%PROG%_walk "${words[@]:1:cword-1}"
  COMPREPLY=()
  local name id repeatable description found
  if ((skip)); then
    [[ $skip_kind == path ]] && _%PROG%_files "$cur"
    return 0
  fi
  ((ended || trailing)) && return 0
  if ((!help)) && [[ $cur == --*=* ]]; then
    found=$(_%PROG%_option "$at" "${cur%%=*}") && [[ ${found#* } == path ]] &&
      _%PROG%_files "${cur#*=}" "${cur%%=*}="
    return 0
  fi
  if ((!help)) && [[ $cur == -* ]]; then
    while IFS=$'\t' read -r name id repeatable description; do
      [[ $name == "$cur"* ]] || continue
      [[ $repeatable == 0 && $given == *" $id "* ]] && continue
      COMPREPLY+=("$name")
    done < <(_%PROG%_data "$at" options)
    return 0
  fi
  while IFS=$'\t' read -r name description; do
    [[ $name == "$cur"* ]] && COMPREPLY+=("$name")
  done < <(_%PROG%_data "$at" subcommands)
  while IFS= read -r name; do
    [[ -n $name && $name == "$cur" ]] && COMPREPLY+=("$name")
  done < <(_%PROG%_data "$at" hidden)
  return 0
}

complete -F _%PROG% %PROG%
)SH";
  return out + completion::with_program(body, program);
}

}  // namespace cmdline
