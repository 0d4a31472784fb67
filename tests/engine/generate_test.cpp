// Generated manual pages keep texts that roff would otherwise read as
// requests: a help text that starts with '.' or '\'' reaches the reader.
#include "ulk/cmdline/generate.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string rendered(const std::string& roff) {
  const std::string path = testing::TempDir() + "generate_test.1";
  std::ofstream(path) << roff;
  std::string out;
  FILE* pipe = popen(("groff -man -Tutf8 -P-c '" + path + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(ManPages, TextsThatLookLikeRequestsSurvive) {
  static constexpr cmdline::Arg args[] = {
      {.id = "dot", .help = ".profile is read first", .long_name = "dot"},
      {.id = "quote", .help = "'quoted' words stay", .long_name = "quote"},
      {.id = "slash", .help = "a \\fB backslash and a - hyphen", .long_name = "slash"}};
  static constexpr cmdline::Command root{
      .name = "prog", .about = ".starts with a dot", .version = "1", .args = args};
  const auto pages = cmdline::man_pages(root, {.date = "2026-01-01"});
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = rendered(pages[0].text);
  for (const char* expected : {".profile is read first", "'quoted' words stay",
                               "a \\fB backslash and a - hyphen", ".starts with a dot"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
}

}  // namespace
