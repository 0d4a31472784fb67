// The record rendering: escapes in texts, and the shape of records.
#include <gtest/gtest.h>

#include "ulk/cli.hpp"

namespace {

using namespace ulk;

// Both members are views onto string literals, so a row can hold an embedded NUL or bytes that are
// not UTF-8. A text with a NUL needs its length given, as in the row of 7 bytes, or the view would
// end at the NUL.
struct TextRow {
  std::string_view text;
  std::string_view rendered;
};

TEST(Rendering, TextsAreQuotedWithEscapes) {
  const TextRow rows[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it's")"},
      {"a\tb\nc\rd", R"("a\tb\nc\rd")"},
      {std::string_view("nul\0end", 7), R"("nul\0end")"},
      {"\x01\x1b\x7f", R"("\u{1}\u{1b}\u{7f}")"},
      {"e\u0301", R"("e\u{301}")"},   // combining acute accent
      {"\u0308", R"("\u{308}")"},     // a combining mark alone
      {"a\u00a0b", R"("a\u{a0}b")"},  // no-break space
      {"a\u00adb", R"("a\u{ad}b")"},  // soft hyphen
      {"\U0001F468\u200d\U0001F469", "\"\U0001F468\\u{200d}\U0001F469\""},  // zero-width joiner
      {"\ue000", R"("\u{e000}")"},                                          // private use
      {"\u2028", R"("\u{2028}")"},                                          // line separator
      {"\u0378", R"("\u{378}")"},                                           // unassigned
      {"\U0001F600 \u6f22\u5b57", "\"\U0001F600 \u6f22\u5b57\""},           // emoji and CJK stay
      {"\U0001F44D\U0001F3FD", "\"\U0001F44D\U0001F3FD\""},  // skin tone modifier stays
      {"caf\u00e9", "\"caf\u00e9\""},
      {"\xff", R"("\xFF")"},
      {"a\xe2\x82z", R"("a\xE2\x82z")"},      // truncated sequence
      {"\xed\xa0\x80", R"("\xED\xA0\x80")"},  // an encoded surrogate
      {"\xc0\xaf", R"("\xC0\xAF")"},          // overlong
      {"\xc2\x9b"
       "2J",
       R"("\u{9b}2J")"},  // C1 control sequence introducer
  };
  for (const TextRow& row : rows) {
    EXPECT_EQ(render_value(row.text), row.rendered) << "text: " << row.text;
  }
}

TEST(Rendering, ANullTextIsNone) {
  // The result has no quotes, which sets a null apart from the text "None".
  EXPECT_EQ(render_value(static_cast<const char*>(nullptr)), "None");
}

TEST(Rendering, RecordsShowTheirFieldsInDeclarationOrder) {
  EXPECT_EQ(render(commands::Setup{.id = "testid", .mode = "listen"}),
            R"(Setup { id: "testid", mode: "listen" })");
  EXPECT_EQ(render(commands::Whoami{}), "Whoami");
  // Fields left out of the initializer keep their defaults and are still shown; an optional one
  // that is set is wrapped in Some.
  EXPECT_EQ(render(commands::Send{.target = "t", .from = "f"}),
            R"(Send { target: "t", from: Some("f"), reply_to: None, deferred: false })");
  // These are the largest 64-bit and 32-bit unsigned values, so a narrowing or signed conversion
  // on the way would change the digits.
  EXPECT_EQ(
      render(commands::PsycheWrapper{.self_id = "me",
                                     .period = 18446744073709551615ULL,
                                     .gen = 4294967295U,
                                     .session_name = "main"}),
      R"(PsycheWrapper { self_id: "me", period: 18446744073709551615, gen: 4294967295, session_name: "main" })");
  // The path's byte FF is escaped as in a text, and each message word is quoted separately.
  EXPECT_EQ(
      render(commands::NewAlarm{.self_id = "me",
                                .time_spec = "5m",
                                .message_file = std::filesystem::path("b\xff.txt"),
                                .message = {"a", "-b"}}),
      R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: Some("b\xFF.txt"), message: ["a", "-b"] })");
  EXPECT_EQ(render(commands::NewAlarm{.self_id = "me", .time_spec = "5m"}),
            R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: [] })");
  EXPECT_EQ(render(commands::Live{live::Start{.id = "waffle", .period = 600}}),
            R"(Live { command: Start { id: "waffle", period: Some(600) } })");
  EXPECT_EQ(render(commands::Live{live::ListPsyches{}}), "Live { command: ListPsyches }");
  // Rendered by itself, the subcommand lacks the Live { command: ... } around it.
  EXPECT_EQ(render(LiveCommands{live::Fork{.src = "a", .new_id = "b"}}),
            R"(Fork { src: "a", new_id: "b", period: None })");
}

}  // namespace
