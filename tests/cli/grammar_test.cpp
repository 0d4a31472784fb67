// The grammar checks itself against the records: a future edit that lets the
// two drift apart fails here, not in a user's hands.
#include "grammar/grammar.hpp"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "ulk/cli.hpp"

// Counts an aggregate's members the way brace initialisation sees them; it
// is only ever named in unevaluated checks, so it has no definition.
namespace member_counting {
// The conversion deduces T from the member being initialised, so this one type can stand in for
// members of different types.
struct AnyMember {
  template <class T>
  operator T&() const;  // NOLINT(google-explicit-constructor)
};
}  // namespace member_counting

namespace {

using member_counting::AnyMember;
using namespace ulk;

// Adds one placeholder at a time until the braces no longer accept another. For a record of two
// members, one and two placeholders compile, three do not, and the answer is 2. The record must be
// an aggregate.
template <class R, class... Members>
consteval std::size_t member_count() {
  // Inside a template, an initialisation that does not compile makes this condition false instead
  // of stopping the build.
  if constexpr (requires { R{Members{}..., AnyMember{}}; }) {
    return member_count<R, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

// The members' addresses in declaration order.
template <class R>
std::vector<const void*> member_addresses(const R& r) {
  constexpr std::size_t n = member_count<R>();
  static_assert(n <= 9, "extend member_addresses for larger records");
  // A structured binding needs at least one name, so an empty record gets its own branch.
  if constexpr (n == 0) {
    return {};
  } else if constexpr (n == 1) {
    // Bound by reference, the names stand for the caller's own members; a binding by value would
    // give addresses inside a copy.
    const auto& [a] = r;
    return {&a};
  } else if constexpr (n == 2) {
    const auto& [a, b] = r;
    return {&a, &b};
  } else if constexpr (n == 3) {
    const auto& [a, b, c] = r;
    return {&a, &b, &c};
  } else if constexpr (n == 4) {
    const auto& [a, b, c, d] = r;
    return {&a, &b, &c, &d};
  } else if constexpr (n == 5) {
    const auto& [a, b, c, d, e] = r;
    return {&a, &b, &c, &d, &e};
  } else {
    // Binds exactly nine names, as many as Poll has members. A record of six, seven or eight needs
    // its own branch before it compiles.
    const auto& [a, b, c, d, e, f, g, h, i] = r;
    return {&a, &b, &c, &d, &e, &f, &g, &h, &i};
  }
}

std::string type_name(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, so it must be released with free. On failure the
  // status is not zero and the mangled name is used.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string full = status == 0 ? name.get() : type.name();
  // Keeps what follows the last "::", so the type must be in a namespace: "commands::Poll" gives
  // "Poll".
  return full.substr(full.rfind("::") + 2);
}

// "cleanup-session" -> "CleanupSession", "_psyche-wrapper" -> "PsycheWrapper".
std::string variant_name_of(std::string_view command) {
  std::string out;
  // Starts true so that the first letter is raised; each separator is dropped and raises the
  // letter after it.
  bool upper = true;
  for (char c : command) {
    if (c == '-' || c == '_') {
      upper = true;
      continue;
    }
    // The arithmetic holds for lower-case letters only, which is_command_word checks separately.
    out += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return out;
}

bool is_command_word(std::string_view name) {
  if (name.starts_with("_")) name.remove_prefix(1);
  // Emptiness is tested first, because front and back are undefined on an empty view; a lone "_"
  // ends here.
  if (name.empty() || name.front() == '-' || name.back() == '-') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

std::string hyphenated(std::string_view id) {
  std::string out(id);
  for (char& c : out) c = c == '_' ? '-' : c;
  return out;
}

template <class Record>
void check_record() {
  using S = grammar::Spec<Record>;
  // The type's name, the variant string and the command word must all agree: CleanupSession goes
  // with "cleanup-session".
  const std::string variant(S::variant);
  // The same checks run for many records, so each failure has to name its record.
  SCOPED_TRACE(variant);
  EXPECT_EQ(type_name(typeid(Record)), variant);
  EXPECT_TRUE(is_command_word(S::command.name)) << S::command.name;
  EXPECT_EQ(variant_name_of(S::command.name), variant);

  // Every member is described once, in declaration order.
  const Record record{};
  std::vector<const void*> described;
  // Each field's member pointer is applied to the same object that member_addresses reads.
  // Comparing addresses also catches two swapped fields of one type, which comparing types would
  // miss.
  std::apply([&](const auto&... field) { (described.push_back(&(record.*field.member)), ...); },
             S::fields);
  EXPECT_EQ(described, member_addresses(record));

  // The command's arguments are those members, in the same order, and the
  // group lists exactly their ids.
  const cmdline::Command command = grammar::command_of<Record>();
  // Fields that are not arguments are skipped, so the list can be compared with the command's own.
  std::vector<std::string_view> ids;
  std::apply(
      [&](const auto&... field) {
        ((grammar::is_argument<std::remove_cvref_t<decltype(field)>> ? ids.push_back(field.id)
                                                                     : void()),
         ...);
      },
      S::fields);
  std::vector<std::string_view> arg_ids;
  for (const cmdline::Arg& arg : command.args) {
    arg_ids.push_back(arg.id);
    if (!arg.long_name.empty()) {
      // Arguments without a long name are passed over; otherwise session_id must appear as
      // "session-id".
      EXPECT_EQ(arg.long_name, hyphenated(arg.id));
    }
    EXPECT_TRUE(arg.value_name.empty()) << "value names are the ids in upper case";
  }
  EXPECT_EQ(arg_ids, ids);
  if (grammar::has_fields<Record>) {
    // ASSERT leaves the function when there is no group, since the lines below dereference it.
    ASSERT_TRUE(command.group.has_value());
    EXPECT_EQ(command.group->id, S::variant);
    EXPECT_TRUE(command.group->multiple);
    EXPECT_EQ(std::vector(command.group->members.begin(), command.group->members.end()), ids);
  } else {
    // A record without fields has no group at all, unlike the root, whose group exists but is
    // empty.
    EXPECT_FALSE(command.group.has_value());
  }
}

template <class Variant>
void check_variant() {
  // Unfolds the variant's indices into one check per alternative, so a record added to the variant
  // is checked without an edit here.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (check_record<std::variant_alternative_t<I, Variant>>(), ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>{});
}

TEST(Grammar, EveryRecordAgreesWithItsCommand) {
  check_variant<Commands>();
  check_variant<LiveCommands>();
}

TEST(Grammar, RequiredAndValueKindFollowTheFieldKind) {
  // One field of each kind, as the grammar derives its argument.
  const auto& poll = grammar::args_of<commands::Poll>;
  // Indices follow the member order of the record, so poll[5] is timeout. Inserting a member
  // shifts those after it.
  EXPECT_TRUE(poll[0].required);   // text, no default
  EXPECT_FALSE(poll[1].required);  // text with a default
  EXPECT_EQ(poll[1].default_value, "listen");
  EXPECT_EQ(poll[2].action, cmdline::Action::SetTrue);  // flag
  EXPECT_FALSE(poll[2].required);
  EXPECT_EQ(poll[5].kind, cmdline::ValueKind::U64);  // u64 with a default
  EXPECT_FALSE(poll[5].required);
  EXPECT_FALSE(poll[6].required);  // optional text
  const auto& wrapper = grammar::args_of<commands::PsycheWrapper>;
  EXPECT_EQ(wrapper[2].kind, cmdline::ValueKind::U32);
  EXPECT_TRUE(wrapper[2].required);
  const auto& alarm = grammar::args_of<commands::NewAlarm>;
  EXPECT_EQ(alarm[2].kind, cmdline::ValueKind::Path);
  EXPECT_FALSE(alarm[2].required);
  EXPECT_EQ(alarm[3].action, cmdline::Action::Append);
  EXPECT_TRUE(alarm[3].trailing && !alarm[3].required);
}

TEST(Grammar, RootHoldsTwentyNineCommandsSixteenShown) {
  const cmdline::Command root = root_command();
  EXPECT_EQ(root.name, "ulk");
  EXPECT_EQ(root.about, "Zizariz ulk messaging for Claude Code");
  EXPECT_EQ(root.version, "1.10.22");
  EXPECT_TRUE(root.help_when_empty);
  EXPECT_FALSE(root.subcommand_required);
  EXPECT_TRUE(root.args.empty());
  ASSERT_TRUE(root.group.has_value());
  EXPECT_EQ(root.group->id, "Cli");
  EXPECT_TRUE(root.group->members.empty());

  // Sets ignore the order of declaration, so moving a command does not disturb these two
  // comparisons.
  std::set<std::string_view> hidden;
  std::set<std::string_view> aliases;
  for (const cmdline::Command& command : root.subcommands) {
    if (command.hidden) hidden.insert(command.name);
    if (!command.hidden_alias.empty()) aliases.insert(command.name);
  }
  // 29 commands less the 13 hidden ones below leave the 16 that are shown.
  EXPECT_EQ(root.subcommands.size(), 29u);
  EXPECT_EQ(hidden, (std::set<std::string_view>{
                        "signoff", "stash", "reply", "version-remind", "hook-subagent-start",
                        "hook-subagent-stop", "_psyche-wrapper", "_spine-wrapper", "_touch-wrapper",
                        "hook-check", "hook-idle", "hook-prompt", "_echo-commune"}));
  EXPECT_EQ(aliases, (std::set<std::string_view>{"send", "ring"}));

  // Taken by position, so a command inserted earlier shifts it; the name check below then reports
  // that.
  const cmdline::Command& live = root.subcommands[15];
  EXPECT_EQ(live.name, "live");
  EXPECT_TRUE(live.subcommand_required && live.help_when_empty);
  EXPECT_EQ(live.subcommands.size(), 16u);
  for (const cmdline::Command& command : live.subcommands) {
    EXPECT_FALSE(command.hidden) << command.name;
    EXPECT_TRUE(command.hidden_alias.empty()) << command.name;
  }
}

TEST(Grammar, HasNoFaultTheEngineCanSee) {
  const auto fault = cmdline::first_grammar_fault(root_command());
  // The message is evaluated only when the check fails, so fault is dereferenced only when it
  // holds a value.
  EXPECT_FALSE(fault) << fault->where << ": " << fault->what << " (" << fault->detail << ")";
}

}  // namespace
