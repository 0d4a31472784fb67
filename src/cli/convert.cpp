// From the engine's matches to records. Every variant is converted by the
// same steps, driven by its field list: take each field out by its id, in
// declaration order, and stop at the first that is missing.
#include <utility>

#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"

namespace ulk {

namespace {

using cmdline::Matches;

ParseError missing_argument(std::string_view id) {
  return cmdline::raw_error(ErrorKind::MissingRequiredArgument,
                            "the following required argument was not provided: " + std::string(id));
}

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// Fills one member; false (with `error` set) stops the conversion.
template <class Record, class T>
bool take_field(Matches& matches, Record& record, std::string_view id, T Record::*field,
                std::optional<ParseError>& error) {
  T& member = record.*field;
  if constexpr (std::is_same_v<T, LiveCommands>) {
    auto nested = live_command_from_matches(matches);
    if (!nested) {
      error = std::move(nested.error());
      return false;
    }
    member = std::move(*nested);
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    member = matches.take_all<std::string>(id).value_or(std::vector<std::string>{});
  } else if constexpr (is_optional<T>::value) {
    member = matches.take_one<typename T::value_type>(id);
  } else {
    auto value = matches.take_one<T>(id);
    if (!value) {
      error = missing_argument(id);
      return false;
    }
    member = std::move(*value);
  }
  return true;
}

template <class Record>
std::expected<Record, ParseError> record_from_matches(Matches& matches) {
  Record record{};
  std::optional<ParseError> error;
  grammar::each_field<Record>([&](std::string_view id, auto member) {
    return take_field(matches, record, id, member, error);
  });
  if (error) return std::unexpected(std::move(*error));
  return record;
}

// Compares the subcommand's name with each alternative's command name in
// declaration order and converts the first that matches.
template <class Variant>
std::expected<Variant, ParseError> variant_from_matches(Matches& matches) {
  auto sub = matches.take_subcommand();
  if (!sub) {
    return std::unexpected(cmdline::raw_error(ErrorKind::MissingSubcommand,
                                              "a subcommand is required but one was not provided"));
  }
  auto& [name, sub_matches] = *sub;
  std::optional<std::expected<Variant, ParseError>> result;
  auto try_one = [&]<class Record>(std::type_identity<Record>) {
    if (name != grammar::command_name_of<Record>() || sub_matches.contains_id("")) return false;
    auto record = record_from_matches<Record>(sub_matches);
    if (record) {
      result.emplace(Variant{std::move(*record)});
    } else {
      result.emplace(std::unexpected(std::move(record.error())));
    }
    return true;
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    static_cast<void>(
        (try_one(std::type_identity<std::variant_alternative_t<I, Variant>>{}) || ...));
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
  if (!result) {
    // Hand-made matches can carry any name; it is shown escaped.
    std::string message = "the subcommand '";
    cmdline::append_escaped(message, name);
    message += "' wasn't recognized";
    return std::unexpected(cmdline::raw_error(ErrorKind::InvalidSubcommand, std::move(message)));
  }
  return std::move(*result);
}

}  // namespace

std::expected<Cli, ParseError> cli_from_matches(Matches& matches) {
  Cli cli;
  const auto name = matches.subcommand_name();
  if (name && is_command_name(*name)) {
    auto command = commands_from_matches(matches);
    if (!command) return std::unexpected(std::move(command.error()));
    cli.command = std::move(*command);
  }
  return cli;
}

std::expected<Commands, ParseError> commands_from_matches(Matches& matches) {
  return variant_from_matches<Commands>(matches);
}

std::expected<LiveCommands, ParseError> live_command_from_matches(Matches& matches) {
  return variant_from_matches<LiveCommands>(matches);
}

bool is_command_name(std::string_view name) {
  for (const cmdline::Command& command : grammar::commands_of<Commands>) {
    if (command.name == name) return true;
  }
  return false;
}

}  // namespace ulk
