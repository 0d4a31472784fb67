// The grammar as the engine reads it: one table, compiled from the `Command`
// and `Arg` values a program writes.
//
// The written form is a tree of spans and string views, which is what makes
// it pleasant to write and what makes it costly to ship: each of its
// pointers is an address that every start of a position-independent program
// relocates, and each page of them a page copied. The compiled form holds no
// pointer. Every text, list and row refers to what it names by an offset
// from its own place in the table, so the table is the same bytes wherever
// the program is loaded, and a `constexpr` table lies in read-only data as
// the compiler wrote it. Rows are read where they lie and never copied: a
// copy would take its offsets to another place (the copy operations are
// deleted so that no code can).
//
// A grammar known while the program compiles is compiled then:
//   constexpr const auto& table = cmdline::compiled<root>;
// and any other (a test's, one built at run time) when a `Grammar` is made
// of it. The engine reads the rows alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace cmdline {

struct Arg;
struct Command;

namespace detail {
struct TableWriter;
template <const Command& Root, std::size_t Number>
struct CommandBlock;
// How many commands the tree under `command` holds, itself included.
constexpr std::size_t command_count(const Command& command);
}  // namespace detail

// A row is read where it lies and never copied alone: a copy would take its
// offsets to another place. The one copy is of a command's whole block, as
// a grammar compiled with the program is put together (detail::CommandBlock),
// which moves every row with every place its offsets name. So a row's copy
// is private to the rows that hold it, and trivial, which is what lets the
// compiler take each block as a constant of its own; assignment is deleted.
#define ULK_COPIED_WITH_ITS_BLOCK(Type)  \
 private:                                \
  constexpr Type(const Type&) = default; \
  template <const Command&, std::size_t> \
  friend struct detail::CommandBlock;    \
  friend struct detail::TableWriter;     \
                                         \
 public:                                 \
  Type& operator=(const Type&) = delete;

// A text of the table: an offset from this object to its first character,
// and its size.
class Text {
 public:
  constexpr Text() = default;
  ~Text() = default;

  // Inlined even where the program is built for size: a call would cost
  // more than the two loads and the add.
  [[nodiscard]] [[gnu::always_inline]] std::string_view view() const {
    if (size_ == 0) return {};
    // The offset was measured from this object within the one table.
    return {reinterpret_cast<const char*>(this) + offset_, size_};
  }
  // NOLINTNEXTLINE(google-explicit-constructor): a text reads as a string view
  [[gnu::always_inline]] operator std::string_view() const { return view(); }

  [[nodiscard]] [[gnu::always_inline]] std::size_t size() const { return size_; }
  [[nodiscard]] [[gnu::always_inline]] bool empty() const { return size_ == 0; }
  [[nodiscard]] [[gnu::always_inline]] const char* data() const { return view().data(); }
  [[nodiscard]] const char* begin() const { return data(); }
  [[nodiscard]] const char* end() const { return data() + size_; }
  [[nodiscard]] char operator[](std::size_t i) const { return view()[i]; }
  [[nodiscard]] char front() const { return view().front(); }
  [[nodiscard]] bool starts_with(std::string_view prefix) const {
    return view().starts_with(prefix);
  }
  [[nodiscard]] bool starts_with(char c) const { return view().starts_with(c); }
  [[nodiscard]] std::string_view substr(std::size_t from,
                                        std::size_t count = std::string_view::npos) const {
    return view().substr(from, count);
  }
  [[nodiscard]] std::size_t find(char c, std::size_t from = 0) const {
    return view().find(c, from);
  }
  [[nodiscard]] std::size_t find(std::string_view text, std::size_t from = 0) const {
    return view().find(text, from);
  }

  [[gnu::always_inline]] friend bool operator==(const Text& a, const Text& b) {
    return a.view() == b.view();
  }
  [[gnu::always_inline]] friend bool operator==(const Text& a, std::string_view b) {
    return a.view() == b;
  }

 private:
  friend class OptionalText;
  friend struct GroupRow;
  friend struct ArgRow;
  friend struct CommandRow;
  friend struct DefaultIfRow;
  ULK_COPIED_WITH_ITS_BLOCK(Text)

 private:
  std::int32_t offset_ = 0;
  std::uint32_t size_ = 0;
};

// A text that may be absent (a default value).
class OptionalText {
 public:
  constexpr OptionalText() = default;
  ~OptionalText() = default;

  [[nodiscard]] bool has_value() const { return present_; }
  explicit operator bool() const { return present_; }
  [[nodiscard]] std::string_view operator*() const { return text_.view(); }
  [[nodiscard]] const Text* operator->() const { return &text_; }
  [[nodiscard]] std::string_view value_or(std::string_view otherwise) const {
    return present_ ? text_.view() : otherwise;
  }
  // NOLINTNEXTLINE(google-explicit-constructor): reads as the optional it was written as
  operator std::optional<std::string_view>() const {
    if (!present_) return std::nullopt;
    return text_.view();
  }

 private:
  friend struct ArgRow;
  friend struct DefaultIfRow;
  ULK_COPIED_WITH_ITS_BLOCK(OptionalText)

 private:
  Text text_;
  bool present_ = false;
};

// Consecutive rows of the table: an offset from this object to the first,
// and their number.
template <class T>
class Rows {
 public:
  constexpr Rows() = default;
  ~Rows() = default;

  [[nodiscard]] [[gnu::always_inline]] const T* data() const {
    if (size_ == 0) return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + offset_);
  }
  [[nodiscard]] [[gnu::always_inline]] const T* begin() const { return data(); }
  [[nodiscard]] [[gnu::always_inline]] const T* end() const { return data() + size_; }
  [[nodiscard]] [[gnu::always_inline]] std::size_t size() const { return size_; }
  [[nodiscard]] [[gnu::always_inline]] bool empty() const { return size_ == 0; }
  [[nodiscard]] [[gnu::always_inline]] const T& operator[](std::size_t i) const {
    return data()[i];
  }
  [[nodiscard]] const T& front() const { return data()[0]; }
  [[nodiscard]] const T& back() const { return data()[size_ - 1]; }
  // NOLINTNEXTLINE(google-explicit-constructor): rows read as a span
  operator std::span<const T>() const { return {data(), size_}; }
  [[nodiscard]] std::span<const T> span() const { return {data(), size_}; }

 private:
  friend struct GroupRow;
  friend struct ArgRow;
  friend struct CommandRow;
  friend class CommandList;
  template <class>
  friend class OptionalRow;
  ULK_COPIED_WITH_ITS_BLOCK(Rows)

 private:
  std::int32_t offset_ = 0;
  std::uint32_t size_ = 0;
};

// What `ArgGroup` says, in the table.
struct GroupRow {
  Text id;
  bool multiple = true;
  bool required = false;
  bool together = false;
  Rows<Text> members;
  // The members' places among the command's arguments, in the same order:
  // what the end checks read, with no lookup by name on each line.
  Rows<std::uint16_t> member_places;

  constexpr GroupRow() = default;
  ~GroupRow() = default;
  ULK_COPIED_WITH_ITS_BLOCK(GroupRow)
};

// What `DefaultIf` says, in the table.
struct DefaultIfRow {
  Text when;
  OptionalText equals;
  Text value;

  constexpr DefaultIfRow() = default;
  ~DefaultIfRow() = default;
  ULK_COPIED_WITH_ITS_BLOCK(DefaultIfRow)
};

// A row that may be absent (a command's group), read as an optional.
template <class T>
class OptionalRow {
 public:
  constexpr OptionalRow() = default;
  ~OptionalRow() = default;

  explicit operator bool() const { return !row_.empty(); }
  [[nodiscard]] bool has_value() const { return !row_.empty(); }
  [[nodiscard]] const T& operator*() const { return row_.front(); }
  [[nodiscard]] const T* operator->() const { return row_.data(); }

 private:
  friend struct CommandRow;
  ULK_COPIED_WITH_ITS_BLOCK(OptionalRow)

 private:
  Rows<T> row_;
};

struct CommandRow;

// A command's subcommands, in the order written. Each lies in a block of
// its own (see CompiledGrammar), so the list holds, for each, the offset
// from its entry to the subcommand's row.
class CommandList {
 public:
  class iterator {
   public:
    using value_type = CommandRow;
    using difference_type = std::ptrdiff_t;
    using reference = const CommandRow&;
    using iterator_category = std::forward_iterator_tag;
    iterator() = default;
    explicit iterator(const std::int32_t* entry) : entry_(entry) {}
    [[nodiscard]] reference operator*() const { return row_at(*entry_); }
    [[nodiscard]] const CommandRow* operator->() const { return &row_at(*entry_); }
    iterator& operator++() {
      ++entry_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++entry_;
      return was;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

   private:
    [[nodiscard]] reference row_at(const std::int32_t& entry) const;
    const std::int32_t* entry_ = nullptr;
  };

  constexpr CommandList() = default;
  ~CommandList() = default;

  [[nodiscard]] std::size_t size() const { return offsets_.size(); }
  [[nodiscard]] bool empty() const { return offsets_.empty(); }
  [[nodiscard]] iterator begin() const { return iterator(offsets_.begin()); }
  [[nodiscard]] iterator end() const { return iterator(offsets_.end()); }
  [[nodiscard]] const CommandRow& operator[](std::size_t i) const {
    return *iterator(&offsets_[i]);
  }

 private:
  friend struct CommandRow;
  ULK_COPIED_WITH_ITS_BLOCK(CommandList)

 private:
  Rows<std::int32_t> offsets_;
};

// What `Arg` says, in the table; the same names, read the same way.
// The fields a row holds as the written grammar says them, each named once
// here: the scalars, copied as they are, and the texts, copied into the
// table's characters. A field of either kind is declared in `Arg` (or
// `Command`) with its meaning, and named in its list; the rows, the compile
// and the count of a table's characters follow from the list.
// clang-format off
#define ULK_ARG_SCALARS(X) \
  X(required) X(kind) X(action) X(short_name) X(trailing) X(hidden) X(negatable) X(global) \
  X(value_delimiter) X(allow_hyphen_values) X(allow_negative_numbers) X(require_equals) X(last) \
  X(num_args) X(exclusive) X(ignore_case)
#define ULK_ARG_TEXTS(X) \
  X(id) X(value_name) X(help) X(long_name) X(deprecated_name) X(env) X(needs) X(heading) \
  X(conflicts_with) X(completer) X(check) X(overrides_with) X(value_terminator) \
  X(required_unless_present)
#define ULK_COMMAND_SCALARS(X) \
  X(hidden) X(subcommand_required) X(help_when_empty) X(usage_status) X(interspersed) \
  X(subcommand_negates_reqs)
#define ULK_COMMAND_TEXTS(X) \
  X(name) X(about) X(version) X(hidden_alias) X(alias) X(real_words) X(before_help) X(after_help)
// clang-format on

// A scalar row field of the type and default of the written field.
#define ULK_SCALAR_ROW_FIELD(owner, field) decltype(owner::field) field = owner{}.field;
#define ULK_ARG_SCALAR_ROW_FIELD(field) ULK_SCALAR_ROW_FIELD(Arg, field)
#define ULK_COMMAND_SCALAR_ROW_FIELD(field) ULK_SCALAR_ROW_FIELD(Command, field)
#define ULK_TEXT_ROW_FIELD(field) Text field;

struct ArgRow {
  ULK_ARG_SCALARS(ULK_ARG_SCALAR_ROW_FIELD)
  ULK_ARG_TEXTS(ULK_TEXT_ROW_FIELD)
  OptionalText default_value;
  OptionalText default_missing_value;
  // The bounds of a number: an unsigned one's as they are, a signed or a
  // decimal one's bits (signed_range_of, decimal_range_of read them).
  Range range{};
  Rows<Text> choices;
  Rows<DefaultIfRow> default_value_ifs;
  Rows<Text> required_unless_present_any;
  Rows<Text> required_unless_present_all;

  [[nodiscard]] bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  [[nodiscard]] bool takes_value() const {
    return action == Action::Store || action == Action::Append;
  }
  [[nodiscard]] bool is_builtin() const {
    return action == Action::Help || action == Action::Version;
  }

  constexpr ArgRow() = default;
  ~ArgRow() = default;
  ULK_COPIED_WITH_ITS_BLOCK(ArgRow)
};

// What `Command` says, in the table, and what it has without declaring it:
// its built-in options (help, and the version for the root that has one),
// which follow its own arguments and are rows of its own; and what it shows
// (help, usage, completion, the manual, the reference, the documents and the
// tool list), decided once: the places of its shown options (its own, then
// the built-ins) and positionals among `args` and `builtins` taken as one,
// and of its shown subcommands among `subcommands`. Which of its arguments
// cannot be given together is decided once too: `conflicts` holds, for each
// argument, a bit for each argument (in 64-bit words; empty where nothing
// binds), set both ways for `conflicts_with` and among the members of a
// group that allows one.
struct CommandRow {
  ULK_COMMAND_TEXTS(ULK_TEXT_ROW_FIELD)
  ULK_COMMAND_SCALARS(ULK_COMMAND_SCALAR_ROW_FIELD)
  // Decided once, so that the end checks of a command without them cost
  // nothing: an argument needs another or its group needs members given,
  // and an argument reads a variable.
  bool needs_checked = false;
  bool reads_variables = false;
  // It declares a global option, whose variable and default are read once
  // the whole line is.
  bool declares_globals = false;
  // One of its arguments overrides another (Arg::overrides_with).
  bool overridden = false;
  // One of its arguments takes a count of values (Arg::num_args).
  bool counts_values = false;
  // One of its arguments is given alone (Arg::exclusive).
  bool has_exclusive = false;
  // Its place among its parent's subcommands (0 for the root).
  std::uint32_t place = 0;
  OptionalRow<GroupRow> group;
  Rows<ArgRow> args;
  Rows<ArgRow> builtins;
  CommandList subcommands;
  Rows<std::uint16_t> shown_options;
  Rows<std::uint16_t> shown_positionals;
  Rows<std::uint16_t> shown_subcommands;
  // The places of its own arguments that every line's end visits, so that
  // a line costs what it gives and not what the command declares: its
  // positionals in order, its required arguments, and those that have a
  // value when left out (a flag's off, a count's 0, a default).
  Rows<std::uint16_t> positional_places;
  Rows<std::uint16_t> required_places;
  Rows<std::uint16_t> defaulted_places;
  Rows<std::uint64_t> conflicts;
  // Where the command has many names (index_from or more), each long or
  // deprecated name of its arguments, and each name or alias of its
  // subcommands, as its hash above the low 16 bits and its place below,
  // sorted: a word is found by a binary search, not a scan of them all.
  // Empty for a command of few names, which a scan reads faster.
  Rows<std::uint64_t> long_index;
  Rows<std::uint64_t> subcommand_index;

  [[nodiscard]] bool answers_to(std::string_view word) const {
    // The length first: a lookup among many names compares few of them.
    return (word.size() == name.size() && word == name.view()) ||
           (!hidden_alias.empty() && word.size() == hidden_alias.size() &&
            word == hidden_alias.view()) ||
           (!alias.empty() && word.size() == alias.size() && word == alias.view());
  }

  constexpr CommandRow() = default;
  ~CommandRow() = default;
  ULK_COPIED_WITH_ITS_BLOCK(CommandRow)
};

inline const CommandRow& CommandList::iterator::row_at(const std::int32_t& entry) const {
  // The offset was measured from the entry within the one table.
  return *reinterpret_cast<const CommandRow*>(reinterpret_cast<const char*>(&entry) + entry);
}

#undef ULK_SCALAR_ROW_FIELD
#undef ULK_ARG_SCALAR_ROW_FIELD
#undef ULK_COMMAND_SCALAR_ROW_FIELD
#undef ULK_TEXT_ROW_FIELD

// From how many names a command's names are indexed (CommandRow::long_index).
inline constexpr std::size_t index_from = 16;

// How many rows and characters a command's block of the table holds.
struct TableSizes {
  std::size_t commands = 0;
  std::size_t args = 0;
  std::size_t groups = 0;
  std::size_t subcommands = 0;  // the entries of its list of subcommands
  std::size_t conditions = 0;   // the conditional defaults of its arguments
  std::size_t texts = 0;        // the members of lists of texts (choices, group members)
  std::size_t places = 0;       // the places in the shown lists
  std::size_t conflicts = 0;    // the words of the conflict bits and of the name indexes
  std::size_t chars = 0;
};

namespace detail {

[[nodiscard]] constexpr std::size_t at_least_one(std::size_t n) { return n == 0 ? 1 : n; }

// Where each part of a command's block begins, in bytes from the start of
// the table it lies in.
struct TableLayout {
  std::size_t commands = 0;
  std::size_t args = 0;
  std::size_t groups = 0;
  std::size_t subcommands = 0;
  std::size_t conditions = 0;
  std::size_t conflicts = 0;
  std::size_t texts = 0;
  std::size_t places = 0;
  std::size_t chars = 0;
  std::size_t size = 0;
};

template <const Command& Root, std::size_t Low, std::size_t High, bool One = (High - Low == 1)>
struct Blocks;

}  // namespace detail

// A grammar compiled while the program compiles (see `compiled`): a block
// for each command, numbered root first, each subcommand's before its
// next sibling's. Each block is a constant evaluated on its own, so that
// the compiler's limit on the steps of one evaluation holds a command, not
// the grammar; a block's rows name one another and, for its subcommands,
// the rows of their blocks, by offsets within this one object.
template <const Command& Root>
struct CompiledGrammar {
  detail::Blocks<Root, 0, detail::command_count(Root)> blocks;

  [[nodiscard]] const CommandRow& root() const { return blocks.first().command; }
};

// The grammar the engine reads: a compiled table's root row, and the
// storage of a table compiled at run time, which lives as long as any copy
// of the grammar (and any matches read with it).
class Grammar {
 public:
  // Checks `root` and compiles it at run time; a fault of the grammar is a
  // fault of the program: std::invalid_argument, naming it.
  // NOLINTNEXTLINE(google-explicit-constructor): a written grammar is a grammar
  Grammar(const Command& root);
  // NOLINTNEXTLINE(google-explicit-constructor)
  template <const Command& Root>
  Grammar(const CompiledGrammar<Root>& table) noexcept : root_(&table.root()) {}
  // A row of a table that something else keeps (the engine's own calls).
  explicit Grammar(const CommandRow& root) noexcept : root_(&root) {}

  [[nodiscard]] const CommandRow& root() const { return *root_; }
  [[nodiscard]] const std::shared_ptr<const void>& storage() const { return storage_; }

 private:
  const CommandRow* root_;
  std::shared_ptr<const void> storage_;
};

}  // namespace cmdline
