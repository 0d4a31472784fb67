// The 43 command lines of the parse cases, by case name.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace bench {

// One benchmark case. Both members hold views, which here refer to string literals that last as
// long as the program; a case built from temporary strings would be left dangling.
struct Vector {
  // Must be unique: parse_bench joins it to a prefix, as in "ulk/parse_list", and stores times
  // under that key, so a repeated name would overwrite the earlier time. Its table pads names to
  // 36 columns.
  std::string_view name;
  // The whole line with the program name first. The peers skip or reuse element 0, so it must be
  // there even when nothing follows it.
  std::vector<std::string_view> words;
};

// Being inline, the list is one object shared by the sources that include it. parse_bench
// registers each entry once for ulk and once for each of its four peers, so 43 entries make 215
// benchmarks, and the ratio table prints its rows in this order. The runs time the parse without
// checking whether it succeeded, so a mistyped line would be measured as a refusal rather than
// reported.
inline const std::vector<Vector> case_vectors = {
    {"parse_ask_alias", {"ulk", "ask", "target", "from"}},
    {"parse_cleanup_session", {"ulk", "cleanup-session"}},
    {"parse_cleanup_session_with_id", {"ulk", "cleanup-session", "sess123"}},
    {"parse_deliver_alias", {"ulk", "deliver", "target", "from"}},
    {"parse_doctor", {"ulk", "doctor"}},
    {"parse_doctor_fix", {"ulk", "doctor", "--fix"}},
    {"parse_gsd_setup", {"ulk", "gsd-setup"}},
    {"parse_list", {"ulk", "list"}},
    {"parse_live_amend_signoff",
     {"ulk", "live", "amend-signoff", "doyle", "extra", "work", "done"}},
    {"parse_live_clear_psyche", {"ulk", "live", "clear-psyche", "selfid"}},
    {"parse_live_commune", {"ulk", "live", "commune", "selfid"}},
    {"parse_live_commune_no_id", {"ulk", "live", "commune"}},
    {"parse_live_context_save", {"ulk", "live", "context-save", "selfid", "summary", "text"}},
    {"parse_live_list", {"ulk", "live", "list"}},
    {"parse_live_list_psyches", {"ulk", "live", "list-psyches"}},
    {"parse_live_psyche_download", {"ulk", "live", "psyche-download", "selfid"}},
    {"parse_live_pulse_wait", {"ulk", "live", "pulse-wait", "120"}},
    {"parse_live_revive", {"ulk", "live", "revive", "myid"}},
    {"parse_live_revive_period", {"ulk", "live", "revive", "myid", "--period", "300"}},
    {"parse_live_start", {"ulk", "live", "start", "waffle"}},
    {"parse_live_start_period", {"ulk", "live", "start", "waffle", "--period", "600"}},
    {"parse_live_stop", {"ulk", "live", "stop", "myid"}},
    {"parse_live_stop_all", {"ulk", "live", "stop", "--all"}},
    {"parse_poll_all_flags", {"ulk", "poll", "myid", "listen", "--setup", "--live", "--psyche"}},
    {"parse_poll_minimal", {"ulk", "poll", "myid"}},
    {"parse_poll_session_id", {"ulk", "poll", "myid", "--session-id", "abc-123-uuid"}},
    {"parse_reboot", {"ulk", "reboot", "myid"}},
    {"parse_reboot_without_id", {"ulk", "reboot"}},
    {"parse_reply_deprecated", {"ulk", "reply", "sender", "myid"}},
    {"parse_ring", {"ulk", "ring", "target", "from"}},
    {"parse_ring_without_from", {"ulk", "ring", "target"}},
    {"parse_send", {"ulk", "send", "target", "from"}},
    {"parse_send_deferred", {"ulk", "send", "target", "from", "--deferred"}},
    {"parse_send_with_reply_to", {"ulk", "send", "target", "--reply-to", "myid"}},
    {"parse_send_without_from", {"ulk", "send", "target"}},
    {"parse_session_resume", {"ulk", "session-resume"}},
    {"parse_setup", {"ulk", "setup", "testid"}},
    {"parse_setup_with_mode", {"ulk", "setup", "testid", "wait"}},
    {"parse_stash", {"ulk", "stash", "myid"}},
    {"parse_stash_with_psyche", {"ulk", "stash", "myid", "has_psyche"}},
    {"parse_stop_all", {"ulk", "stop", "--all"}},
    {"parse_stop_id", {"ulk", "stop", "myid"}},
    {"reject_unknown_subcommand", {"ulk", "foobar"}},
};

}  // namespace bench
