// Uses of the public surface that must not compile, each between the
// markers `#if TRAP == N` (the test compiles the file once for each, and
// once with TRAP 0, which must compile): a grammar that would point at
// freed storage, a row or a table copied away from the places its offsets
// name, and a value asked of a compiled grammar by a path that
// names nothing or as a type its kind is not.
#include <optional>
#include <string>

#include "ulk/cmdline/cmdline.hpp"
#include "ulk/cmdline/keys.hpp"

namespace {

using cmdline::Action;
using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueKind;

constexpr Arg list_args[] = {
    {.id = "limit", .kind = ValueKind::U32, .long_name = "limit"},
    {.id = "out", .kind = ValueKind::Path, .long_name = "out"},
    {.id = "tag", .action = Action::Append, .long_name = "tag"},
};
constexpr Command subs[] = {{.name = "list", .args = list_args}};
constexpr Command root{.name = "notes", .subcommands = subs};

#if TRAP == 0
// What compiles: a grammar compiled at run time is held by value, and each
// checked key reads its kind's type.
[[maybe_unused]] cmdline::Grammar make(const Command& command) { return cmdline::Grammar(command); }
[[maybe_unused]] void read(cmdline::Matches& list) {
  [[maybe_unused]] const std::optional<std::uint32_t> limit =
      cmdline::take(list, cmdline::key<root, "list limit">);
  [[maybe_unused]] const std::vector<std::string> tags =
      cmdline::take(list, cmdline::key<root, "list tag">);
}
#elif TRAP == 1
// expect: from 'const cmdline::CommandRow' to 'cmdline::Grammar'
[[maybe_unused]] cmdline::Grammar make(const Command& command) {
  cmdline::Grammar grammar(command);
  return grammar.root();  // the row dies with `grammar`
}
#elif TRAP == 2
// expect: no argument at this path
[[maybe_unused]] void read(cmdline::Matches& list) {
  (void)cmdline::take(list, cmdline::key<root, "list limt">);
}
#elif TRAP == 3
// expect: conversion from 'optional<std::filesystem::__cxx11::path>'
[[maybe_unused]] void read(cmdline::Matches& list) {
  [[maybe_unused]] const std::optional<std::uint32_t> out =
      cmdline::take(list, cmdline::key<root, "list out">);
}
#elif TRAP == 4
// expect: conversion from 'std::vector<std::__cxx11::basic_string<char> >'
[[maybe_unused]] void read(cmdline::Matches& list) {
  [[maybe_unused]] const std::optional<std::string> tag =
      cmdline::take(list, cmdline::key<root, "list tag">);
}
#elif TRAP == 5
// expect: 'constexpr cmdline::CommandRow::CommandRow(const cmdline::CommandRow&)' is private
[[maybe_unused]] void copy(const cmdline::Grammar& grammar) {
  // A copy's offsets would name other places.
  [[maybe_unused]] const cmdline::CommandRow row = grammar.root();
}
#elif TRAP == 6
// expect: use of deleted function
// 'cmdline::CompiledGrammar<{anonymous}::root>::CompiledGrammar(const
[[maybe_unused]] void copy() { [[maybe_unused]] const auto table = cmdline::compiled<root>; }
#endif

}  // namespace
