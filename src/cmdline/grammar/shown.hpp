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
#include <utility>
#include <vector>

#include "grammar/names.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct ShownCommand {
  std::string_view name;
  std::string_view about;
  const CommandRow* command;  // null for `help`
  // The about as a list of commands shows it: with the command's shown
  // alias, "Lists the notes [aliases: ls]".
  [[nodiscard]] std::string listed_about() const {
    if (command == nullptr || command->alias.empty()) return std::string(about);
    return std::string(about) + (about.empty() ? "" : " ") +
           "[aliases: " + std::string(command->alias) + "]";
  }
};

// Walks a view by index: its item at each index in turn. The iterator holds
// the view itself (a few words), so it stays valid past a temporary view.
template <class View>
class Indexed {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = decltype(std::declval<const View&>()[0]);
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = value_type;
  Indexed() = default;
  Indexed(View view, std::size_t at) : view_(view), at_(at) {}
  reference operator*() const { return view_[at_]; }
  Indexed& operator++() {
    ++at_;
    return *this;
  }
  Indexed operator++(int) {
    Indexed before = *this;
    ++at_;
    return before;
  }
  bool operator==(const Indexed& other) const { return at_ == other.at_; }

 private:
  View view_{};
  std::size_t at_ = 0;
};

// Arguments of a command by their places in its table (CommandRow's shown
// lists), read as the rows themselves; nothing is gathered or allocated.
class ShownArgs {
 public:
  ShownArgs() = default;
  ShownArgs(const CommandRow& command, const Rows<std::uint16_t>& places)
      : base_(command.args.empty() ? command.builtins.data() : command.args.data()),
        places_(places) {}
  [[nodiscard]] Indexed<ShownArgs> begin() const { return {*this, 0}; }
  [[nodiscard]] Indexed<ShownArgs> end() const { return {*this, size()}; }
  [[nodiscard]] std::size_t size() const { return places_.size(); }
  [[nodiscard]] bool empty() const { return places_.empty(); }
  [[nodiscard]] const ArgRow* operator[](std::size_t i) const { return base_ + places_[i]; }

 private:
  const ArgRow* base_ = nullptr;
  std::span<const std::uint16_t> places_;
};

// A command's shown subcommands, then `help` where the command has it.
class ShownCommands {
 public:
  ShownCommands() = default;
  explicit ShownCommands(const CommandRow& command) : command_(&command) {}
  [[nodiscard]] Indexed<ShownCommands> begin() const { return {*this, 0}; }
  [[nodiscard]] Indexed<ShownCommands> end() const { return {*this, size()}; }
  [[nodiscard]] std::size_t size() const {
    // `help` is listed beside a command to ask about, never alone.
    const std::size_t listed = command_->shown_subcommands.size();
    return listed + (listed > 0 ? 1 : 0);
  }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] ShownCommand operator[](std::size_t i) const {
    const auto places = command_->shown_subcommands.span();
    if (i == places.size()) return {builtin::help_command, builtin::help_command_about, nullptr};
    const CommandRow& sub = command_->subcommands[places[i]];
    return {sub.name, sub.about, &sub};
  }

 private:
  const CommandRow* command_ = nullptr;
};

struct Shown {
  ShownArgs options;          // shown ones in declaration order, then the built-ins
  ShownArgs positionals;      // shown ones, in order
  ShownCommands subcommands;  // shown ones, then `help` where the command has it
};

// A command's shown options as help, the manual and the reference list
// them: `Options` first (its own without a heading, then the built-ins),
// then each heading its options name, in the order first met, then
// `Global options`, those of the commands above it (`above`, the root
// first) that it accepts too. A section without options is left out.
inline constexpr std::string_view options_heading = "Options";
inline constexpr std::string_view global_options_heading = "Global options";
struct OptionSection {
  std::string_view heading;
  std::vector<const ArgRow*> options;
};
[[nodiscard]] std::vector<OptionSection> option_sections(
    const CommandRow& command, std::span<const CommandRow* const> above = {});

// The shown global options of `above` (the commands that lead to one, the
// root first), which that one takes too, in that order.
[[nodiscard]] std::vector<const ArgRow*> shown_globals(std::span<const CommandRow* const> above);
// Whether `command` has a shown global option, which every command below
// it takes too.
[[nodiscard]] bool has_shown_global(const CommandRow& command);
// Whether a command below `above` (the commands that lead to it, or the
// levels of a reading) takes global options of theirs.
[[nodiscard]] bool takes_globals(std::span<const CommandRow* const> above);
[[nodiscard]] bool takes_globals(std::span<const Level> above);

// The commands from `root` to the one `path` names, the root first, `help`
// and unknown names left out: a command's last is itself.
[[nodiscard]] std::vector<const CommandRow*> commands_along(const CommandRow& root,
                                                            std::span<const std::string_view> path);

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

// Whether a shown command anywhere below the root has this name.
[[nodiscard]] bool names_shown_command(const CommandRow& root, std::string_view name);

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
