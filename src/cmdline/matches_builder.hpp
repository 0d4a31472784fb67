// How matches are built: by the reader, and by tests that hand-make them.
// A program only reads matches.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct MatchesBuilder {
  static void add(Matches& matches, std::string_view id, Value&& value, std::size_t position,
                  bool explicit_) {
    matches.add(id, std::move(value), position, explicit_);
  }
  static void reserve(Matches& matches, std::string_view id, std::size_t values) {
    matches.reserve(id, values);
  }
  static void reserve_entries(Matches& matches, std::size_t entries) {
    matches.reserve_entries(entries);
  }
  static void set_subcommand(Matches& matches, std::string name, Matches sub) {
    matches.set_subcommand(std::move(name), std::move(sub));
  }
};

}  // namespace cmdline::detail
