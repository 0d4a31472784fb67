// fish: candidates with their descriptions (word TAB description). The walk
// is the one of model.hpp, written in fish.
#include "model.hpp"
#include "tables.hpp"
#include "ulk/cmdline/generate.hpp"

namespace cmdline {

std::string fish_completion(const Command& root) {
  const std::string program(root.name);
  std::string out =
      "# fish completion for " + program + "; generated from its grammar, do not edit.\n\n";
  out += completion::fish_tables(program, completion::nodes_of(root));
  const std::string body = R"SH(function __%PROG%_complete
  set -l tokens (commandline -opc)
  set -l cur (commandline -ct)
  set -l at ''
  set -l help 0
  set -l skip 0
  set -l skip_kind ''
  set -l ended 0
  set -l trailing 0
  set -l positional 0
  set -l given
  for word in $tokens[2..-1]
    if test $skip -eq 1
      set skip 0
      continue
    end
    test $trailing -eq 1; and continue
    if test $ended -eq 0
      if test "$word" = '--'
        set ended 1
        continue
      end
      if string match -q -- '-?*' $word
        set -l name (string replace -r '=.*' '' -- $word)
        string match -q -- '--*' $word; or set name (string sub -l 2 -- $word)
        set -l found (string split ' ' -- (__%PROG%_option $at $name))
        if test (count $found) -eq 2
          set -a given $found[1]
          if test $found[2] != flag; and test "$word" = "$name"
            set skip 1
            set skip_kind $found[2]
          end
        end
        continue
      end
    end
    # Only a command with subcommands has `help`; elsewhere it is a value.
    if test $ended -eq 0 -a $help -eq 0 -a "$word" = help; and count (__%PROG%_data $at subcommands) >/dev/null
      set help 1
      continue
    end
    if test $ended -eq 0; and set -l child (__%PROG%_child $at $word)
      set at $child
      set given
      set positional 0
      continue
    end
    test $help -eq 1; and continue
    set positional (math $positional + 1)
    set -l limit (__%PROG%_data $at trailing)
    if test -n "$limit"; and test $positional -ge $limit
      set trailing 1
    end
  end
  if test $skip -eq 1
    test "$skip_kind" = path; and __fish_complete_path $cur
    return 0
  end
  test $ended -eq 1 -o $trailing -eq 1; and return 0
  if test $help -eq 0; and string match -q -- '--*=*' $cur
    set -l name (string replace -r '=.*' '' -- $cur)
    set -l found (string split ' ' -- (__%PROG%_option $at $name))
    if test "$found[2]" = path
      for file in (__fish_complete_path (string replace -r '^[^=]*=' '' -- $cur))
        printf '%s=%s\n' $name $file
      end
    end
    return 0
  end
  if test $help -eq 0; and string match -q -- '-*' $cur
    for line in (__%PROG%_data $at options)
      set -l field (string split \t -- $line)
      string match -q -- "$cur*" $field[1]; or continue
      test $field[3] = 0; and contains -- $field[2] $given; and continue
      printf '%s\t%s\n' $field[1] $field[4]
    end
    return 0
  end
  for line in (__%PROG%_data $at subcommands)
    set -l field (string split \t -- $line)
    string match -q -- "$cur*" $field[1]; and printf '%s\t%s\n' $field[1] $field[2]
  end
  for word in (__%PROG%_data $at hidden)
    test "$word" = "$cur"; and echo $word
  end
  return 0
end

complete -c %PROG% -f -a '(__%PROG%_complete)'
)SH";
  return out + completion::with_program(body, program);
}

}  // namespace cmdline
