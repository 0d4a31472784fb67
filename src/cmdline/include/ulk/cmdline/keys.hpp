// Values read by keys checked while the program compiles. For a grammar
// that is constant data, `cmdline::key<root, "list limit">` names the
// argument `limit` of the command `list` (the names of the commands from
// the root, then the id): a path that names no argument does not compile,
// and the key's type is its kind's, so that asking a path argument for a
// std::string, or a list for one value, does not compile either.
//
//   constexpr auto limit = cmdline::key<notes, "list limit">;
//   std::optional<std::uint32_t> shown = cmdline::take(list_matches, limit);
//
// The run-time forms (Matches::take_one, take_all, take_list) stay for a
// grammar built at run time, and say a wrong id or type as an exception.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

// The type a value of `kind` is read as: what take_one must be asked for.
template <ValueKind Kind>
struct kind_value;
template <>
struct kind_value<ValueKind::Text> {
  using type = std::string;
};
template <>
struct kind_value<ValueKind::Flag> {
  using type = bool;
};
template <>
struct kind_value<ValueKind::U64> {
  using type = std::uint64_t;
};
template <>
struct kind_value<ValueKind::U32> {
  using type = std::uint32_t;
};
template <>
struct kind_value<ValueKind::Path> {
  using type = std::filesystem::path;
};
template <>
struct kind_value<ValueKind::I64> {
  using type = std::int64_t;
};
template <>
struct kind_value<ValueKind::F64> {
  using type = double;
};
template <ValueKind Kind>
using kind_value_t = typename kind_value<Kind>::type;

// The path of an argument as a template argument: "list limit".
template <std::size_t N>
struct ArgPath {
  char text[N]{};
  // NOLINTNEXTLINE(google-explicit-constructor): written as a string literal
  consteval ArgPath(const char (&path)[N]) { std::copy_n(path, N, text); }
  [[nodiscard]] constexpr std::string_view view() const { return {text, N - 1}; }
};

// A checked key: the argument's id, and the type its values are read as;
// `List`: the argument takes several (Action::Append).
template <class T, bool List>
struct Key {
  std::string_view id;
};

namespace detail {

// What a key needs of the argument `path` names below a command. By value,
// with no pointer: a sanitized build's pointer tests are no constant
// expressions.
struct ArgFacts {
  bool found = false;
  std::string_view id;
  ValueKind kind = ValueKind::Text;
  Action action = Action::Store;
};

[[nodiscard]] consteval ArgFacts arg_at(const Command& command, std::string_view path) {
  // A loop of its own, not find(), for the same reason.
  std::size_t blank = 0;
  while (blank < path.size() && path[blank] != ' ') ++blank;
  if (blank == path.size()) {
    for (const Arg& arg : command.args) {
      if (arg.id == path)
        return {.found = true, .id = arg.id, .kind = arg.kind, .action = arg.action};
    }
    return {};
  }
  const std::string_view name = path.substr(0, blank);
  for (const Command& sub : command.subcommands) {
    if (sub.name == name) return arg_at(sub, path.substr(blank + 1));
  }
  return {};
}

// Instantiated only for a path that names nothing: the compiler's message
// shows the path.
template <ArgPath Path>
consteval bool no_argument_at() {
  static_assert(Path.text[0] == '\0',
                "cmdline::key: no argument at this path (Path above: the names of the commands "
                "from the root, then the argument's id)");
  return false;
}

template <const Command& Root, ArgPath Path>
consteval auto key_of() {
  constexpr ArgFacts arg = arg_at(Root, Path.view());
  if constexpr (!arg.found) {
    no_argument_at<Path>();
    return Key<bool, false>{};
  } else {
    return Key<kind_value_t<arg.kind>, arg.action == Action::Append>{arg.id};
  }
}

}  // namespace detail

template <const Command& Root, ArgPath Path>
inline constexpr auto key = detail::key_of<Root, Path>();

// The value, or the values, a checked key names, taken from the matches of
// its command.
template <class T>
[[nodiscard]] std::optional<T> take(Matches& matches, Key<T, false> key) {
  return matches.take_one<T>(key.id);
}
template <class T>
[[nodiscard]] std::vector<T> take(Matches& matches, Key<T, true> key) {
  return matches.take_list<T>(key.id);
}
// Where its value came from, without taking it.
template <class T, bool List>
[[nodiscard]] std::optional<ValueSource> source_of(const Matches& matches, Key<T, List> key) {
  return matches.source_of(key.id);
}

}  // namespace cmdline
