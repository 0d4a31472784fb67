// How a record variant is described once and becomes a command.
//
// Each record has a `Spec`: its variant name, its command settings, and one
// `Field` per record member in declaration order. The engine's arguments, the
// argument group, the conversion and the rendering are all derived from that
// one description, so they cannot drift apart. What an argument requires and
// how it takes words follows from the C++ type of its member.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/cmdline.hpp"
#include "ulk/records.hpp"

namespace ulk::grammar {

// A field's own settings, in the order the grammar applies them.
struct FieldSettings {
  std::string_view help{};
  std::string_view long_name{};  // no long and no short name: positional
  char short_name = '\0';
  std::optional<std::string_view> default_value{};
  std::string_view conflicts_with{};
  std::string_view completer{};  // the program's completer for this field's values
};

template <class Record, class T>
struct Field {
  using record_type = Record;
  using value_type = T;
  std::string_view id;
  T Record::*member;
  FieldSettings settings;
};

// Takes the id from the member's own name, so the two can never differ.
#define ULK_FIELD(Record, name, ...)                                    \
  ::ulk::grammar::Field<Record, decltype(Record::name)> {               \
#name, &Record::name, ::ulk::grammar::FieldSettings { __VA_ARGS__ } \
  }

struct CommandSettings {
  std::string_view name;
  std::string_view about;
  std::string_view hidden_alias{};
  bool hidden = false;
  bool subcommand_required = false;
  bool help_when_empty = false;
  std::uint8_t usage_status = 0;  // 0: the usual 2
};

// The value completer a program registers for the ids of the perches it
// knows; ulk itself knows none.
inline constexpr std::string_view perch_ids = perch_ids_completer;

// Specialised once per record, in the family headers.
template <class Record>
struct Spec;

// --- what a member's type means for its argument

template <class T>
struct Kind;

template <>
struct Kind<std::string> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::Text;
  static constexpr bool needs_value = true;
};
template <>
struct Kind<bool> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::Flag;
  static constexpr bool needs_value = true;  // the parser always records one
};
template <>
struct Kind<std::uint64_t> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::U64;
  static constexpr bool needs_value = true;
};
template <>
struct Kind<std::uint32_t> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::U32;
  static constexpr bool needs_value = true;
};
template <>
struct Kind<std::filesystem::path> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::Path;
  static constexpr bool needs_value = true;
};
template <class T>
struct Kind<std::optional<T>> {
  static constexpr cmdline::ValueKind value = Kind<T>::value;
  static constexpr bool needs_value = false;
};
template <>
struct Kind<std::vector<std::string>> {
  static constexpr cmdline::ValueKind value = cmdline::ValueKind::Text;
  static constexpr bool needs_value = false;
};

// A nested subcommand (the `command` of `Live`) is not an argument: by the
// member's type, and by the field's.
template <class T>
inline constexpr bool is_argument_type = !std::is_same_v<T, LiveCommands>;
template <class F>
inline constexpr bool is_argument = is_argument_type<typename F::value_type>;

template <class Record, class T>
[[nodiscard]] constexpr cmdline::Arg to_arg(const Field<Record, T>& field) {
  constexpr bool is_list = std::is_same_v<T, std::vector<std::string>>;
  constexpr bool is_flag = std::is_same_v<T, bool>;
  const FieldSettings& s = field.settings;
  return cmdline::Arg{
      .id = field.id,
      .required = Kind<T>::needs_value && !is_flag && !s.default_value,
      .kind = Kind<T>::value,
      .action = is_flag   ? cmdline::Action::SetTrue
                : is_list ? cmdline::Action::Append
                          : cmdline::Action::Store,
      .help = s.help,
      .long_name = s.long_name,
      .short_name = s.short_name,
      .default_value = s.default_value,
      .conflicts_with = s.conflicts_with,
      .trailing = is_list,
      .completer = s.completer,
  };
}

template <class Record>
[[nodiscard]] consteval std::size_t argument_count() {
  return std::apply(
      [](const auto&... f) {
        return (std::size_t{0} + ... + (is_argument<std::remove_cvref_t<decltype(f)>> ? 1 : 0));
      },
      Spec<Record>::fields);
}

template <class Record>
[[nodiscard]] consteval auto make_args() {
  std::array<cmdline::Arg, argument_count<Record>()> args{};
  std::size_t i = 0;
  auto add = [&](const auto& field) {
    if constexpr (is_argument<std::remove_cvref_t<decltype(field)>>) args[i++] = to_arg(field);
  };
  std::apply([&](const auto&... field) { (add(field), ...); }, Spec<Record>::fields);
  return args;
}

template <class Record>
[[nodiscard]] consteval auto make_member_ids() {
  const auto args = make_args<Record>();
  std::array<std::string_view, args.size()> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = args[i].id;
  return ids;
}

template <class Record>
inline constexpr auto args_of = make_args<Record>();

template <class Record>
inline constexpr auto member_ids_of = make_member_ids<Record>();

template <class Record>
inline constexpr bool has_fields =
    std::tuple_size_v<std::remove_cvref_t<decltype(Spec<Record>::fields)>> > 0;

template <class Record>
[[nodiscard]] constexpr cmdline::Command command_of() {
  const CommandSettings& s = Spec<Record>::command;
  cmdline::Command command{
      .name = s.name,
      .about = s.about,
      .hidden_alias = s.hidden_alias,
      .hidden = s.hidden,
      .subcommand_required = s.subcommand_required,
      .help_when_empty = s.help_when_empty,
      .usage_status = s.usage_status,
      .args = args_of<Record>,
  };
  if constexpr (requires { Spec<Record>::add_subcommands; }) {
    command = Spec<Record>::add_subcommands(command);
  }
  if constexpr (has_fields<Record>) {
    command.group = cmdline::ArgGroup{
        .id = Spec<Record>::variant, .multiple = true, .members = member_ids_of<Record>};
  }
  return command;
}

// --- the description at run time
//
// The `Spec`s are read while the program compiles; at run time only the
// constants taken from them appear, as immediates in the code. Laid out as
// objects, each of their texts would be a pointer that every start of a
// position-independent program relocates (and each page of them a page
// copied).

// Calls `f(id, member)` for each field of `Record` in declaration order, the
// id a constant; stops at the first call that returns false, and says
// whether none did.
template <class Record, class F>
constexpr bool each_field(F&& f) {
  using Fields = std::remove_cvref_t<decltype(Spec<Record>::fields)>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ([&] {
      constexpr std::string_view id = std::get<I>(Spec<Record>::fields).id;
      constexpr auto member = std::get<I>(Spec<Record>::fields).member;
      return f(id, member);
    }() && ...);
  }
  (std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

// The variant name and the command name of a record, as constants.
template <class Record>
consteval std::string_view variant_name_of() {
  return Spec<Record>::variant;
}
template <class Record>
consteval std::string_view command_name_of() {
  return Spec<Record>::command.name;
}

// Calls `f` with the record `command` holds. A comparison of its index per
// alternative where std::visit would lay out a table of function pointers.
template <class Variant, class F>
void visit_record(Variant& command, F&& f) {
  using Plain = std::remove_cvref_t<Variant>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    static_cast<void>(
        ((command.index() == I ? (f(*std::get_if<I>(&command)), true) : false) || ...));
  }
  (std::make_index_sequence<std::variant_size_v<Plain>>{});
}

// One command per alternative of a record variant, in declaration order.
template <class Variant>
inline constexpr auto commands_of = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<cmdline::Command, sizeof...(I)>{
      command_of<std::variant_alternative_t<I, Variant>>()...};
}
(std::make_index_sequence<std::variant_size_v<Variant>>{});

}  // namespace ulk::grammar
