/*
 * Holds what a parse found for one command: entries with their values, word positions and source,
 * and the matches of a subcommand nested below. The engine's entries are found by their argument's
 * place in args_, hand-made ones by id. Where entry_by_place_ exists it maps a place to a slot of
 * entries_ plus one, with 0 for no entry, so add and drop must change both together.
 * MatchesBuilder fills the entries while the line is read; requests by id are then checked against
 * args_, and what was taken is marked so that it is not taken twice.
 */
#include <algorithm>
#include <stdexcept>

#include "read/matches_builder.hpp"
#include "read/values.hpp"
#include "ulk/cmdline/cmdline.hpp"

namespace cmdline {

// Held through a pointer, so a level's address stays the same when its parent is moved; the reader
// keeps pointers to the levels while it reads.
struct Matches::Subcommand {
  std::string name;
  Matches matches;
  std::optional<std::size_t> index;
};

// Defaulted here, where Subcommand is complete, since destroying what sub_ owns needs the whole
// type.
Matches::Matches() = default;
Matches::Matches(Matches&&) noexcept = default;
Matches& Matches::operator=(Matches&&) noexcept = default;
Matches::~Matches() = default;

const Matches* detail::MatchesBuilder::subcommand_of(const Matches& matches) {
  return matches.sub_ ? &matches.sub_->matches : nullptr;
}

// Overwrites in place, because add would append a second value to the entry. A flag set at word 1
// and negated at word 3 ends with the single value false and position 3.
void detail::MatchesBuilder::set(Matches& matches, const ArgRow& arg, Value&& value,
                                 std::size_t position) {
  Matches::Entry* entry = matches.entry_of(arg.id, place_of(matches, arg));
  if (entry == nullptr) {
    matches.add(arg.id, std::move(value), position, ValueSource::CommandLine,
                place_of(matches, arg));
    return;
  }
  entry->values.front() = std::move(value);
  entry->position = position;
  entry->source = ValueSource::CommandLine;
}

void detail::MatchesBuilder::count(Matches& matches, const ArgRow& arg, std::size_t position) {
  Matches::Entry* entry = matches.entry_of(arg.id, place_of(matches, arg));
  if (entry == nullptr) {
    matches.add(arg.id, counted(arg, 1), position, ValueSource::CommandLine,
                place_of(matches, arg));
    return;
  }
  // A counted option's kind is u64 or u32, as the grammar check holds.
  Value& value = entry->values.front();
  const std::uint64_t times = std::holds_alternative<std::uint32_t>(value)
                                  ? std::get<std::uint32_t>(value)
                                  : std::get<std::uint64_t>(value);
  value = counted(arg, times + 1);
  // Tested before the source changes below: the position stays that of the first occurrence on the
  // line. With "-v" at words 2 and 5 the value is 2 and the position 2.
  if (!entry->explicit_()) entry->position = position;
  entry->source = ValueSource::CommandLine;
}

// Each level shares ownership, so a subcommand moved out by take_subcommand can outlive its parent
// and still read its args_ and command_name_ from the table.
void detail::MatchesBuilder::keep(Matches& matches, const std::shared_ptr<const void>& table) {
  for (Matches* level = &matches; level != nullptr;
       level = level->sub_ ? &level->sub_->matches : nullptr) {
    level->table_ = table;
  }
}

std::optional<Matches::SubcommandView> Matches::subcommand() const {
  if (!sub_) return std::nullopt;
  return SubcommandView{.name = sub_->name, .matches = sub_->matches};
}

std::optional<std::string_view> Matches::subcommand_name() const {
  if (!sub_) return std::nullopt;
  // A view into the held name: it is invalid once the subcommand is taken or replaced.
  return std::string_view(sub_->name);
}

std::optional<std::pair<std::string, Matches>> Matches::take_subcommand() {
  if (!sub_) return std::nullopt;
  // Moving sub_ out first leaves this object without a subcommand, so a second call returns
  // nullopt.
  auto sub = std::move(sub_);
  return std::pair{std::move(sub->name), std::move(sub->matches)};
}

std::optional<std::size_t> Matches::subcommand_index() const {
  if (!sub_) return std::nullopt;
  return sub_->index;
}

Matches* Matches::subcommand_matches() { return sub_ ? &sub_->matches : nullptr; }

bool Matches::contains_id(std::string_view id) const { return find(id) != nullptr; }

const Matches::Entry* Matches::find(std::string_view id) const {
  for (const Entry& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::vector<std::size_t> Matches::indices_of(std::string_view id) const {
  (void)source_of(id);  // the same checks of the id
  const Entry* entry = find(id);
  if (entry == nullptr) return {};
  // One index for each value. "--tag=a,b" at word 3, split at the comma, gives 3 and 3; three
  // values from one variable give 0, 0 and 0, as the reader stores them at position 0.
  std::vector<std::size_t> indices;
  indices.reserve(entry->values.size());
  indices.push_back(entry->position);
  indices.insert(indices.end(), entry->later_positions.begin(), entry->later_positions.end());
  // A value of a variable or a default, several of them: none from the line.
  indices.resize(entry->values.size(), entry->position);
  return indices;
}

// An id the command does not declare throws, while a declared one that got no value gives nullopt.
// With args_ empty there is nothing to check against, and an unknown id gives nullopt too.
std::optional<ValueSource> Matches::source_of(std::string_view id) const {
  if (!args_.empty() &&
      std::ranges::none_of(args_, [&](const ArgRow& arg) { return arg.id == id; })) {
    throw std::invalid_argument("matches: '" + std::string(id) + "' names no argument of '" +
                                std::string(command_name_) + "'");
  }
  const Entry* entry = find(id);
  if (entry == nullptr) return std::nullopt;
  return entry->source;
}

// The place must be below args_.size(), as it indexes the array unchecked; find_entry keeps
// no_place away from here.
const Matches::Entry* Matches::find_place(std::size_t arg) const {
  if (entry_by_place_ != nullptr) {
    const std::uint32_t slot = entry_by_place_[arg];
    return slot == 0 ? nullptr : &entries_[slot - 1];
  }
  for (const Entry& entry : entries_) {
    if (entry.arg == arg) return &entry;
  }
  return nullptr;
}

void Matches::add(std::string_view id, Value&& value, std::size_t position, ValueSource source,
                  std::size_t arg) {
  // The engine's entries are told apart by their places; hand-made ones by
  // their ids.
  if (Entry* entry = entry_of(id, arg)) {
    // A value of a stronger source takes the place of a weaker one's.
    if (source > entry->source) {
      // Relies on ValueSource being ordered from weak to strong. The old values and positions go
      // together, so that indices_of does not mix two sources.
      entry->values = Values{};
      entry->later_positions.clear();
      entry->position = position;
      entry->source = source;
    } else if (source == ValueSource::CommandLine) {
      // The first position is in entry->position, so this list starts with the second value.
      // Values from variables and defaults add nothing to it.
      entry->later_positions.push_back(position);
    }
    entry->values.push_back(std::move(value));
    return;
  }
  // Made where it stays: an entry moved costs its value's move again.
  Entry& entry = entries_.emplace_back(std::string(id), Values{}, position,
                                       std::vector<std::size_t>{}, source, arg);
  entry.values.push_back(std::move(value));
  if (entry_by_place_ != nullptr && arg != Entry::no_place) {
    // The size after the insertion is the new entry's slot plus one, which keeps 0 free to mean no
    // entry.
    entry_by_place_[arg] = static_cast<std::uint32_t>(entries_.size());
  }
}

// Does nothing until the argument has an entry, so the reader calls it after storing the first
// value. The id can be left out because the place finds the entry.
void Matches::reserve(std::size_t arg, std::size_t values) {
  if (Entry* entry = entry_of({}, arg)) entry->values.reserve(values);
}

// Replaces a subcommand set before. The reference returned stays valid when this object is moved,
// until the subcommand is taken or replaced.
Matches& Matches::set_subcommand(std::string name, Matches sub, std::optional<std::size_t> index) {
  sub_ = std::make_unique<Subcommand>(std::move(name), std::move(sub), index);
  return sub_->matches;
}

namespace {

// The switch has no default, so a compiler can warn about a kind left out; the last return serves
// a value that no enumerator names.
std::size_t alternative_of_kind(ValueKind kind) {
  switch (kind) {
    case ValueKind::Text:
      return detail::alternative_of<std::string>;
    case ValueKind::Flag:
      return detail::alternative_of<bool>;
    case ValueKind::U64:
      return detail::alternative_of<std::uint64_t>;
    case ValueKind::U32:
      return detail::alternative_of<std::uint32_t>;
    case ValueKind::Path:
      return detail::alternative_of<std::filesystem::path>;
    case ValueKind::I64:
      return detail::alternative_of<std::int64_t>;
    case ValueKind::F64:
      return detail::alternative_of<double>;
  }
  return detail::alternative_of<std::string>;
}

}  // namespace

// The first 64 places are bits of taken_, so most commands need no allocation; place 70 is
// taken_beyond_[6]. While that vector is still empty, the size test answers "not taken" without
// reading past its end.
void Matches::mark_taken(std::string_view id, std::size_t place) {
  if (place == Entry::no_place) return;  // made by hand: an id may be taken again
  const bool taken = place < 64 ? ((taken_ >> place) & 1U) != 0
                                : place - 64 < taken_beyond_.size() && taken_beyond_[place - 64];
  if (taken) {
    throw std::invalid_argument("matches: '" + std::string(id) + "' of '" +
                                std::string(command_name_) + "' was taken already");
  }
  if (place < 64) {
    taken_ |= std::uint64_t{1} << place;
    return;
  }
  // Sized once for all the command's arguments: with 100 of them it gets 36 elements.
  if (taken_beyond_.size() <= place - 64) taken_beyond_.resize(args_.size() - 64);
  taken_beyond_[place - 64] = true;
}

// Returns the argument's place, for finding its entry and marking it taken, or no_place where
// there are no declared arguments.
std::size_t Matches::check_request(std::string_view id, std::size_t alternative) const {
  if (args_.empty()) {
    // Made by hand: the values held are all there is to go by.
    const Entry* entry = find(id);
    if (entry != nullptr && !entry->values.empty() &&
        entry->values.front().index() != alternative) {
      throw std::invalid_argument("matches: '" + std::string(id) +
                                  "' holds another type than the one asked for");
    }
    return Entry::no_place;
  }
  // Tries the argument after the last one asked for, so a program that asks in declared order
  // needs no search. A wrong guess costs a scan of args_, not a wrong answer.
  auto arg = next_arg_ < args_.size() && args_[next_arg_].id == id
                 ? args_.begin() + static_cast<std::ptrdiff_t>(next_arg_)
                 : std::ranges::find_if(
                       args_, [&](const ArgRow& candidate) { return candidate.id == id; });
  if (arg == args_.end()) {
    throw std::invalid_argument("matches: '" + std::string(id) + "' names no argument of '" +
                                std::string(command_name_) + "'");
  }
  const auto place = static_cast<std::size_t>(arg - args_.begin());
  next_arg_ = place + 1;
  // The declared kind is compared, not a held value, so a wrong type throws even when the line
  // left the argument out.
  if (alternative_of_kind(arg->kind) != alternative) {
    throw std::invalid_argument("matches: '" + std::string(id) + "' of '" +
                                std::string(command_name_) +
                                "' holds another type than the one asked for");
  }
  return place;
}

const Matches::Entry* Matches::find_entry(std::string_view id, std::size_t place) const {
  // With a place given the id is not looked at, which lets callers pass an empty one.
  if (place != Entry::no_place) return find_place(place);
  for (const Entry& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

Matches::Entry* Matches::entry_of(std::string_view id, std::size_t place) {
  // The one search, for the entries this object owns.
  return const_cast<Entry*>(std::as_const(*this).find_entry(id, place));
}

// Changes the order of entries_ and invalidates pointers to the last entry. Dropping A from A, B,
// C moves C to slot 0, so C's index becomes 1 and A's 0. The index is updated first, because the
// move overwrites entry.arg.
void Matches::drop(Entry& entry) {
  // The last entry takes its slot: a program takes every argument, and
  // closing the gap each time would move the rest once per take.
  if (entry_by_place_ != nullptr) {
    if (entry.arg != Entry::no_place) entry_by_place_[entry.arg] = 0;
    if (const std::size_t moved = entries_.back().arg;
        &entry != &entries_.back() && moved != Entry::no_place) {
      entry_by_place_[moved] = static_cast<std::uint32_t>(&entry - entries_.data()) + 1;
    }
  }
  if (&entry != &entries_.back()) entry = std::move(entries_.back());
  entries_.pop_back();
}

}  // namespace cmdline
