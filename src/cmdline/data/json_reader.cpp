/*
 * Checks a number's spelling with the JSON reader's own scanner.
 */
#include "data/json_reader.hpp"

namespace cmdline::detail {

// Blanks aren't skipped, and "01" fails: scanning stops after 0.
bool is_json_number(std::string_view text) {
  JsonText in(text, 0);
  return in.number() && in.at_end();
}

}  // namespace cmdline::detail
