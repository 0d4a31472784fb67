// The parse cases: each parses one fixed command line and checks the record.
// A case is a named constant, `fn name = [] { ... };`, which keeps its name at
// column 4 of its line; the table at the end points at those lines.
#include <cstdint>
#include <string>
#include <vector>

#include "case_table.hpp"
#include "checks.hpp"

namespace cli_parse {
namespace {

using namespace ulk::commands;
namespace live = ulk::live;
using ulk::Commands;
using fn = void (*const)();
using Texts = std::vector<std::string>;

// Each case is a captureless lambda converted to a plain function pointer, which is what the `run`
// field of a table entry holds. The lambda returns void, as the fatal gtest macros need, since
// they leave the enclosing function with a bare `return`.
fn parse_setup = [] {
  Setup setup;
  // `parse_as` is a function of its own, so a fatal failure inside it returns from there and not
  // from this case. The wrapper turns that into a return here too; without it the field checks
  // would go on to read a record that was never filled.
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "setup", "testid"}, "expected Setup, got ", setup));
  // The expected side is a non-deduced parameter of `field_eq`, so the literal converts to the
  // field's own type before the comparison. That is why one macro serves plain fields, optional
  // fields and numbers alike.
  ASSERT_FIELD_EQ(setup.id, "testid");
  // No mode word was given, so this pins the default. `parse_as` overwrites the whole local record
  // with the parsed one, so the value comes from the parse and not from the declaration above.
  ASSERT_FIELD_EQ(setup.mode, "listen");
};

// The second positional word replaces the default mode: `wait` is stored where `parse_setup` finds
// `listen`.
fn parse_setup_with_mode = [] {
  Setup setup;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "setup", "testid", "wait"}, "expected Setup, got ", setup));
  ASSERT_FIELD_EQ(setup.id, "testid");
  ASSERT_FIELD_EQ(setup.mode, "wait");
};

// Pins what `poll` yields from an id alone: mode `listen`, the three switches off and a timeout of
// 500. A change to one of these defaults fails here.
fn parse_poll_minimal = [] {
  Poll poll;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "poll", "myid"}, "expected Poll, got ", poll));
  ASSERT_FIELD_EQ(poll.id, "myid");
  ASSERT_FIELD_EQ(poll.mode, "listen");
  // Switches are tested with a bare `if`, and `FAIL()` returns from the case at the first wrong
  // one, so later fields go unreported in that run.
  if (poll.setup) FAIL() << "assertion failed: !setup";
  if (poll.live) FAIL() << "assertion failed: !live";
  if (poll.psyche) FAIL() << "assertion failed: !psyche";
  ASSERT_FIELD_EQ(poll.timeout, 500);
};

// Turns on the three switches in one line, after both positionals. Spelling out `listen` gives the
// same mode as leaving it out in `parse_poll_minimal`.
fn parse_poll_all_flags = [] {
  Poll poll;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
               "expected Poll, got ", poll));
  ASSERT_FIELD_EQ(poll.id, "myid");
  ASSERT_FIELD_EQ(poll.mode, "listen");
  if (!poll.setup) FAIL() << "assertion failed: setup";
  if (!poll.live) FAIL() << "assertion failed: live";
  if (!poll.psyche) FAIL() << "assertion failed: psyche";
  // None of the switches touches the timeout, which keeps the 500 seen in the minimal case.
  ASSERT_FIELD_EQ(poll.timeout, 500);
};

// The option takes the next word as its value, so `abc-123-uuid` lands in `session_id` and is not
// read as the mode positional.
fn parse_poll_session_id = [] {
  Poll poll;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "poll", "myid", "--session-id", "abc-123-uuid"},
                                   "expected Poll, got ", poll));
  ASSERT_FIELD_EQ(poll.id, "myid");
  ASSERT_FIELD_EQ(poll.session_id, "abc-123-uuid");
};

// Together with `parse_doctor_fix` this covers both states of the switch: absent means false,
// present means true.
fn parse_doctor = [] {
  Doctor doctor;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "doctor"}, "expected Doctor, got ", doctor));
  if (doctor.fix) FAIL() << "assertion failed: !fix";
};

fn parse_doctor_fix = [] {
  Doctor doctor;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "doctor", "--fix"}, "expected Doctor, got ", doctor));
  if (!doctor.fix) FAIL() << "assertion failed: fix";
};

// Two bare words fill `target` and then `from`, in that order; the reply option and the deferred
// switch stay unset.
fn parse_send = [] {
  Send send;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "send", "target", "from"}, "expected Send, got ", send));
  ASSERT_FIELD_EQ(send.target, "target");
  ASSERT_FIELD_EQ(send.from, "from");
  // `std::nullopt` converts to the field's optional type, so this asks that the option be absent,
  // which is different from present with empty text.
  ASSERT_FIELD_EQ(send.reply_to, std::nullopt);
  if (send.deferred) FAIL() << "assertion failed: !deferred";
};

// `from` may be left out: the parse succeeds and the field is an empty optional, with no default
// name put in its place.
fn parse_send_without_from = [] {
  Send send;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "send", "target"}, "expected Send, got ", send));
  ASSERT_FIELD_EQ(send.target, "target");
  ASSERT_FIELD_EQ(send.from, std::nullopt);
  ASSERT_FIELD_EQ(send.reply_to, std::nullopt);
  if (send.deferred) FAIL() << "assertion failed: !deferred";
};

// `myid` belongs to `--reply-to`. Were it taken as the second positional, `from` would hold it, so
// the check that `from` is absent matters as much as the one on `reply_to`.
fn parse_send_with_reply_to = [] {
  Send send;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "send", "target", "--reply-to", "myid"},
                                   "expected Send with --reply-to, got ", send));
  ASSERT_FIELD_EQ(send.target, "target");
  ASSERT_FIELD_EQ(send.from, std::nullopt);
  ASSERT_FIELD_EQ(send.reply_to, "myid");
  if (send.deferred) FAIL() << "assertion failed: !deferred";
};

// The switch is accepted after the positionals and leaves them as they are in `parse_send`.
fn parse_send_deferred = [] {
  Send send;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "send", "target", "from", "--deferred"},
                                   "expected Send with --deferred, got ", send));
  ASSERT_FIELD_EQ(send.target, "target");
  ASSERT_FIELD_EQ(send.from, "from");
  ASSERT_FIELD_EQ(send.reply_to, std::nullopt);
  if (!send.deferred) FAIL() << "assertion failed: deferred";
};

// `deliver` has no record type of its own here: `parse_as` looks for `Send`, so the case passes
// when the alias gives the same variant and the same fields as `send target from`.
fn parse_deliver_alias = [] {
  Send send;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "deliver", "target", "from"},
                                   "expected Send (via deliver alias), got ", send));
  ASSERT_FIELD_EQ(send.target, "target");
  ASSERT_FIELD_EQ(send.from, "from");
  ASSERT_FIELD_EQ(send.reply_to, std::nullopt);
  if (send.deferred) FAIL() << "assertion failed: !deferred";
};

fn parse_ring = [] {
  Ring ring;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "ring", "target", "from"}, "expected Ring, got ", ring));
  ASSERT_FIELD_EQ(ring.target, "target");
  ASSERT_FIELD_EQ(ring.from, "from");
};

// As with `send`, the sender is optional and its absence shows as an empty optional.
fn parse_ring_without_from = [] {
  Ring ring;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "ring", "target"}, "expected Ring, got ", ring));
  ASSERT_FIELD_EQ(ring.target, "target");
  ASSERT_FIELD_EQ(ring.from, std::nullopt);
};

// `ask` must come back as a `Ring` record, with the fields that `ring target from` gives in
// `parse_ring`.
fn parse_ask_alias = [] {
  Ring ring;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "ask", "target", "from"}, "expected Ring (via ask alias), got ", ring));
  ASSERT_FIELD_EQ(ring.target, "target");
  ASSERT_FIELD_EQ(ring.from, "from");
};

// The spelling still has to parse. The order of the words counts: the sender comes first and the
// caller's own id second.
fn parse_reply_deprecated = [] {
  Reply reply;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "reply", "sender", "myid"}, "expected Reply (deprecated), got ", reply));
  ASSERT_FIELD_EQ(reply.sender, "sender");
  ASSERT_FIELD_EQ(reply.my_id, "myid");
};

// Uses `parse_command` directly because the whole command is compared at once: variant equality
// needs the same alternative as well as equal fields, so no separate type check is needed.
fn parse_list = [] {
  std::optional<Commands> command;
  ASSERT_NO_FATAL_FAILURE(parse_command({"ulk", "list"}, command));
  // `ASSERT_HOLDS` is variadic because the preprocessor splits on the commas inside the braces;
  // `__VA_ARGS__` joins the pieces again. `*command` may be read here because `parse_command` has
  // already failed the case if the command was absent.
  ASSERT_HOLDS(*command ==
               Commands{List{.all = false, .offline = false, .here = false, .verbose = false}});
};

fn parse_stop_id = [] {
  Stop stop;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "stop", "myid"}, "expected Stop, got ", stop));
  ASSERT_FIELD_EQ(stop.id, "myid");
  if (stop.all) FAIL() << "assertion failed: !all";
};

// With `--all` the id can be missing: the parse succeeds with an empty `id` and `all` set, the
// reverse of `parse_stop_id`.
fn parse_stop_all = [] {
  Stop stop;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "stop", "--all"}, "expected Stop, got ", stop));
  ASSERT_FIELD_EQ(stop.id, std::nullopt);
  if (!stop.all) FAIL() << "assertion failed: all";
};

fn parse_cleanup_session = [] {
  CleanupSession cleanup;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "cleanup-session"}, "expected CleanupSession, got ", cleanup));
  ASSERT_FIELD_EQ(cleanup.session_id, std::nullopt);
};

// The id is a bare positional word, not an option; without it, `parse_cleanup_session` expects an
// empty optional.
fn parse_cleanup_session_with_id = [] {
  CleanupSession cleanup;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "cleanup-session", "sess123"}, "expected CleanupSession, got ", cleanup));
  ASSERT_FIELD_EQ(cleanup.session_id, "sess123");
};

fn parse_gsd_setup = [] {
  std::optional<Commands> command;
  ASSERT_NO_FATAL_FAILURE(parse_command({"ulk", "gsd-setup"}, command));
  // Only the alternative is checked. On failure the message is the text of this condition, not a
  // rendering of the command that was parsed.
  ASSERT_HOLDS(std::holds_alternative<GsdSetup>(*command));
};

fn parse_reboot = [] {
  Reboot reboot;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "reboot", "myid"}, "expected Reboot, got ", reboot));
  ASSERT_FIELD_EQ(reboot.id, "myid");
};

// A missing id is not a parse error for `reboot`; it reaches the record as an empty optional.
fn parse_reboot_without_id = [] {
  Reboot reboot;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "reboot"}, "expected Reboot, got ", reboot));
  ASSERT_FIELD_EQ(reboot.id, std::nullopt);
};

fn parse_stash = [] {
  Stash stash;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "stash", "myid"}, "expected Stash, got ", stash));
  ASSERT_FIELD_EQ(stash.id, "myid");
  ASSERT_FIELD_EQ(stash.has_psyche, std::nullopt);
};

// `has_psyche` is a positional whose text is stored as given, so the field is compared with the
// word itself and not with true.
fn parse_stash_with_psyche = [] {
  Stash stash;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "stash", "myid", "has_psyche"}, "expected Stash, got ", stash));
  ASSERT_FIELD_EQ(stash.id, "myid");
  ASSERT_FIELD_EQ(stash.has_psyche, "has_psyche");
};

fn parse_session_resume = [] {
  std::optional<Commands> command;
  ASSERT_NO_FATAL_FAILURE(parse_command({"ulk", "session-resume"}, command));
  ASSERT_HOLDS(std::holds_alternative<SessionResume>(*command));
};

// `live::Start` is an alternative of `ulk::LiveCommands`, so `parse_as` first takes the outer
// `Live` and then looks inside it. A top-level command of another type fails with the given
// message and the rendered command.
fn parse_live_start = [] {
  live::Start start;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "start", "waffle"}, "expected Live Start, got ", start));
  ASSERT_FIELD_EQ(start.id, "waffle");
  ASSERT_FIELD_EQ(start.period, std::nullopt);
};

fn parse_live_start_period = [] {
  live::Start start;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "live", "start", "waffle", "--period", "600"},
                                   "expected Live Start, got ", start));
  ASSERT_FIELD_EQ(start.id, "waffle");
  // The word `600` is converted during the parse, so the comparison is between numbers, not text.
  // Without the option the field is empty, as `parse_live_start` checks.
  ASSERT_FIELD_EQ(start.period, 600);
};

// `live::Stop` and the top-level `Stop` are separate types, so the type named here decides whether
// `parse_as` searches inside `Live` or at the top level.
fn parse_live_stop = [] {
  live::Stop stop;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "stop", "myid"}, "expected Live Stop, got ", stop));
  ASSERT_FIELD_EQ(stop.id, "myid");
  if (stop.all) FAIL() << "assertion failed: !all";
};

fn parse_live_stop_all = [] {
  live::Stop stop;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "stop", "--all"}, "expected Live Stop, got ", stop));
  ASSERT_FIELD_EQ(stop.id, std::nullopt);
  if (!stop.all) FAIL() << "assertion failed: all";
};

fn parse_live_list = [] {
  std::optional<Commands> command;
  ASSERT_NO_FATAL_FAILURE(parse_command({"ulk", "live", "list"}, command));
  // `std::get_if` gives null when another alternative is held. The second lookup runs just when
  // the first succeeded, so a wrong outer command and a wrong inner one both end as a null `list`.
  const auto* live_command = std::get_if<Live>(&*command);
  const auto* list = live_command ? std::get_if<live::List>(&live_command->command) : nullptr;
  // The null test must stay first: `||` stops there, so the fields are not read through a null
  // pointer. A wrong variant and a switch that is on share one message, and the rendering tells
  // them apart.
  if (list == nullptr || list->all || list->offline || list->here || list->verbose) {
    FAIL() << "expected Live List, got " << ulk::render(*command);
  }
};

fn parse_live_commune = [] {
  live::Commune commune;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "commune", "selfid"}, "expected Live Commune, got ", commune));
  ASSERT_FIELD_EQ(commune.self_id, "selfid");
};

fn parse_live_commune_no_id = [] {
  live::Commune commune;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "commune"}, "expected Live Commune, got ", commune));
  ASSERT_FIELD_EQ(commune.self_id, std::nullopt);
};

// The first word after the subcommand is the id and the rest are collected: `doyle extra work
// done` gives `doyle` and a list of three. The words stay separate elements and are not joined
// with spaces.
fn parse_live_amend_signoff = [] {
  live::AmendSignoff amend;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "amend-signoff", "doyle", "extra", "work", "done"},
               "expected Live AmendSignoff, got ", amend));
  ASSERT_FIELD_EQ(amend.self_id, "doyle");
  ASSERT_FIELD_EQ(amend.message, Texts{"extra", "work", "done"});
};

// `120` is a positional converted to a number, unlike the periods of `start` and `revive`, which
// follow `--period`.
fn parse_live_pulse_wait = [] {
  live::PulseWait pulse_wait;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "pulse-wait", "120"}, "expected Live PulseWait, got ", pulse_wait));
  ASSERT_FIELD_EQ(pulse_wait.seconds, 120);
};

fn parse_live_list_psyches = [] {
  live::ListPsyches list_psyches;
  // There are no field checks to follow, so reaching the right alternative is the whole test.
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "list-psyches"}, "expected Live ListPsyches, got ", list_psyches));
};

// Splits its words as `amend-signoff` does: the id first, then each remaining word as its own
// element, here two.
fn parse_live_context_save = [] {
  live::ContextSave save;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "live", "context-save", "selfid", "summary", "text"},
                                   "expected Live ContextSave, got ", save));
  ASSERT_FIELD_EQ(save.self_id, "selfid");
  ASSERT_FIELD_EQ(save.summary, Texts{"summary", "text"});
};

fn parse_live_psyche_download = [] {
  live::PsycheDownload download;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "live", "psyche-download", "selfid"},
                                   "expected Live PsycheDownload, got ", download));
  ASSERT_FIELD_EQ(download.self_id, "selfid");
};

fn parse_live_clear_psyche = [] {
  live::ClearPsyche clear;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "live", "clear-psyche", "selfid"},
                                   "expected Live ClearPsyche, got ", clear));
  ASSERT_FIELD_EQ(clear.self_id, "selfid");
};

fn parse_live_revive = [] {
  live::Revive revive;
  ASSERT_NO_FATAL_FAILURE(
      parse_as({"ulk", "live", "revive", "myid"}, "expected Live Revive, got ", revive));
  ASSERT_FIELD_EQ(revive.id, "myid");
  ASSERT_FIELD_EQ(revive.period, std::nullopt);
};

// Same option as in `live start`: `300` arrives as a number, while `parse_live_revive` expects an
// empty period without it.
fn parse_live_revive_period = [] {
  live::Revive revive;
  ASSERT_NO_FATAL_FAILURE(parse_as({"ulk", "live", "revive", "myid", "--period", "300"},
                                   "expected Live Revive, got ", revive));
  ASSERT_FIELD_EQ(revive.id, "myid");
  ASSERT_FIELD_EQ(revive.period, 300);
};

fn reject_unknown_subcommand = [] {
  // Calls the parser directly because `parse_command` counts a parse error as a failure, and here
  // the error is the wanted outcome. The result converts to true on success, so a line that parses
  // fails the case. The kind of error is not examined.
  if (ulk::parse_cli({"ulk", "foobar"}))
    FAIL() << "unknown subcommand 'foobar' should fail to parse";
};

}  // namespace

// In ascending byte order of name; each line is where that case's name stands.
const std::array<CaseDescriptor, 43> case_table{{
    describe("parse_ask_alias", 141, parse_ask_alias),
    describe("parse_cleanup_session", 178, parse_cleanup_session),
    describe("parse_cleanup_session_with_id", 185, parse_cleanup_session_with_id),
    describe("parse_deliver_alias", 117, parse_deliver_alias),
    describe("parse_doctor", 67, parse_doctor),
    describe("parse_doctor_fix", 73, parse_doctor_fix),
    describe("parse_gsd_setup", 192, parse_gsd_setup),
    describe("parse_list", 157, parse_list),
    describe("parse_live_amend_signoff", 287, parse_live_amend_signoff),
    describe("parse_live_clear_psyche", 324, parse_live_clear_psyche),
    describe("parse_live_commune", 273, parse_live_commune),
    describe("parse_live_commune_no_id", 280, parse_live_commune_no_id),
    describe("parse_live_context_save", 309, parse_live_context_save),
    describe("parse_live_list", 263, parse_live_list),
    describe("parse_live_list_psyches", 303, parse_live_list_psyches),
    describe("parse_live_psyche_download", 317, parse_live_psyche_download),
    describe("parse_live_pulse_wait", 296, parse_live_pulse_wait),
    describe("parse_live_revive", 331, parse_live_revive),
    describe("parse_live_revive_period", 339, parse_live_revive_period),
    describe("parse_live_start", 231, parse_live_start),
    describe("parse_live_start_period", 239, parse_live_start_period),
    describe("parse_live_stop", 247, parse_live_stop),
    describe("parse_live_stop_all", 255, parse_live_stop_all),
    describe("parse_poll_all_flags", 46, parse_poll_all_flags),
    describe("parse_poll_minimal", 35, parse_poll_minimal),
    describe("parse_poll_session_id", 59, parse_poll_session_id),
    describe("parse_reboot", 198, parse_reboot),
    describe("parse_reboot_without_id", 204, parse_reboot_without_id),
    describe("parse_reply_deprecated", 149, parse_reply_deprecated),
    describe("parse_ring", 127, parse_ring),
    describe("parse_ring_without_from", 134, parse_ring_without_from),
    describe("parse_send", 79, parse_send),
    describe("parse_send_deferred", 107, parse_send_deferred),
    describe("parse_send_with_reply_to", 97, parse_send_with_reply_to),
    describe("parse_send_without_from", 88, parse_send_without_from),
    describe("parse_session_resume", 225, parse_session_resume),
    describe("parse_setup", 20, parse_setup),
    describe("parse_setup_with_mode", 27, parse_setup_with_mode),
    describe("parse_stash", 210, parse_stash),
    describe("parse_stash_with_psyche", 217, parse_stash_with_psyche),
    describe("parse_stop_all", 171, parse_stop_all),
    describe("parse_stop_id", 164, parse_stop_id),
    describe("reject_unknown_subcommand", 347, reject_unknown_subcommand),
}};

// Defined outside the unnamed namespace because the header declares it and the `parse_as` template
// calls it. The result goes through an out-parameter since the fatal gtest macros need a function
// returning void.
void parse_command(std::initializer_list<std::string_view> args,
                   std::optional<ulk::Commands>& command) {
  auto cli = ulk::parse_cli(args);
  if (!cli) {
    // This returns before `command` is touched, so a caller that passed an empty optional still
    // has one and must stop, which `ASSERT_NO_FATAL_FAILURE` makes it do.
    FAIL() << "parse error (" << cmdline::kind_name(cli.error().kind)
           << "): " << cli.error().message;
  }
  // A successful parse can still carry no command, since the field is an optional. Callers
  // dereference the result without testing it and rely on this check.
  ASSERT_TRUE(cli->command.has_value());
  // `cli` is local and not used again, so its command can be moved out instead of copied.
  command = std::move(cli->command);
}

}  // namespace cli_parse
