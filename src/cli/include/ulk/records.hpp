// The records a ulk command line parses into. Field order is declaration
// order everywhere: positional numbering, conversion and rendering follow it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ulk/cmdline/standard.hpp"

namespace ulk {

// Subcommands of `live`. Their names repeat some top-level ones (`Stop`,
// `List`, `Signoff`), hence a namespace of their own.
namespace live {

// Plain value types that carry a parsed command line from the grammar to whatever handles it. Cli
// holds an optional Commands variant; its Live alternative holds a second variant, LiveCommands,
// so a `live` subcommand sits one level deeper than the rest. The types own their strings, paths
// and vectors, so a record outlives the words it was parsed from. Optional members tell an absent
// value from an empty or zero one, which plain members cannot. Adding a field means keeping its
// place here in step with the tuple in its Spec.
struct Start {
  std::string id{};
  // std::nullopt means no period was given, which differs from a period of 0.
  std::optional<std::uint64_t> period{};
  // Compares member by member, so a new field takes part without further work; != follows from it.
  bool operator==(const Start&) const = default;
};

struct Stop {
  // Empty when no agent was named, as with `live stop --all`.
  std::optional<std::string> id{};
  bool all = false;
  bool operator==(const Stop&) const = default;
};

struct List {
  bool all = false;
  // A parsed record never has this and all set together, but one built by hand can.
  bool offline = false;
  bool here = false;
  bool verbose = false;
  bool operator==(const List&) const = default;
};

struct Commune {
  std::optional<std::string> self_id{};
  bool operator==(const Commune&) const = default;
};

struct PulseWait {
  // Unsigned: a negative wait cannot be represented.
  std::uint64_t seconds = 0;
  bool operator==(const PulseWait&) const = default;
};

struct ListPsyches {
  // Without members, any two values are equal.
  bool operator==(const ListPsyches&) const = default;
};

struct ContextSave {
  std::string self_id{};
  // One element for each word, not one joined text; it is empty when no words followed the id.
  std::vector<std::string> summary{};
  bool operator==(const ContextSave&) const = default;
};

struct PsycheDownload {
  std::optional<std::string> self_id{};
  bool operator==(const PsycheDownload&) const = default;
};

struct ClearPsyche {
  std::optional<std::string> self_id{};
  bool operator==(const ClearPsyche&) const = default;
};

struct SuppressDrift {
  std::string self_id{};
  std::string project{};
  bool operator==(const SuppressDrift&) const = default;
};

struct Revive {
  std::string id{};
  std::optional<std::uint64_t> period{};
  bool operator==(const Revive&) const = default;
};

struct BootSpine {
  std::string id{};
  bool operator==(const BootSpine&) const = default;
};

struct Signoff {
  std::string id{};
  // Text despite its name: has_value() says that a word was given, not that the word means yes.
  std::optional<std::string> has_psyche{};
  std::optional<std::string> message{};
  bool operator==(const Signoff&) const = default;
};

struct AmendSignoff {
  std::string self_id{};
  std::vector<std::string> message{};
  bool operator==(const AmendSignoff&) const = default;
};

struct Fork {
  std::string src{};
  std::string new_id{};
  std::optional<std::uint64_t> period{};
  bool operator==(const Fork&) const = default;
};

struct PickSpec {
  // Its presence, not its content, chooses between the two kinds of picker output.
  std::optional<std::string> resolve{};
  bool operator==(const PickSpec&) const = default;
};

}  // namespace live

using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait,
                 live::ListPsyches, live::ContextSave, live::PsycheDownload, live::ClearPsyche,
                 live::SuppressDrift, live::Revive, live::BootSpine, live::Signoff,
                 live::AmendSignoff, live::Fork, live::PickSpec>;

// Top-level commands.
namespace commands {

struct Setup {
  std::string id{};
  std::string mode{};
  bool operator==(const Setup&) const = default;
};

struct Poll {
  std::string id{};
  // Held as text, so the type itself does not limit which modes a hand-built record may carry.
  std::string mode{};
  bool setup = false;
  bool live = false;
  bool psyche = false;
  // Plain, so a handler sees a number and not whether the user gave it; pulse_interval below keeps
  // that difference.
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id{};
  std::optional<std::uint64_t> pulse_interval{};
  bool once = false;
  bool operator==(const Poll&) const = default;
};

struct Send {
  std::string target{};
  std::optional<std::string> from{};
  // Separate from target, so a record can name both; nothing here makes one replace the other.
  std::optional<std::string> reply_to{};
  bool deferred = false;
  bool operator==(const Send&) const = default;
};

struct Ring {
  std::string target{};
  std::optional<std::string> from{};
  bool operator==(const Ring&) const = default;
};

struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;
  bool operator==(const List&) const = default;
};

struct Whoami {
  bool operator==(const Whoami&) const = default;
};

struct Stop {
  std::optional<std::string> id{};
  bool all = false;
  bool operator==(const Stop&) const = default;
};

struct CleanupSession {
  std::optional<std::string> session_id{};
  bool operator==(const CleanupSession&) const = default;
};

struct GsdSetup {
  bool operator==(const GsdSetup&) const = default;
};

struct Reboot {
  std::optional<std::string> id{};
  bool operator==(const Reboot&) const = default;
};

struct Signoff {
  std::string id{};
  // The same shape as live::Signoff without its message; the two are unrelated types, and neither
  // converts to the other.
  std::optional<std::string> has_psyche{};
  bool operator==(const Signoff&) const = default;
};

struct Stash {
  std::string id{};
  std::optional<std::string> has_psyche{};
  bool operator==(const Stash&) const = default;
};

struct Reply {
  std::string sender{};
  std::optional<std::string> my_id{};
  bool operator==(const Reply&) const = default;
};

struct SessionResume {
  bool operator==(const SessionResume&) const = default;
};

struct PluginSessionStart {
  bool operator==(const PluginSessionStart&) const = default;
};

struct Live {
  // Default construction picks the variant's first alternative, so a Live built without a
  // subcommand holds a live::Start with an empty id rather than nothing. Reordering LiveCommands
  // would change that default.
  LiveCommands command{};
  bool operator==(const Live&) const = default;
};

struct NewAlarm {
  std::string self_id{};
  std::string time_spec{};
  // A path and not a string, which is why value rendering also accepts optional paths. Just the
  // name is stored; the file's contents are not part of the record.
  std::optional<std::filesystem::path> message_file{};
  // Can be filled at the same time as message_file, so a handler has to look here first.
  std::vector<std::string> message{};
  bool operator==(const NewAlarm&) const = default;
};

struct VersionRemind {
  std::string old{};
  bool operator==(const VersionRemind&) const = default;
};

struct HookSubagentStart {
  // Empty, yet distinct from the other hook records: the variant's active alternative is what
  // identifies the hook.
  bool operator==(const HookSubagentStart&) const = default;
};

struct HookSubagentStop {
  bool operator==(const HookSubagentStop&) const = default;
};

struct ListWorking {
  std::optional<std::string> self_id{};
  bool operator==(const ListWorking&) const = default;
};

struct PsycheWrapper {
  std::string self_id{};
  std::uint64_t period = 0;
  // The one 32-bit number among the records; FieldValue and FieldView list std::uint32_t
  // separately for such a member, and widening it changes which alternative rendering takes.
  std::uint32_t gen = 0;
  std::string session_name{};
  bool operator==(const PsycheWrapper&) const = default;
};

struct SpineWrapper {
  // Shares both names and types with TouchWrapper, but remains its own alternative, so visitors
  // must handle the two separately.
  std::string spine_id{};
  std::string touch_id{};
  bool operator==(const SpineWrapper&) const = default;
};

struct TouchWrapper {
  std::string spine_id{};
  std::string touch_id{};
  bool operator==(const TouchWrapper&) const = default;
};

struct HookCheck {
  bool operator==(const HookCheck&) const = default;
};

struct HookIdle {
  bool operator==(const HookIdle&) const = default;
};

struct HookPrompt {
  bool operator==(const HookPrompt&) const = default;
};

struct Doctor {
  bool fix = false;
  bool operator==(const Doctor&) const = default;
};

struct EchoCommune {
  bool force = false;
  bool forward_to_self = false;
  // Three neighbouring strings of one type: positional brace initialization in the wrong order
  // compiles and exchanges the ids, so designated initializers are the clearer choice.
  std::string session_uuid{};
  std::string self_id{};
  std::string psyche_id{};
  bool operator==(const EchoCommune&) const = default;
};

}  // namespace commands

// In registration order: the root adds, lists and compares them in this order.
using Commands =
    std::variant<commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List,
                 commands::Whoami, commands::Stop, commands::CleanupSession, commands::GsdSetup,
                 commands::Reboot, commands::Signoff, commands::Stash, commands::Reply,
                 commands::SessionResume, commands::PluginSessionStart, commands::Live,
                 commands::NewAlarm, commands::VersionRemind, commands::HookSubagentStart,
                 commands::HookSubagentStop, commands::ListWorking, commands::PsycheWrapper,
                 commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck,
                 commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune>;

struct Cli {
  // std::nullopt stands for a command line with no command and renders as JSON null.
  std::optional<Commands> command{};
  bool operator==(const Cli&) const = default;
};

}  // namespace ulk
