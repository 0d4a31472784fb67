// The tables of the completion model written as shell lookups. Bash and zsh
// share the POSIX form; fish has its own syntax for the same lookups:
//   data PATH WHAT     lines of: subcommands (word TAB description),
//                      hidden (word), options (spelling TAB id TAB
//                      repeatable TAB description), trailing (a number)
//   option PATH WORD   "id kind" for an option spelling, kind being flag,
//                      value or path; fails for an unknown spelling
//   child PATH WORD    the path a subcommand word leads to; fails otherwise
#pragma once

#include <string>
#include <vector>

#include "model.hpp"

namespace cmdline::completion {

[[nodiscard]] std::string posix_tables(const std::string& program, const std::vector<Node>& nodes);
[[nodiscard]] std::string fish_tables(const std::string& program, const std::vector<Node>& nodes);

}  // namespace cmdline::completion
