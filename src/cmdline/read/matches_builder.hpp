// How matches are built: by the reader, and by tests that hand-make them.
// A program only reads matches.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct MatchesBuilder {
  static void add(Matches& matches, std::string_view id, Value&& value, std::size_t position,
                  ValueSource source) {
    matches.add(id, std::move(value), position, source);
  }
  // The engine's: the argument `arg` of the command the matches are of,
  // kept by its place among the command's arguments.
  static void add(Matches& matches, const ArgRow& arg, Value&& value, std::size_t position,
                  ValueSource source) {
    matches.add(arg.id, std::move(value), position, source, place_of(matches, arg));
  }
  // A flag's value as the word at `position` leaves it: the last given wins.
  static void set(Matches& matches, const ArgRow& arg, Value&& value, std::size_t position);
  // One more of a counted option: its value, 1 the first time, grows.
  static void count(Matches& matches, const ArgRow& arg, std::size_t position);
  static void reserve(Matches& matches, const ArgRow& arg, std::size_t values) {
    matches.reserve(place_of(matches, arg), values);
  }
  // Removes what `arg` was given, as a later argument that overrides it.
  static void forget(Matches& matches, const ArgRow& arg) {
    if (Matches::Entry* entry = matches.entry_of({}, place_of(matches, arg))) matches.drop(*entry);
  }
  static const Matches::Entry* find(const Matches& matches, const ArgRow& arg) {
    return matches.find_place(place_of(matches, arg));
  }
  static std::size_t place_of(const Matches& matches, const ArgRow& arg) {
    return static_cast<std::size_t>(&arg - matches.args_.data());
  }
  // Matches of `command`: room for its arguments, and what take_one
  // checks a request against.
  static void begin(Matches& matches, const CommandRow& command) {
    matches.reserve_entries(command.args.size());
    if (command.args.size() >= Matches::indexed_from) {
      matches.entry_by_place_ = std::make_unique<std::uint32_t[]>(command.args.size());
    }
    matches.args_ = command.args;
    matches.command_name_ = command.name;
  }
  // Returns the subcommand's matches where they now live.
  static Matches& set_subcommand(Matches& matches, std::string name, Matches sub,
                                 std::optional<std::size_t> index = std::nullopt) {
    return matches.set_subcommand(std::move(name), std::move(sub), index);
  }
  static void set_maybe_misread(Matches& matches) { matches.maybe_misread_ = true; }
  // Read access for the engine's own checks of a parse.
  static const std::vector<Matches::Entry>& entries(const Matches& matches) {
    return matches.entries_;
  }
  static const Matches* subcommand_of(const Matches& matches);
  // The table the matches read their arguments from, kept by every level
  // where the grammar was compiled at run time.
  static void keep(Matches& matches, const std::shared_ptr<const void>& table);
};

}  // namespace cmdline::detail
