// Each command family through parse_cli: command line in, record rendering or
// error kind out. One table per family, one row per behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ulk/cli.hpp"

namespace {

// The words are views, so the text they point at must outlive the row; string literals do. The
// expected text is an owning string, so a raw literal and one of the constants below can fill the
// same column.
struct Row {
  std::vector<std::string_view> words;  // after "ulk"
  std::string expected;                 // the rendering, or "error: <kind>"
};

// Folds the possible results of a parse into one string, so that a table needs a single expected
// column. The words {"list"} become the arguments {"ulk", "list"} and come back as "List { all:
// false, ... }"; a refused line comes back as "error: " and the name of its kind.
std::string outcome(const std::vector<std::string_view>& words) {
  // Rows leave the program name out, so it is put in front here; parse_cli is given the line with
  // its name as the first argument.
  std::vector<std::string_view> args{"ulk"};
  args.insert(args.end(), words.begin(), words.end());
  // The span only refers to args, which lives until this function returns. Rendering happens
  // before that, and the string handed back owns its text.
  const auto cli = ulk::parse_cli(std::span<const std::string_view>(args));
  // Just the kind is compared, not the message or the offending word, so the wording of an error
  // can change without touching a table.
  if (!cli) return "error: " + std::string(cmdline::kind_name(cli.error().kind));
  // A parse can succeed and still hold no command, and the dereference below needs one. No row
  // expects this text, so a line that ends here fails with a readable reason.
  if (!cli->command) return "no command";
  return ulk::render(*cli->command);
}

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // Rebuilt for the failure message alone. Words are joined by a space without quotes, so an
    // empty word shows just as a trailing or doubled space: {"setup", ""} prints as "ulk setup ".
    std::string line = "ulk";
    for (auto word : row.words) line += " " + std::string(word);
    EXPECT_EQ(outcome(row.words), row.expected) << line;
  }
}

// These five carry the same "error: " prefix that outcome adds, followed by the exact text of
// kind_name. A change to either side must be made to both.
constexpr auto missing = "error: missing required argument";
// Covers a surplus positional as well as an option the command does not have.
constexpr auto unknown = "error: unknown argument";
// A value was given but does not convert, such as "abc" for a number, or a number one past the top
// of its range.
constexpr auto validation = "error: value validation";
// Stands for two cases: options that exclude each other, and an option given twice.
constexpr auto conflict = "error: argument conflict";
// The option is known but its value is absent, or is empty where a path is wanted.
constexpr auto invalid_value = "error: invalid value";

// Where the first word fails decides the kind. A plain word that names no command is an invalid
// subcommand, and matching is case-sensitive, so "SETUP" is one too. A word that looks like an
// option is an unknown argument, and so is "send" after "--", because from there on it is no
// longer looked up as a command. "help" resolves the words after it, so "help foobar" is refused.
// "-V" works at the root but not under poll.
TEST(Root, EmptyHelpVersionAndUnknownWords) {
  check({
      {{}, "error: display help on missing argument or subcommand"},
      {{"--help"}, "error: display help"},
      {{"-V"}, "error: display version"},
      {{"foobar"}, "error: invalid subcommand"},
      {{"SETUP", "x"}, "error: invalid subcommand"},
      {{"--", "send", "x"}, unknown},
      {{"--bogus"}, unknown},
      {{"help", "live", "start"}, "error: display help"},
      {{"help", "foobar"}, "error: invalid subcommand"},
      {{"poll", "x", "-V"}, unknown},
  });
}

// The number rows sit on both sides of the 64-bit limit: 18446744073709551615 is kept and
// 18446744073709551616 is refused. "--session-id=" gives an empty value, Some(""), while
// "--session-id" at the end of the line has no value and is an error; the two must stay distinct.
// For poll, "--setup" and "--live" are flags, yet a bare "live" after the id fills the mode, so
// both spellings are tested.
TEST(Inbox, SetupAndPoll) {
  check({
      {{"setup", "testid"}, R"(Setup { id: "testid", mode: "listen" })"},
      {{"setup", "testid", "wait"}, R"(Setup { id: "testid", mode: "wait" })"},
      {{"setup", ""}, R"(Setup { id: "", mode: "listen" })"},
      {{"setup"}, missing},
      {{"setup", "a", "b", "c"}, unknown},
      {{"setup", "a", "--setup"}, unknown},
      {{"poll", "myid"},
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "--setup", "--live", "--psyche", "myid"},
       R"(Poll { id: "myid", mode: "listen", setup: true, live: true, psyche: true, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "myid", "live"},
       R"(Poll { id: "myid", mode: "live", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "myid", "--timeout", "0", "--session-id=", "--pulse-interval", "30", "--once"},
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 0, session_id: Some(""), pulse_interval: Some(30), once: true })"},
      {{"poll", "myid", "--timeout=18446744073709551615"},
       R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 18446744073709551615, session_id: None, pulse_interval: None, once: false })"},
      {{"poll", "myid", "--timeout", "18446744073709551616"}, validation},
      {{"poll", "myid", "--timeout", "abc"}, validation},
      {{"poll", "myid", "--timeout"}, invalid_value},
      {{"poll", "myid", "--session-id"}, invalid_value},
      {{"poll", "myid", "--timeout", "5", "--timeout", "6"}, conflict},
      {{"poll"}, missing},
  });
}

// An alias renders as the record of its main command: deliver gives Send and ask gives Ring, and
// an incomplete alias fails in the same way. The word after "--reply-to" belongs to the option, so
// "from" stays None in that row. After "--", a target may begin with a hyphen. "--deferred" is
// known to send but not to ring, and reply takes its second id as a positional, not through
// "--reply-to".
TEST(Messaging, SendRingReplyAndAliases) {
  check({
      {{"send", "target", "from"},
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
      {{"deliver", "target", "from"},
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
      {{"send", "target", "--reply-to", "myid"},
       R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
      {{"send", "--deferred", "target", "from"},
       R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
      {{"send", "--", "-x"},
       R"(Send { target: "-x", from: None, reply_to: None, deferred: false })"},
      {{"send", "target", ""},
       R"(Send { target: "target", from: Some(""), reply_to: None, deferred: false })"},
      {{"send"}, missing},
      {{"deliver"}, missing},
      {{"send", "a", "b", "c"}, unknown},
      {{"send", "a", "--reply-to"}, invalid_value},
      {{"ring", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
      {{"ask", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
      {{"ring", "target"}, R"(Ring { target: "target", from: None })"},
      {{"ring", "target", "--deferred"}, unknown},
      {{"ask"}, missing},
      {{"reply", "sender", "myid"}, R"(Reply { sender: "sender", my_id: Some("myid") })"},
      {{"reply", "sender", "--reply-to", "x"}, unknown},
      {{"reply"}, missing},
  });
}

// "--all" and "--offline" are tested in both orders because a conflict declared on one side must
// hold whichever comes first. The order of the flags on the line does not show in the record. For
// stop, an id together with "--all" is accepted and both are kept. A repeated flag such as "--fix
// --fix" conflicts just as a repeated option with a value does.
TEST(Registry, ListWhoamiStopListWorkingDoctor) {
  check({
      {{"list"}, "List { all: false, offline: false, here: false, verbose: false }"},
      {{"list", "--verbose", "--here", "--all"},
       "List { all: true, offline: false, here: true, verbose: true }"},
      {{"list", "--offline"}, "List { all: false, offline: true, here: false, verbose: false }"},
      {{"list", "--offline", "--all"}, conflict},
      {{"list", "--all", "--offline"}, conflict},
      {{"list", "extra"}, unknown},
      {{"whoami"}, "Whoami"},
      {{"whoami", "extra"}, unknown},
      {{"stop"}, "Stop { id: None, all: false }"},
      {{"stop", "myid", "--all"}, R"(Stop { id: Some("myid"), all: true })"},
      {{"stop", "a", "b"}, unknown},
      {{"list-working"}, "ListWorking { self_id: None }"},
      {{"list-working", "me"}, R"(ListWorking { self_id: Some("me") })"},
      {{"doctor", "--fix"}, "Doctor { fix: true }"},
      {{"doctor", "--fix", "--fix"}, conflict},
  });
}

// The message of new-alarm runs to the end of the line. Once "hi" has started it, "--message-file"
// is plain text, while before the first message word it is still an option and "--bogus" is still
// refused. The first "--" is dropped and a later one is kept, giving ["-x", "--", "y"].
TEST(Session, LifecycleCommands) {
  // A path may hold bytes that are not UTF-8, but message text may not, hence the different
  // results for "\xff.txt" and "caf\xe9". The expected side is a raw string, so its \xFF is four
  // characters of rendered text, not a byte. In the input, a hex escape swallows every hex digit
  // after it; the dot ends it here.
  check({
      {{"cleanup-session", "abc-123-uuid"},
       R"(CleanupSession { session_id: Some("abc-123-uuid") })"},
      {{"gsd-setup"}, "GsdSetup"},
      {{"gsd-setup", "x"}, unknown},
      {{"session-resume"}, "SessionResume"},
      {{"plugin-session-start"}, "PluginSessionStart"},
      {{"reboot"}, "Reboot { id: None }"},
      {{"signoff"}, missing},
      {{"signoff", "myid", "true"}, R"(Signoff { id: "myid", has_psyche: Some("true") })"},
      {{"stash", "myid"}, R"(Stash { id: "myid", has_psyche: None })"},
      {{"new-alarm", "me", "5m"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })"},
      {{"new-alarm", "me", "5m", "call", "the", "vet"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["call", "the", "vet"] })"},
      {{"new-alarm", "--message-file", "body.txt", "me", "5m"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("body.txt"), message: [] })"},
      {{"new-alarm", "me", "--message-file=body.txt", "5m"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("body.txt"), message: [] })"},
      {{"new-alarm", "me", "5m", "hi", "--message-file", "body.txt"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["hi", "--message-file", "body.txt"] })"},
      {{"new-alarm", "me", "5m", "--", "-x", "--", "y"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["-x", "--", "y"] })"},
      {{"new-alarm", "me", "5m", "--bogus"}, unknown},
      {{"new-alarm", "me"}, missing},
      {{"new-alarm", "me", "5m", "--message-file="}, invalid_value},
      {{"new-alarm", "me", "5m", "--message-file", ""}, invalid_value},
      {{"new-alarm", "me", "5m", "--message-file", "\xff.txt"},
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("\xFF.txt"), message: [] })"},
      {{"new-alarm", "me", "5m", "caf\xe9"}, "error: invalid UTF-8"},
      {{"version-remind", "1.10.9"}, R"(VersionRemind { old: "1.10.9" })"},
      {{"version-remind"}, missing},
      {{"version-remind", "a", "b"}, unknown},
  });
}

// The two numbers of _psyche-wrapper differ in width: 4294967296 is refused as gen but would fit
// the 64-bit period. "-1" is taken for an option before any number is read, so it is unknown
// rather than a validation error. Flags of _echo-commune may stand between the positionals, which
// are filled purely by their order.
TEST(Hooks, HandlersAndWrappers) {
  check({
      {{"hook-check"}, "HookCheck"},
      {{"hook-idle"}, "HookIdle"},
      {{"hook-prompt"}, "HookPrompt"},
      {{"hook-subagent-start"}, "HookSubagentStart"},
      {{"hook-subagent-stop"}, "HookSubagentStop"},
      {{"hook-check", "now"}, unknown},
      {{"_psyche-wrapper", "me", "300", "2", "main"},
       R"(PsycheWrapper { self_id: "me", period: 300, gen: 2, session_name: "main" })"},
      {{"_psyche-wrapper", "me", "18446744073709551615", "4294967295", "main"},
       R"(PsycheWrapper { self_id: "me", period: 18446744073709551615, gen: 4294967295, session_name: "main" })"},
      {{"_psyche-wrapper", "me", "300", "4294967296", "main"}, validation},
      {{"_psyche-wrapper", "me", "18446744073709551616", "2", "main"}, validation},
      {{"_psyche-wrapper", "me", "5m", "2", "main"}, validation},
      {{"_psyche-wrapper", "me", "-1", "2", "main"}, unknown},
      {{"_psyche-wrapper", "me", "300", "2"}, missing},
      {{"_spine-wrapper", "a", "b"}, R"(SpineWrapper { spine_id: "a", touch_id: "b" })"},
      {{"_touch-wrapper", "a", "b"}, R"(TouchWrapper { spine_id: "a", touch_id: "b" })"},
      {{"_spine-wrapper", "a"}, missing},
      {{"_echo-commune", "u", "s", "p"},
       R"(EchoCommune { force: false, forward_to_self: false, session_uuid: "u", self_id: "s", psyche_id: "p" })"},
      {{"_echo-commune", "--force", "u", "s", "--forward-to-self", "p"},
       R"(EchoCommune { force: true, forward_to_self: true, session_uuid: "u", self_id: "s", psyche_id: "p" })"},
      {{"_echo-commune", "u", "s"}, missing},
      {{"_echo-commune", "u", "s", "p", "q"}, unknown},
  });
}

// Each record is wrapped in Live { command: ... }, so live stop and the root's stop render
// differently. A bare "live" asks for help, while a wrong word after it is an invalid subcommand.
// A period of 0 must stay Some(0), apart from None for no period at all. "-m bye", "-mbye" and
// "--message=bye" are three spellings of one value.
TEST(Live, LifecycleSubcommands) {
  check({
      {{"live"}, "error: display help on missing argument or subcommand"},
      {{"live", "strat"}, "error: invalid subcommand"},
      {{"live", "start", "waffle"}, R"(Live { command: Start { id: "waffle", period: None } })"},
      {{"live", "start", "waffle", "--period", "600"},
       R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
      {{"live", "start", "waffle", "--period", "0"},
       R"(Live { command: Start { id: "waffle", period: Some(0) } })"},
      {{"live", "start", "waffle", "--period", "18446744073709551616"}, validation},
      {{"live", "start", "waffle", "--period", "6oo"}, validation},
      {{"live", "start", "waffle", "--all"}, unknown},
      {{"live", "start"}, missing},
      {{"live", "stop"}, "Live { command: Stop { id: None, all: false } }"},
      {{"live", "stop", "myid", "--all"},
       R"(Live { command: Stop { id: Some("myid"), all: true } })"},
      {{"live", "list", "--here"},
       "Live { command: List { all: false, offline: false, here: true, verbose: false } }"},
      {{"live", "list", "--all", "--offline"}, conflict},
      {{"live", "list", "--offline", "--all"}, conflict},
      {{"live", "revive", "myid", "--period", "300"},
       R"(Live { command: Revive { id: "myid", period: Some(300) } })"},
      {{"live", "boot-spine"}, missing},
      {{"live", "boot-spine", "sp"}, R"(Live { command: BootSpine { id: "sp" } })"},
      {{"live", "signoff", "myid"},
       R"(Live { command: Signoff { id: "myid", has_psyche: None, message: None } })"},
      {{"live", "signoff", "myid", "yes", "-m", "bye"},
       R"(Live { command: Signoff { id: "myid", has_psyche: Some("yes"), message: Some("bye") } })"},
      {{"live", "signoff", "myid", "--message=bye"},
       R"(Live { command: Signoff { id: "myid", has_psyche: None, message: Some("bye") } })"},
      {{"live", "signoff", "myid", "-mbye"},
       R"(Live { command: Signoff { id: "myid", has_psyche: None, message: Some("bye") } })"},
      {{"live", "signoff", "myid", "-m"}, invalid_value},
      {{"live", "fork", "waffle", "doyle"},
       R"(Live { command: Fork { src: "waffle", new_id: "doyle", period: None } })"},
      {{"live", "fork", "waffle"}, missing},
  });
}

// The summary and the message of amend-signoff swallow the rest of the line, so "-v" and "-m" land
// in the lists as words; compare live signoff, where "-m" is an option. An empty self_id counts as
// given, Some(""), not as None.
TEST(Live, ContextAndPsycheSubcommands) {
  check({
      {{"live", "commune"}, "Live { command: Commune { self_id: None } }"},
      {{"live", "commune", ""}, R"(Live { command: Commune { self_id: Some("") } })"},
      {{"live", "commune", "a", "b"}, unknown},
      {{"live", "pulse-wait", "120"}, "Live { command: PulseWait { seconds: 120 } }"},
      {{"live", "pulse-wait"}, missing},
      {{"live", "pulse-wait", "soon"}, validation},
      {{"live", "list-psyches"}, "Live { command: ListPsyches }"},
      {{"live", "list-psyches", "x"}, unknown},
      {{"live", "context-save", "selfid"},
       R"(Live { command: ContextSave { self_id: "selfid", summary: [] } })"},
      {{"live", "context-save", "selfid", "summary", "-v", "--x"},
       R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "-v", "--x"] } })"},
      {{"live", "context-save"}, missing},
      {{"live", "psyche-download"}, "Live { command: PsycheDownload { self_id: None } }"},
      {{"live", "clear-psyche", "selfid"},
       R"(Live { command: ClearPsyche { self_id: Some("selfid") } })"},
      {{"live", "suppress-drift", "selfid"}, missing},
      {{"live", "suppress-drift", "selfid", "proj"},
       R"(Live { command: SuppressDrift { self_id: "selfid", project: "proj" } })"},
      {{"live", "amend-signoff", "doyle"},
       R"(Live { command: AmendSignoff { self_id: "doyle", message: [] } })"},
      {{"live", "amend-signoff", "doyle", "extra", "-m", "done"},
       R"(Live { command: AmendSignoff { self_id: "doyle", message: ["extra", "-m", "done"] } })"},
      {{"live", "pick-spec"}, "Live { command: PickSpec { resolve: None } }"},
      {{"live", "pick-spec", "--resolve", "waffle"},
       R"(Live { command: PickSpec { resolve: Some("waffle") } })"},
      {{"live", "pick-spec", "--resolve"}, invalid_value},
  });
}

// Giving "--once" twice in one line would be a conflict, so a parser that remembered options
// between calls would refuse the last line here.
TEST(ParseCli, IsIndependentOfEarlierCalls) {
  const auto first = outcome({"poll", "a", "--once"});
  // The call in between ends in an error, to show that an early exit leaves nothing behind either.
  EXPECT_EQ(outcome({"list", "--all", "--offline"}), conflict);
  EXPECT_EQ(outcome({"poll", "a", "--once"}), first);
}

}  // namespace
