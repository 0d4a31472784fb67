// A grammar compiled at run time: the same fill as while the program
// compiles, into one block that the grammar and its copies keep.
#include <new>
#include <stdexcept>
#include <string>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

namespace {

struct Block {
  std::byte* base;
  detail::TableLayout layout;

  template <class T>
  T& at(std::size_t part, std::size_t i) {
    return *std::launder(reinterpret_cast<T*>(base + part) + i);
  }
};

struct Out {
  Block block;
  [[nodiscard]] detail::TableLayout layout() const { return block.layout; }
  CommandRow& command(std::size_t i) { return block.at<CommandRow>(block.layout.commands, i); }
  ArgRow& arg(std::size_t i) { return block.at<ArgRow>(block.layout.args, i); }
  GroupRow& group(std::size_t i) { return block.at<GroupRow>(block.layout.groups, i); }
  Text& text(std::size_t i) { return block.at<Text>(block.layout.texts, i); }
  void conflict(std::size_t i, std::uint64_t bit) {
    block.at<std::uint64_t>(block.layout.conflicts, i) |= bit;
  }
  void place(std::size_t i, std::uint16_t at) {
    block.at<std::uint16_t>(block.layout.places, i) = at;
  }
  void put(std::size_t i, char c) {
    reinterpret_cast<char*>(block.base)[block.layout.chars + i] = c;
  }
};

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
  const TableSizes sizes = detail::table_sizes(root);
  const detail::TableLayout layout = detail::layout_for(sizes);
  // Offsets within the table are 32-bit.
  if (layout.size > INT32_MAX) {
    throw std::invalid_argument("the grammar is larger than a table holds (2 GiB)");
  }
  // Words of 64 bits, zeroed whole (the rows need no stricter alignment;
  // a type with padding, such as max_align_t's long double, would leave
  // bytes of it unset).
  static_assert(alignof(CommandRow) <= alignof(std::uint64_t) &&
                alignof(ArgRow) <= alignof(std::uint64_t) &&
                alignof(GroupRow) <= alignof(std::uint64_t));
  const std::size_t words = (layout.size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  std::shared_ptr<std::uint64_t[]> storage(new std::uint64_t[words == 0 ? 1 : words]());
  auto* base = reinterpret_cast<std::byte*>(storage.get());
  make_rows<CommandRow>(base, layout.commands, sizes.commands);
  make_rows<ArgRow>(base, layout.args, sizes.args);
  make_rows<GroupRow>(base, layout.groups, sizes.groups);
  make_rows<Text>(base, layout.texts, sizes.texts);
  Out out{Block{base, layout}};
  detail::TableWriter::write(out, root);
  root_ = &out.command(0);
  storage_ = std::move(storage);
}

}  // namespace cmdline
