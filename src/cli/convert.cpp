// From the engine's matches to records. Every variant is converted by the
// same steps, driven by its field list: take each field out by its id, in
// declaration order, and stop at the first that is missing. Records are
// filled where they end up, not moved there.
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

template <class Variant>
std::optional<ParseError> fill_variant(Matches& matches, Variant& out,
                                       std::optional<std::size_t> found);

// Fills one member; false (with `error` set) stops the conversion.
template <class Record, class T>
bool take_field(Matches& matches, Record& record, std::string_view id, T Record::*field,
                std::optional<ParseError>& error) {
  T& member = record.*field;
  if constexpr (std::is_same_v<T, LiveCommands>) {
    error = fill_variant(matches, member, std::nullopt);
    return !error;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    member = matches.take_list<std::string>(id);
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
std::optional<ParseError> fill_record(Matches& matches, Record& record) {
  std::optional<ParseError> error;
  grammar::each_field<Record>([&](std::string_view id, auto member) {
    return take_field(matches, record, id, member, error);
  });
  return error;
}

// The alternative of `Variant` whose command `name` names; past the last
// for none.
template <class Variant>
std::size_t alternative_named(std::string_view name) {
  const auto named = [name](std::string_view command) {
    // The length first: it tells most names apart without a call.
    return name.size() == command.size() &&
           std::char_traits<char>::compare(name.data(), command.data(), name.size()) == 0;
  };
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    std::size_t found = sizeof...(I);
    static_cast<void>(((named(grammar::command_name_of<std::variant_alternative_t<I, Variant>>())
                            ? (found = I, true)
                            : false) ||
                       ...));
    return found;
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// The alternative the subcommand of `matches` names. The engine says where
// among its command's subcommands it read it, and ulk's grammar lists them
// in the order of the variant: that place is taken where the alternative
// there has the name (matches made by hand may say anything), else the
// name is looked up.
template <class Variant>
std::size_t alternative_of(const Matches& matches, std::string_view name) {
  if (const auto at = matches.subcommand_index(); at && *at < std::variant_size_v<Variant>) {
    bool named = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_cast<void>(
          ((*at == I ? (named = name ==
                                grammar::command_name_of<std::variant_alternative_t<I, Variant>>(),
                        true)
                     : false) ||
           ...));
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>{});
    if (named) return *at;
  }
  return alternative_named<Variant>(name);
}

// The record of alternative I made in `out` and filled. Out of line, so
// that a conversion's stack holds the frame of the one record it fills, not
// of every record the dispatch below could fill.
template <std::size_t I, class Variant>
[[gnu::noinline]] void fill_alternative(Matches& matches, Variant& out,
                                        std::optional<ParseError>& error) {
  error = fill_record(matches, out.template emplace<I>());
}

ParseError unrecognized(std::string_view name) {
  // Hand-made matches can carry any name; it is shown escaped.
  std::string message = "the subcommand '";
  cmdline::append_escaped(message, name);
  message += "' wasn't recognized";
  return cmdline::raw_error(ErrorKind::InvalidSubcommand, std::move(message));
}

// Puts into `out` the record of the alternative the subcommand names
// (`found`, where the caller looked it up already), filled in place from
// its matches.
template <class Variant>
std::optional<ParseError> fill_variant(Matches& matches, Variant& out,
                                       std::optional<std::size_t> found) {
  const auto named = matches.subcommand_name();
  if (!named) {
    return cmdline::raw_error(ErrorKind::MissingSubcommand,
                              "a subcommand is required but one was not provided");
  }
  const std::size_t index = found ? *found : alternative_of<Variant>(matches, *named);
  Matches& sub_matches = *matches.subcommand_matches();
  std::optional<ParseError> error;
  // Words no argument took (hand-made matches) make no record.
  if (index == std::variant_size_v<Variant> || sub_matches.contains_id("")) {
    error = unrecognized(*named);
  } else {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      static_cast<void>(
          ((index == I ? (fill_alternative<I>(sub_matches, out, error), true) : false) || ...));
    }
    (std::make_index_sequence<std::variant_size_v<Variant>>{});
  }
  // The subcommand is taken out of the matches, as a conversion takes what
  // it converts: read in place above, it is gone from them now.
  static_cast<void>(matches.take_subcommand());
  return error;
}

template <class Variant>
std::expected<Variant, ParseError> variant_from_matches(Matches& matches) {
  std::expected<Variant, ParseError> out;
  if (auto error = fill_variant(matches, *out, std::nullopt)) {
    out = std::unexpected(std::move(*error));
  }
  return out;
}

}  // namespace

std::expected<Cli, ParseError> cli_from_matches(Matches& matches) {
  std::expected<Cli, ParseError> cli;
  const auto name = matches.subcommand_name();
  if (!name) return cli;
  // A name outside the enumeration leaves the command absent.
  const std::size_t index = alternative_of<Commands>(matches, *name);
  if (index == std::variant_size_v<Commands>) return cli;
  if (auto error = fill_variant(matches, cli->command.emplace(), index)) {
    cli = std::unexpected(std::move(*error));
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
  return alternative_named<Commands>(name) != std::variant_size_v<Commands>;
}

}  // namespace ulk
