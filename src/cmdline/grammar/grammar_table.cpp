// A grammar compiled at run time: the same fill as while the program
// compiles, into one block that the grammar and its copies keep.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

namespace {

// A command's block, and the rows of its subcommands.
struct Out {
  std::byte* base;
  detail::TableLayout layout_;
  std::span<const std::size_t> child_rows;

  template <class T>
  T& at(std::size_t part, std::size_t i) {
    return *std::launder(reinterpret_cast<T*>(base + part) + i);
  }
  [[nodiscard]] detail::TableLayout layout() const { return layout_; }
  CommandRow& command() { return at<CommandRow>(layout_.commands, 0); }
  ArgRow& arg(std::size_t i) { return at<ArgRow>(layout_.args, i); }
  GroupRow& group(std::size_t i) { return at<GroupRow>(layout_.groups, i); }
  DefaultIfRow& condition(std::size_t i) { return at<DefaultIfRow>(layout_.conditions, i); }
  Text& text(std::size_t i) { return at<Text>(layout_.texts, i); }
  void conflict(std::size_t i, std::uint64_t bit) {
    at<std::uint64_t>(layout_.conflicts, i) |= bit;
  }
  void place(std::size_t i, std::uint16_t place) { at<std::uint16_t>(layout_.places, i) = place; }
  void put(std::size_t i, char c) { reinterpret_cast<char*>(base)[layout_.chars + i] = c; }
  void subcommand(std::size_t i, std::int32_t offset) {
    at<std::int32_t>(layout_.subcommands, i) = offset;
  }
  [[nodiscard]] std::size_t child_row(std::size_t i) const { return child_rows[i]; }
};

// Each command of the tree, numbered as the compile with the program
// numbers them, with where its block lies.
struct Placed {
  const Command* command;
  std::size_t place;
  std::uint8_t usage_status;  // its own, or the nearest command's above
  TableSizes sizes;
  detail::TableLayout layout;
  std::vector<std::size_t> subcommands;  // their numbers
};

std::size_t place_blocks(const Command& command, std::size_t place, std::uint8_t above,
                         std::vector<Placed>& out) {
  const std::size_t number = out.size();
  const TableSizes sizes = detail::block_sizes(command);
  const std::size_t base = out.empty() ? 0 : out.back().layout.size;
  const std::uint8_t status = command.usage_status != 0 ? command.usage_status : above;
  out.push_back({.command = &command,
                 .place = place,
                 .usage_status = status,
                 .sizes = sizes,
                 .layout = detail::layout_for(sizes, base),
                 .subcommands = {}});
  for (std::size_t i = 0; i < command.subcommands.size(); ++i) {
    const std::size_t sub = place_blocks(command.subcommands[i], i, status, out);
    out[number].subcommands.push_back(sub);
  }
  return number;
}

template <class T>
void make_rows(std::byte* base, std::size_t part, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) new (base + part + i * sizeof(T)) T();
}

}  // namespace

void detail::too_many_arguments_for_a_table() {
  throw std::invalid_argument("the grammar has a command with more than 65,535 arguments");
}

void detail::too_many_names_to_check() {
  throw std::invalid_argument("the grammar has a command with more names than can be checked");
}

Grammar::Grammar(const Command& root) {
  if (const auto fault = first_grammar_fault(root)) {
    throw std::invalid_argument("the grammar has a fault: " + std::string(fault->what) +
                                " (in command '" + std::string(fault->where) + "', " +
                                std::string(fault->detail) + ")");
  }
  std::vector<Placed> blocks;
  place_blocks(root, 0, root.usage_status, blocks);
  const std::size_t size = blocks.back().layout.size;
  // Offsets within the table are 32-bit.
  if (size > INT32_MAX) {
    throw std::invalid_argument("the grammar is larger than a table holds (2 GiB)");
  }
  // Words of 64 bits, zeroed whole (the rows need no stricter alignment;
  // a type with padding, such as max_align_t's long double, would leave
  // bytes of it unset).
  static_assert(alignof(CommandRow) <= alignof(std::uint64_t) &&
                alignof(ArgRow) <= alignof(std::uint64_t) &&
                alignof(GroupRow) <= alignof(std::uint64_t) &&
                alignof(DefaultIfRow) <= alignof(std::uint64_t));
  const std::size_t words = (size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  std::shared_ptr<std::uint64_t[]> storage(new std::uint64_t[words == 0 ? 1 : words]());
  auto* base = reinterpret_cast<std::byte*>(storage.get());
  std::vector<std::size_t> child_rows;
  for (const Placed& block : blocks) {
    make_rows<CommandRow>(base, block.layout.commands, 1);
    make_rows<ArgRow>(base, block.layout.args, block.sizes.args);
    make_rows<GroupRow>(base, block.layout.groups, block.sizes.groups);
    make_rows<DefaultIfRow>(base, block.layout.conditions, block.sizes.conditions);
    make_rows<Text>(base, block.layout.texts, block.sizes.texts);
  }
  for (const Placed& block : blocks) {
    child_rows.clear();
    for (const std::size_t sub : block.subcommands)
      child_rows.push_back(blocks[sub].layout.commands);
    Out out{.base = base, .layout_ = block.layout, .child_rows = child_rows};
    detail::TableWriter::write(out, *block.command, block.place, block.usage_status);
  }
  root_ = std::launder(reinterpret_cast<const CommandRow*>(base + blocks.front().layout.commands));
  storage_ = std::move(storage);
}

}  // namespace cmdline
