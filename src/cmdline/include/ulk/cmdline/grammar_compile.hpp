// How a written grammar becomes its table (grammar_table.hpp): for each
// command, one count, then one fill of its block, the same steps while the
// program compiles and at run time; included by cmdline.hpp.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace cmdline {

namespace detail {

#define ULK_ARG_TEXT_SIZE(field) +arg.field.size()
#define ULK_COMMAND_TEXT_SIZE(field) +command.field.size()

constexpr void count_arg(const Arg& arg, TableSizes& sizes) {
  sizes.chars += 0 ULK_ARG_TEXTS(ULK_ARG_TEXT_SIZE);
  if (arg.default_value) sizes.chars += arg.default_value->size();
  if (arg.default_missing_value) sizes.chars += arg.default_missing_value->size();
  for (const auto list : {arg.choices, arg.required_unless_present_any,
                          arg.required_unless_present_all}) {
    sizes.texts += list.size();
    for (std::string_view text : list) sizes.chars += text.size();
  }
  sizes.conditions += arg.default_value_ifs.size();
  for (const DefaultIf& condition : arg.default_value_ifs) {
    sizes.chars += condition.when.size() + condition.equals.value_or("").size() +
                   condition.value.size();
  }
}

// Whether the written arguments `a` and `b` of `command` cannot both be
// given: `conflicts_with` binds both ways, and a group that allows one
// member binds its members. The one home of the rule; the table keeps its
// answers as bits.
[[nodiscard]] constexpr bool binds(const Command& command, const Arg& a, const Arg& b) {
  if (a.id == b.id) return false;
  if (a.exclusive || b.exclusive) return true;
  if (a.conflicts_with == b.id || b.conflicts_with == a.id) return true;
  for (std::string_view id : a.conflicts_with_all) {
    if (id == b.id) return true;
  }
  for (std::string_view id : b.conflicts_with_all) {
    if (id == a.id) return true;
  }
  if (!command.group || command.group->multiple) return false;
  bool a_member = false;
  bool b_member = false;
  for (std::string_view member : command.group->members) {
    a_member = a_member || member == a.id;
    b_member = b_member || member == b.id;
  }
  return a_member && b_member;
}

[[nodiscard]] constexpr bool binds_any(const Command& command) {
  if (command.group && !command.group->multiple) return true;
  for (const Arg& arg : command.args) {
    if (!arg.conflicts_with.empty() || !arg.conflicts_with_all.empty() || arg.exclusive) {
      return true;
    }
  }
  return false;
}

// The 64-bit words of one argument's conflict bits.
[[nodiscard]] constexpr std::size_t conflict_words(std::size_t args) { return (args + 63) / 64; }

// How many entries an index of a command's names (long_names_of,
// subcommand_names_of) holds: none below index_from.
template <class EachName>
[[nodiscard]] constexpr std::size_t index_size(const Command& command, EachName each_name) {
  std::size_t count = 0;
  each_name(command, [&](std::string_view, std::size_t) { ++count; });
  return count >= index_from ? count : 0;
}

// Whether an argument can be required: always, or unless others are given.
[[nodiscard]] constexpr bool required_at_all(const Arg& arg) {
  return arg.required || !arg.required_unless_present.empty() ||
         !arg.required_unless_present_any.empty() || !arg.required_unless_present_all.empty();
}

// Whether an argument left out of a line still has a value in its matches.
[[nodiscard]] constexpr bool has_value_when_left_out(const Arg& arg) {
  return arg.action == Action::SetTrue || arg.action == Action::Count ||
         arg.default_value.has_value() || !arg.default_value_ifs.empty();
}

// What one command's block holds.
[[nodiscard]] constexpr TableSizes block_sizes(const Command& command) {
  TableSizes sizes{.commands = 1};
  if (binds_any(command)) {
    sizes.conflicts += command.args.size() * conflict_words(command.args.size());
  }
  // Its built-ins (help, and the version where it declares one) are rows of
  // its own, and always shown.
  const auto builtins = builtin::options_of(command);
  sizes.subcommands = command.subcommands.size();
  sizes.conflicts += index_size(command, long_names_of) + index_size(command, subcommand_names_of);
  for (const Arg& arg : command.args) sizes.places += is_shown_arg(arg) ? 1U : 0U;
  sizes.places += builtins.size();
  for (const Command& sub : command.subcommands) sizes.places += is_shown_command(sub) ? 1U : 0U;
  for (const Arg& arg : command.args) {
    sizes.places += (arg.is_positional() ? 1U : 0U) + (required_at_all(arg) ? 1U : 0U) +
                    (has_value_when_left_out(arg) ? 1U : 0U);
  }
  sizes.args += command.args.size() + builtins.size();
  sizes.chars += 0 ULK_COMMAND_TEXTS(ULK_COMMAND_TEXT_SIZE);
  if (command.group) {
    ++sizes.groups;
    sizes.chars += command.group->id.size();
    sizes.texts += command.group->members.size();
    sizes.places += command.group->members.size();
    for (std::string_view member : command.group->members) sizes.chars += member.size();
  }
  for (const Arg& arg : command.args) count_arg(arg, sizes);
  for (const Arg* builtin : builtins) count_arg(*builtin, sizes);
  return sizes;
}

#undef ULK_ARG_TEXT_SIZE
#undef ULK_COMMAND_TEXT_SIZE

constexpr std::size_t command_count(const Command& command) {
  std::size_t count = 1;
  for (const Command& sub : command.subcommands) count += command_count(sub);
  return count;
}

// A command of a tree by its number: the root is 0, and each subcommand's
// tree is numbered before its next sibling's, so the first subcommand of
// command n is n + 1.
struct Numbered {
  const Command* command = nullptr;
  std::size_t place = 0;  // among its parent's subcommands
  // Its usage status, or that of the nearest command above that has one:
  // a status reaches the commands below.
  std::uint8_t usage_status = 0;
};

[[nodiscard]] constexpr Numbered numbered(const Command& root, std::size_t number) {
  Numbered at{.command = &root, .usage_status = root.usage_status};
  std::size_t first = 0;  // the number of `at`
  while (first != number) {
    std::size_t next = first + 1;
    for (std::size_t i = 0; i < at.command->subcommands.size(); ++i) {
      const Command& sub = at.command->subcommands[i];
      const std::size_t count = command_count(sub);
      if (number < next + count) {
        at = {.command = &sub,
              .place = i,
              .usage_status = sub.usage_status != 0 ? sub.usage_status : at.usage_status};
        first = next;
        break;
      }
      next += count;
    }
  }
  return at;
}

// A number's bounds as a row keeps them, in two words whatever its kind.
[[nodiscard]] constexpr Range bounds_of(const Arg& arg) {
  switch (arg.kind) {
    case ValueKind::I64:
      return {.min = std::bit_cast<std::uint64_t>(arg.signed_range.min),
              .max = std::bit_cast<std::uint64_t>(arg.signed_range.max)};
    case ValueKind::F64:
      return {.min = std::bit_cast<std::uint64_t>(arg.decimal_range.min),
              .max = std::bit_cast<std::uint64_t>(arg.decimal_range.max)};
    default:
      return arg.range;
  }
}

// Called only where a command has more arguments than the table's 16-bit
// places can name: no constant, so a grammar compiled with the program
// stops the build here, by this name; at run time, std::invalid_argument.
[[noreturn]] void too_many_arguments_for_a_table();

// Fills one command's block, whose parts begin where `Out::layout()` says:
// every offset is the distance between two places of the one table, so the
// rows read the same wherever the table lies. `Out` gives the rows to fill
// by their index within the block, takes the characters, and says where the
// rows of the command's subcommands lie (`child_row`), in blocks of their
// own.
struct TableWriter {
  template <class Out>
  struct State {
    Out& out;
    TableLayout layout;
    TableSizes used{};  // what is filled or taken so far
  };

  static constexpr std::int32_t distance(std::size_t from, std::size_t to) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(to) -
                                     static_cast<std::int64_t>(from));
  }

  template <class Out>
  static constexpr void text(State<Out>& s, Text& field, std::size_t at, std::string_view value) {
    field.size_ = static_cast<std::uint32_t>(value.size());
    field.offset_ = value.empty() ? 0 : distance(at, s.layout.chars + s.used.chars);
    for (char c : value) s.out.put(s.used.chars++, c);
  }

  template <class T>
  static constexpr void rows(Rows<T>& field, std::size_t at, std::size_t first, std::size_t n) {
    field.size_ = static_cast<std::uint32_t>(n);
    field.offset_ = n == 0 ? 0 : distance(at, first);
  }

  template <class Out>
  static constexpr void texts(State<Out>& s, Rows<Text>& field, std::size_t at,
                              std::span<const std::string_view> values) {
    const std::size_t first = s.used.texts;
    s.used.texts += values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
      text(s, s.out.text(first + i), s.layout.texts + (first + i) * sizeof(Text), values[i]);
    }
    rows(field, at, s.layout.texts + first * sizeof(Text), values.size());
  }

  // The places of the items of `count` that `keep` keeps, in order.
  template <class Out, class Keep>
  static constexpr void places(State<Out>& s, Rows<std::uint16_t>& field, std::size_t at,
                               std::size_t count, Keep keep) {
    const std::size_t first = s.used.places;
    if (count > UINT16_MAX) too_many_arguments_for_a_table();
    for (std::size_t i = 0; i < count; ++i) {
      if (keep(i)) s.out.place(s.used.places++, static_cast<std::uint16_t>(i));
    }
    rows(field, at, s.layout.places + first * sizeof(std::uint16_t), s.used.places - first);
  }

  // An index of a command's names (CommandRow::long_index): each name's
  // hash above, its place below, sorted as numbers; none below index_from.
  template <class Out, class EachName>
  static constexpr void name_index(State<Out>& s, Rows<std::uint64_t>& field, std::size_t at,
                                   const Command& written, EachName each_name) {
    const std::size_t count = index_size(written, each_name);
    if (count == 0) return;
    auto* entries = new std::uint64_t[count];
    std::size_t n = 0;
    each_name(written, [&](std::string_view name, std::size_t place) {
      entries[n++] = (name_hash(name) << 16U) | place;
    });
    std::sort(entries, entries + count);
    const std::size_t first = s.used.conflicts;
    s.used.conflicts += count;
    for (std::size_t i = 0; i < count; ++i) s.out.conflict(first + i, entries[i]);
    delete[] entries;
    rows(field, at, s.layout.conflicts + first * sizeof(std::uint64_t), count);
  }

  template <class Out>
  static constexpr void arg(State<Out>& s, std::size_t index, const Arg& written) {
    ArgRow& row = s.out.arg(index);
    const std::size_t at = s.layout.args + index * sizeof(ArgRow);
#define ULK_COPY_SCALAR(field) row.field = written.field;
#define ULK_COPY_ARG_TEXT(field) text(s, row.field, at + offsetof(ArgRow, field), written.field);
    ULK_ARG_SCALARS(ULK_COPY_SCALAR)
    ULK_ARG_TEXTS(ULK_COPY_ARG_TEXT)
#undef ULK_COPY_ARG_TEXT
    // What the compile transforms: a default that may be absent, a
    // number's bounds in one form, a list of texts.
    const auto optional_text = [&](OptionalText& field, std::size_t field_at,
                                   const std::optional<std::string_view>& value) {
      if (!value) return;
      field.present_ = true;
      text(s, field.text_, field_at + offsetof(OptionalText, text_), *value);
    };
    optional_text(row.default_value, at + offsetof(ArgRow, default_value), written.default_value);
    optional_text(row.default_missing_value, at + offsetof(ArgRow, default_missing_value),
                  written.default_missing_value);
    row.range = bounds_of(written);
    texts(s, row.choices, at + offsetof(ArgRow, choices), written.choices);
    texts(s, row.required_unless_present_any, at + offsetof(ArgRow, required_unless_present_any),
          written.required_unless_present_any);
    texts(s, row.required_unless_present_all, at + offsetof(ArgRow, required_unless_present_all),
          written.required_unless_present_all);
    const std::size_t first = s.used.conditions;
    s.used.conditions += written.default_value_ifs.size();
    for (std::size_t i = 0; i < written.default_value_ifs.size(); ++i) {
      const DefaultIf& condition = written.default_value_ifs[i];
      DefaultIfRow& to = s.out.condition(first + i);
      const std::size_t to_at = s.layout.conditions + (first + i) * sizeof(DefaultIfRow);
      text(s, to.when, to_at + offsetof(DefaultIfRow, when), condition.when);
      optional_text(to.equals, to_at + offsetof(DefaultIfRow, equals), condition.equals);
      text(s, to.value, to_at + offsetof(DefaultIfRow, value), condition.value);
    }
    rows(row.default_value_ifs, at + offsetof(ArgRow, default_value_ifs),
         s.layout.conditions + first * sizeof(DefaultIfRow), written.default_value_ifs.size());
  }

  template <class Out>
  static constexpr void command(State<Out>& s, const Command& written, std::size_t place,
                                std::uint8_t usage_status) {
    CommandRow& row = s.out.command();
    const std::size_t at = s.layout.commands;
    row.place = static_cast<std::uint32_t>(place);
#define ULK_COPY_COMMAND_TEXT(field) \
  text(s, row.field, at + offsetof(CommandRow, field), written.field);
    ULK_COMMAND_TEXTS(ULK_COPY_COMMAND_TEXT)
    ULK_COMMAND_SCALARS(ULK_COPY_SCALAR)
#undef ULK_COPY_COMMAND_TEXT
#undef ULK_COPY_SCALAR
    row.usage_status = usage_status;  // its own, or the one it inherits
    row.needs_checked = written.group && (written.group->required || written.group->together);
    for (const Arg& arg : written.args) {
      row.needs_checked = row.needs_checked || !arg.needs.empty();
      row.reads_variables = row.reads_variables || !arg.env.empty();
      row.declares_globals = row.declares_globals || arg.global;
      row.overridden = row.overridden || !arg.overrides_with.empty();
      row.counts_values = row.counts_values || arg.num_args.has_value();
      row.has_exclusive = row.has_exclusive || arg.exclusive;
    }
    if (written.group) {
      const std::size_t g = s.used.groups++;
      GroupRow& group = s.out.group(g);
      const std::size_t group_at = s.layout.groups + g * sizeof(GroupRow);
      text(s, group.id, group_at + offsetof(GroupRow, id), written.group->id);
      group.multiple = written.group->multiple;
      group.required = written.group->required;
      group.together = written.group->together;
      texts(s, group.members, group_at + offsetof(GroupRow, members), written.group->members);
      // The members' places, found once here (the check vouches that each
      // names an argument).
      const std::size_t first_place = s.used.places;
      for (const std::string_view member : written.group->members) {
        for (std::size_t i = 0; i < written.args.size(); ++i) {
          if (written.args[i].id == member) {
            s.out.place(s.used.places++, static_cast<std::uint16_t>(i));
            break;
          }
        }
      }
      rows(group.member_places, group_at + offsetof(GroupRow, member_places),
           s.layout.places + first_place * sizeof(std::uint16_t), s.used.places - first_place);
      rows(row.group.row_, at + offsetof(CommandRow, group) + offsetof(OptionalRow<GroupRow>, row_),
           group_at, 1);
    }
    // Its arguments, then its built-ins, in rows of their own.
    const auto builtins = builtin::options_of(written);
    const std::size_t first = s.used.args;
    const std::size_t declared = written.args.size();
    s.used.args += declared + builtins.size();
    for (std::size_t i = 0; i < declared; ++i) arg(s, first + i, written.args[i]);
    for (std::size_t i = 0; i < builtins.size(); ++i) arg(s, first + declared + i, *builtins[i]);
    rows(row.args, at + offsetof(CommandRow, args), s.layout.args + first * sizeof(ArgRow),
         declared);
    rows(row.builtins, at + offsetof(CommandRow, builtins),
         s.layout.args + (first + declared) * sizeof(ArgRow), builtins.size());
    // What it shows, by place: its own options then the built-ins, its
    // positionals, its subcommands.
    const auto shown_option = [&](std::size_t i) {
      return i >= declared || (is_shown_arg(written.args[i]) && !written.args[i].is_positional());
    };
    const auto shown_positional = [&](std::size_t i) {
      return i < declared && is_shown_arg(written.args[i]) && written.args[i].is_positional();
    };
    places(s, row.shown_options, at + offsetof(CommandRow, shown_options),
           declared + builtins.size(), shown_option);
    places(s, row.shown_positionals, at + offsetof(CommandRow, shown_positionals),
           declared + builtins.size(), shown_positional);
    places(s, row.shown_subcommands, at + offsetof(CommandRow, shown_subcommands),
           written.subcommands.size(),
           [&](std::size_t i) { return is_shown_command(written.subcommands[i]); });
    places(s, row.positional_places, at + offsetof(CommandRow, positional_places), declared,
           [&](std::size_t i) { return written.args[i].is_positional(); });
    places(s, row.required_places, at + offsetof(CommandRow, required_places), declared,
           [&](std::size_t i) { return required_at_all(written.args[i]); });
    places(s, row.defaulted_places, at + offsetof(CommandRow, defaulted_places), declared,
           [&](std::size_t i) { return has_value_when_left_out(written.args[i]); });
    if (binds_any(written)) {
      const std::size_t words = conflict_words(declared);
      const std::size_t bits = s.used.conflicts;
      s.used.conflicts += declared * words;
      for (std::size_t i = 0; i < declared; ++i) {
        for (std::size_t j = 0; j < declared; ++j) {
          if (!binds(written, written.args[i], written.args[j])) continue;
          s.out.conflict(bits + i * words + j / 64, std::uint64_t{1} << (j % 64));
        }
      }
      rows(row.conflicts, at + offsetof(CommandRow, conflicts),
           s.layout.conflicts + bits * sizeof(std::uint64_t), declared * words);
    }
    name_index(s, row.long_index, at + offsetof(CommandRow, long_index), written, long_names_of);
    name_index(s, row.subcommand_index, at + offsetof(CommandRow, subcommand_index), written,
               subcommand_names_of);
    // Its subcommands, each by the offset of its row in its own block.
    for (std::size_t i = 0; i < written.subcommands.size(); ++i) {
      const std::size_t entry = s.layout.subcommands + i * sizeof(std::int32_t);
      s.out.subcommand(i, distance(entry, s.out.child_row(i)));
    }
    rows(row.subcommands.offsets_,
         at + offsetof(CommandRow, subcommands) + offsetof(CommandList, offsets_),
         s.layout.subcommands, written.subcommands.size());
  }

  template <class Out>
  static constexpr void write(Out& out, const Command& written, std::size_t place,
                              std::uint8_t usage_status) {
    State<Out> state{.out = out, .layout = out.layout()};
    command(state, written, place, usage_status);
  }

  // The block of command `Number` of the grammar rooted at `Root`, a
  // constant of its own (see CompiledGrammar).
  template <const Command& Root, std::size_t Number>
  static consteval CommandBlock<Root, Number> block();
};

// A command's block of a table compiled at run time, laid out from `base`.
[[nodiscard]] constexpr TableLayout layout_for(const TableSizes& sizes, std::size_t base) {
  const auto aligned = [](std::size_t at, std::size_t alignment) {
    return (at + alignment - 1) / alignment * alignment;
  };
  TableLayout layout;
  layout.commands = aligned(base, alignof(CommandRow));
  layout.args = aligned(layout.commands + sizes.commands * sizeof(CommandRow), alignof(ArgRow));
  layout.groups = aligned(layout.args + sizes.args * sizeof(ArgRow), alignof(GroupRow));
  layout.subcommands =
      aligned(layout.groups + sizes.groups * sizeof(GroupRow), alignof(std::int32_t));
  layout.conditions = aligned(layout.subcommands + sizes.subcommands * sizeof(std::int32_t),
                              alignof(DefaultIfRow));
  layout.conflicts = aligned(layout.conditions + sizes.conditions * sizeof(DefaultIfRow),
                             alignof(std::uint64_t));
  layout.texts = aligned(layout.conflicts + sizes.conflicts * sizeof(std::uint64_t), alignof(Text));
  layout.places = aligned(layout.texts + sizes.texts * sizeof(Text), alignof(std::uint16_t));
  layout.chars = layout.places + sizes.places * sizeof(std::uint16_t);
  layout.size = layout.chars + sizes.chars;
  return layout;
}

// One command's block of a grammar compiled with the program: its row
// first, then the rows and characters only it names.
template <const Command& Root, std::size_t Number>
struct CommandBlock {
  static constexpr Numbered written = numbered(Root, Number);
  static constexpr TableSizes sizes = block_sizes(*written.command);

  CommandRow command;
  ArgRow args[at_least_one(sizes.args)];
  GroupRow groups[at_least_one(sizes.groups)];
  std::int32_t subcommands[at_least_one(sizes.subcommands)]{};
  DefaultIfRow conditions[at_least_one(sizes.conditions)];
  std::uint64_t conflicts[at_least_one(sizes.conflicts)]{};
  Text texts[at_least_one(sizes.texts)];
  std::uint16_t places[at_least_one(sizes.places)]{};
  char chars[at_least_one(sizes.chars)]{};

  constexpr CommandBlock() = default;
  ~CommandBlock() = default;
  CommandBlock& operator=(const CommandBlock&) = delete;

 private:
  friend struct TableWriter;
  constexpr CommandBlock(const CommandBlock&) = default;
};

// The blocks of commands Low to High, in halves, so that the nesting is as
// deep as the logarithm of their number.
template <const Command& Root, std::size_t Low, std::size_t High>
struct Blocks<Root, Low, High, true> {
  CommandBlock<Root, Low> block;

  [[nodiscard]] constexpr const CommandBlock<Root, Low>& first() const { return block; }
  // Where command `number`'s block lies, in bytes from this object.
  static constexpr std::size_t offset_of(std::size_t /*number*/) { return 0; }
};

template <const Command& Root, std::size_t Low, std::size_t High>
struct Blocks<Root, Low, High, false> {
  static constexpr std::size_t middle = Low + (High - Low) / 2;
  Blocks<Root, Low, middle> low;
  Blocks<Root, middle, High> high;

  [[nodiscard]] constexpr const auto& first() const { return low.first(); }
  static constexpr std::size_t offset_of(std::size_t number) {
    return number < middle ? offsetof(Blocks, low) + Blocks<Root, Low, middle>::offset_of(number)
                           : offsetof(Blocks, high) + Blocks<Root, middle, High>::offset_of(number);
  }
};

template <const Command& Root, std::size_t Number>
consteval CommandBlock<Root, Number> TableWriter::block() {
  using Block = CommandBlock<Root, Number>;
  static_assert(offsetof(Block, command) == 0, "a block begins with its command's row");
  struct Out {
    Block& block;
    std::size_t subcommand_numbers[at_least_one(Block::sizes.subcommands)];
    static constexpr std::size_t block_at(std::size_t number) {
      return offsetof(CompiledGrammar<Root>, blocks) +
             Blocks<Root, 0, command_count(Root)>::offset_of(number);
    }
    [[nodiscard]] constexpr TableLayout layout() const {
      const std::size_t base = block_at(Number);
      return {.commands = base + offsetof(Block, command),
              .args = base + offsetof(Block, args),
              .groups = base + offsetof(Block, groups),
              .subcommands = base + offsetof(Block, subcommands),
              .conditions = base + offsetof(Block, conditions),
              .conflicts = base + offsetof(Block, conflicts),
              .texts = base + offsetof(Block, texts),
              .places = base + offsetof(Block, places),
              .chars = base + offsetof(Block, chars),
              .size = base + sizeof(Block)};
    }
    constexpr CommandRow& command() { return block.command; }
    constexpr ArgRow& arg(std::size_t i) { return block.args[i]; }
    constexpr GroupRow& group(std::size_t i) { return block.groups[i]; }
    constexpr DefaultIfRow& condition(std::size_t i) { return block.conditions[i]; }
    constexpr Text& text(std::size_t i) { return block.texts[i]; }
    constexpr void place(std::size_t i, std::uint16_t at) { block.places[i] = at; }
    constexpr void conflict(std::size_t i, std::uint64_t bit) { block.conflicts[i] |= bit; }
    constexpr void put(std::size_t i, char c) { block.chars[i] = c; }
    constexpr void subcommand(std::size_t i, std::int32_t offset) { block.subcommands[i] = offset; }
    // Every block begins with its command's row.
    [[nodiscard]] constexpr std::size_t child_row(std::size_t i) const {
      return block_at(subcommand_numbers[i]);
    }
  };
  Block out;
  Out to{.block = out, .subcommand_numbers = {}};
  const Command& written = *Block::written.command;
  std::size_t next = Number + 1;
  for (std::size_t i = 0; i < written.subcommands.size(); ++i) {
    to.subcommand_numbers[i] = next;
    next += command_count(written.subcommands[i]);
  }
  write(to, written, Block::written.place, Block::written.usage_status);
  return out;
}

// The table of the grammar rooted at `Root`: each block the value of a
// call of its own.
template <const Command& Root, class Numbers = std::make_index_sequence<command_count(Root)>>
struct TableOf;

template <const Command& Root, std::size_t... Number>
struct TableOf<Root, std::index_sequence<Number...>> {
  static constexpr CompiledGrammar<Root> table{TableWriter::block<Root, Number>()...};
};

}  // namespace detail

// The table of the grammar rooted at `Root` (a constexpr object), checked
// and compiled while the program compiles: it holds no pointer, so it needs
// no relocation and lies in read-only data.
template <const Command& Root>
requires sound_grammar<Root>
inline constexpr const CompiledGrammar<Root>& compiled = detail::TableOf<Root>::table;

}  // namespace cmdline
