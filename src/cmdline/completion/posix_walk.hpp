// The walk over the typed words (see model.hpp), in the shell language bash
// and zsh share. It sets the caller's locals: at (the command reached), help,
// skip and skip_kind (the next word is an option's value, of that kind),
// ended (after `--`), trailing (a trailing list has begun), given (the ids of
// the options given to the command reached).
#pragma once

#include <string_view>

namespace cmdline::completion {

inline constexpr std::string_view posix_walk = R"SH(_%PROG%_walk() {
  at="" help=0 skip=0 skip_kind="" ended=0 trailing=0 given=" "
  local word name found child limit positional=0
  for word in "$@"; do
    if ((skip)); then skip=0; continue; fi
    ((trailing)) && continue
    if ((!ended)); then
      case $word in
        --) ended=1; continue ;;
        -?*)
          if [[ $word == --* ]]; then name=${word%%=*}; else name=${word:0:2}; fi
          if found=$(_%PROG%_option "$at" "$name"); then
            given+="${found%% *} "
            if [[ ${found#* } != flag && $word == "$name" ]]; then
              skip=1 skip_kind=${found#* }
            fi
          fi
          continue ;;
      esac
    fi
    if ((!ended && !help)) && [[ $word == help && -n $(_%PROG%_data "$at" subcommands) ]]; then
      help=1
      continue
    fi
    if ((!ended)) && child=$(_%PROG%_child "$at" "$word"); then
      at=$child given=" " positional=0
      continue
    fi
    ((help)) && continue
    positional=$((positional + 1))
    limit=$(_%PROG%_data "$at" trailing)
    [[ -n $limit ]] && ((positional >= limit)) && trailing=1
  done
  return 0
}

)SH";

}  // namespace cmdline::completion
