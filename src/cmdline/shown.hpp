// What a command shows its user: its options with the built-ins, its
// positionals, its subcommands with `help`, and how an option is written.
// Help, the manual pages, the Markdown reference, completion and the tips
// all read this one answer, so none of them can show a command otherwise.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct ShownCommand {
  std::string_view name;
  std::string_view about;
  const CommandRow* command;  // null for `help`
};

// Arguments of a command by their places in its table (CommandRow's shown
// lists), read as the rows themselves; nothing is gathered or allocated.
class ShownArgs {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const ArgRow*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const ArgRow*;
    iterator() = default;
    iterator(const ArgRow* base, const std::uint16_t* at) : base_(base), at_(at) {}
    const ArgRow* operator*() const { return base_ + *at_; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    const ArgRow* base_ = nullptr;
    const std::uint16_t* at_ = nullptr;
  };

  ShownArgs(const CommandRow& command, const Rows<std::uint16_t>& places)
      : base_(command.args.empty() ? command.builtins.data() : command.args.data()),
        places_(places) {}
  [[nodiscard]] iterator begin() const { return {base_, places_.data()}; }
  [[nodiscard]] iterator end() const { return {base_, places_.data() + places_.size()}; }
  [[nodiscard]] std::size_t size() const { return places_.size(); }
  [[nodiscard]] bool empty() const { return places_.empty(); }
  [[nodiscard]] const ArgRow* operator[](std::size_t i) const { return base_ + places_[i]; }

 private:
  const ArgRow* base_;
  std::span<const std::uint16_t> places_;
};

// A command's shown subcommands, then `help` where the command has it.
class ShownCommands {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ShownCommand;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ShownCommand;
    iterator() = default;
    iterator(const CommandRow* command, std::size_t at) : command_(command), at_(at) {}
    ShownCommand operator*() const {
      const auto places = command_->shown_subcommands.span();
      if (at_ == places.size()) {
        return {builtin::help_command, builtin::help_command_about, nullptr};
      }
      const CommandRow& sub = command_->subcommands[places[at_]];
      return {sub.name, sub.about, &sub};
    }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    const CommandRow* command_ = nullptr;
    std::size_t at_ = 0;
  };

  explicit ShownCommands(const CommandRow& command) : command_(&command) {}
  [[nodiscard]] iterator begin() const { return {command_, 0}; }
  [[nodiscard]] iterator end() const { return {command_, size()}; }
  [[nodiscard]] std::size_t size() const {
    return command_->shown_subcommands.size() + (builtin::has_help_command(*command_) ? 1 : 0);
  }
  [[nodiscard]] bool empty() const { return size() == 0; }

 private:
  const CommandRow* command_;
};

struct Shown {
  ShownArgs options;          // shown ones in declaration order, then the built-ins
  ShownArgs positionals;      // shown ones, in order
  ShownCommands subcommands;  // shown ones, then `help` where the command has it
};

// Whether a subcommand is shown: the one rule the view and the walks over
// shown commands both follow.
[[nodiscard]] inline bool is_shown(const CommandRow& sub) { return is_shown_command(sub); }

// The shown subcommand of `command` called `name` (by its name, never an
// alias); null for none.
[[nodiscard]] inline const CommandRow* shown_subcommand(const CommandRow& command,
                                                        std::string_view name) {
  for (const CommandRow& sub : command.subcommands) {
    if (is_shown(sub) && sub.name == name) return &sub;
  }
  return nullptr;
}

[[nodiscard]] Shown shown(const CommandRow& command);

// An option as help, the manual page and the reference write it, in parts
// each output marks up its own way: "-m" ", " "--message" " " "<MESSAGE>".
enum class CellPart : std::uint8_t { Name, Separator, Value };
struct Cell {
  CellPart part;
  std::string text;
};
[[nodiscard]] std::vector<Cell> option_cell(const ArgRow& arg);

// The cell as plain text: "-m, --message <MESSAGE>".
[[nodiscard]] std::string plain(const std::vector<Cell>& cell);

}  // namespace cmdline::detail
