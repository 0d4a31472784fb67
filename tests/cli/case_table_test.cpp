// The parse-case table: in byte order of name, and every descriptor spans its
// case's name in the source, so the harness points at the right line.
#include "case_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using cli_parse::case_table;

// Gives the file at ULK_CASES_SOURCE as lines without their newlines, so line N of the file is
// element N - 1. A file that cannot be opened yields an empty vector rather than an error; the
// caller has to check for that.
std::vector<std::string> source_lines() {
  std::ifstream file(ULK_CASES_SOURCE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The count is an ASSERT because back() below needs a table that is not empty. Adding or removing
// a case means changing the 43 here and the list in SourceGroupsTheCasesByCommand.
TEST(CaseTable, HoldsFortyThreeCasesInAscendingByteOrder) {
  ASSERT_EQ(case_table.size(), 43u);
  // Comparing each name with the one before it is enough to prove the whole order, and the strict
  // less-than also refuses duplicates. A name sorts before a longer one it begins: parse_live_stop
  // comes before parse_live_stop_all.
  for (std::size_t i = 1; i < case_table.size(); ++i) {
    EXPECT_LT(case_table[i - 1].name, case_table[i].name);
  }
  // Every other name begins with "parse_", so the one that begins with "reject_" has to sort last.
  EXPECT_EQ(case_table.back().name, "reject_unknown_subcommand");
}

// Checks the recorded positions against each other first, then against the text of the source.
// Lines and columns count from 1 and the end column is exclusive: parse_ring, ten characters long,
// starts at column 4 and ends at column 14.
TEST(CaseTable, EveryDescriptorSpansItsNameInTheSource) {
  const auto lines = source_lines();
  // Without this stop, an unreadable source would show up as a range failure on the first case
  // instead of naming the path that was tried.
  ASSERT_FALSE(lines.empty()) << ULK_CASES_SOURCE;
  for (const auto& descriptor : case_table) {
    SCOPED_TRACE(std::string(descriptor.name));
    // The recorded path is compared as text only; the file that is read is the one
    // ULK_CASES_SOURCE names.
    EXPECT_EQ(descriptor.source_file, "tests/cli_parse/cases.cpp");
    EXPECT_EQ(descriptor.start_column, 4);
    EXPECT_EQ(descriptor.end_line, descriptor.start_line);
    EXPECT_EQ(descriptor.end_column,
              descriptor.start_column + static_cast<int>(descriptor.name.size()));
    EXPECT_FALSE(descriptor.ignored);
    EXPECT_FALSE(descriptor.ignore_reason.has_value());
    EXPECT_FALSE(descriptor.expected_to_fail);
    EXPECT_EQ(descriptor.kind, cli_parse::CaseKind::Integration);
    // Both bounds must hold before the line is indexed: a start_line of 0 would turn into a huge
    // index once 1 is taken off and cast to size_t.
    ASSERT_GE(descriptor.start_line, 1);
    ASSERT_LE(descriptor.start_line, static_cast<int>(lines.size()));
    const std::string& line = lines[static_cast<std::size_t>(descriptor.start_line - 1)];
    // From columns counted from 1 to offsets counted from 0: columns 4 and 14 become 3 and 13, so
    // the substr below takes the ten characters from offset 3.
    const auto begin = static_cast<std::size_t>(descriptor.start_column - 1);
    const auto end = static_cast<std::size_t>(descriptor.end_column - 1);
    EXPECT_EQ(line.substr(begin, end - begin), descriptor.name) << line;
    // Catches a name that is only the beginning of a longer one: parse_live_stop would match the
    // text of parse_live_stop_all above, but the next character would be '_'. If the line ends
    // with the name, substr gives an empty string and the check fails without throwing.
    EXPECT_EQ(line.substr(end, 1), " ") << "the name ends at the end column: " << line;
  }
}

TEST(CaseTable, SourceGroupsTheCasesByCommand) {
  // Sorts a copy, since the table itself is kept in order of name.
  std::vector<cli_parse::CaseDescriptor> by_line(case_table.begin(), case_table.end());
  std::ranges::sort(by_line, {}, &cli_parse::CaseDescriptor::start_line);
  std::vector<std::string_view> names;
  for (const auto& descriptor : by_line) names.push_back(descriptor.name);
  // This is the order of the source, not of the table: parse_setup leads here, while
  // parse_ask_alias comes first by name. Moving a case in the source changes its start_line and so
  // its place in this list.
  EXPECT_EQ(names, (std::vector<std::string_view>{"parse_setup",
                                                  "parse_setup_with_mode",
                                                  "parse_poll_minimal",
                                                  "parse_poll_all_flags",
                                                  "parse_poll_session_id",
                                                  "parse_doctor",
                                                  "parse_doctor_fix",
                                                  "parse_send",
                                                  "parse_send_without_from",
                                                  "parse_send_with_reply_to",
                                                  "parse_send_deferred",
                                                  "parse_deliver_alias",
                                                  "parse_ring",
                                                  "parse_ring_without_from",
                                                  "parse_ask_alias",
                                                  "parse_reply_deprecated",
                                                  "parse_list",
                                                  "parse_stop_id",
                                                  "parse_stop_all",
                                                  "parse_cleanup_session",
                                                  "parse_cleanup_session_with_id",
                                                  "parse_gsd_setup",
                                                  "parse_reboot",
                                                  "parse_reboot_without_id",
                                                  "parse_stash",
                                                  "parse_stash_with_psyche",
                                                  "parse_session_resume",
                                                  "parse_live_start",
                                                  "parse_live_start_period",
                                                  "parse_live_stop",
                                                  "parse_live_stop_all",
                                                  "parse_live_list",
                                                  "parse_live_commune",
                                                  "parse_live_commune_no_id",
                                                  "parse_live_amend_signoff",
                                                  "parse_live_pulse_wait",
                                                  "parse_live_list_psyches",
                                                  "parse_live_context_save",
                                                  "parse_live_psyche_download",
                                                  "parse_live_clear_psyche",
                                                  "parse_live_revive",
                                                  "parse_live_revive_period",
                                                  "reject_unknown_subcommand"}));
}

}  // namespace
