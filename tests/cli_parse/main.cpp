// Hands the case table to the test harness, which reads its own options,
// runs the cases, reports and sets the exit status.
#include <gtest/gtest.h>

#include <string>

#include "case_table.hpp"

namespace {

class Case : public testing::Test {
 public:
  explicit Case(void (*run)()) : run_(run) {}
  void TestBody() override { run_(); }

 private:
  void (*run_)();
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (const cli_parse::CaseDescriptor& descriptor : cli_parse::case_table) {
    const std::string name(descriptor.name);
    const std::string file(descriptor.source_file);
    testing::RegisterTest("cli_parse", name.c_str(), nullptr, nullptr, file.c_str(),
                          descriptor.start_line,
                          [run = descriptor.run]() -> testing::Test* { return new Case(run); });
  }
  return RUN_ALL_TESTS();
}
