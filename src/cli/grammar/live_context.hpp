// `live` subcommands for an agent's messages, pulses, context and psyche.
#pragma once

#include "field.hpp"

namespace ulk::grammar {

// Compile-time data that ties the words of these `live` subcommands to the records in
// ulk/records.hpp. Each Spec specialization joins a record type to its variant text, its command
// settings and a tuple of its fields; nothing here runs or holds state. The order within a tuple
// carries meaning, since positional arguments are numbered by it, and it repeats the record's own
// declaration order. A field with a long_name is an option, and one without is positional. R
// exists for ULK_FIELD, so it is declared just where there are fields to name.
template <>
struct Spec<live::Commune> {
  using R = live::Commune;
  static constexpr std::string_view variant = "Commune";
  static constexpr CommandSettings command{
      .name = "commune", .about = "Send a communal update (reads message body from stdin)"};
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
  };
};

template <>
struct Spec<live::PulseWait> {
  using R = live::PulseWait;
  static constexpr std::string_view variant = "PulseWait";
  static constexpr CommandSettings command{.name = "pulse-wait", .about = "Wait for a pulse"};
  // The member is a plain std::uint64_t, so the record holds some number in any case and cannot
  // show that none was given.
  static constexpr std::tuple fields{
      ULK_FIELD(R, seconds),
  };
};

template <>
struct Spec<live::ListPsyches> {
  static constexpr std::string_view variant = "ListPsyches";
  static constexpr CommandSettings command{.name = "list-psyches",
                                           .about = "List psyche processes"};
  // With no fields, the record's type alone tells its handler what was asked.
  static constexpr std::tuple<> fields{};
};

template <>
struct Spec<live::ContextSave> {
  using R = live::ContextSave;
  static constexpr std::string_view variant = "ContextSave";
  static constexpr CommandSettings command{.name = "context-save",
                                           .about = "Save context for a live agent"};
  // self_id has to stay ahead of summary, a vector that gathers the remaining words: `live
  // context-save bob fixed parser` gives self_id "bob" and summary {"fixed", "parser"}.
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, summary),
  };
};

template <>
struct Spec<live::PsycheDownload> {
  using R = live::PsycheDownload;
  static constexpr std::string_view variant = "PsycheDownload";
  static constexpr CommandSettings command{.name = "psyche-download",
                                           .about = "Download psyche state"};
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
  };
};

template <>
struct Spec<live::ClearPsyche> {
  using R = live::ClearPsyche;
  static constexpr std::string_view variant = "ClearPsyche";
  static constexpr CommandSettings command{.name = "clear-psyche", .about = "Clear psyche state"};
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
  };
};

template <>
struct Spec<live::SuppressDrift> {
  using R = live::SuppressDrift;
  static constexpr std::string_view variant = "SuppressDrift";
  static constexpr CommandSettings command{
      .name = "suppress-drift",
      .about =
          "Write a per-(self_id, project) drift suppression marker so future "
          "psyche-download invocations skip the same-project drift directive (D-09 \"Don't "
          "ask again\" option)",
  };
  // Both are positional strings, so swapping them would still compile and would turn the marker's
  // (self_id, project) pair around.
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, project),
  };
};

template <>
struct Spec<live::AmendSignoff> {
  using R = live::AmendSignoff;
  static constexpr std::string_view variant = "AmendSignoff";
  static constexpr CommandSettings command{
      .name = "amend-signoff", .about = "Amend Psyche context after signoff with additional notes"};
  // The note's words arrive as separate vector elements after the id, so whoever consumes them
  // decides how they are joined.
  static constexpr std::tuple fields{
      ULK_FIELD(R, self_id),
      ULK_FIELD(R, message),
  };
};

template <>
struct Spec<live::PickSpec> {
  using R = live::PickSpec;
  static constexpr std::string_view variant = "PickSpec";
  static constexpr CommandSettings command{
      .name = "pick-spec",
      .about =
          "Build an AskUserQuestion-ready JSON spec for /zent:live no-arg picker. Without "
          "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
          "history. With --resolve <name>, emits a `resolve` spec describing cross-repo "
          "collision state for that name",
  };
  // The optional is the mode switch: std::nullopt asks for the history-based kinds, a name for the
  // collision report.
  static constexpr std::tuple fields{
      ULK_FIELD(R, resolve,
                .help = "Resolve a user-typed agent name against project + ulkery state. When "
                        "set, output kind is \"resolve\" instead of auto/pick/prompt-new",
                .long_name = "resolve"),
  };
};

}  // namespace ulk::grammar
