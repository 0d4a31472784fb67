// How an error is shown: the layout the engine keeps inside an Error, out of
// a program's sight. The wording of errors and their display read and write
// it here; a program reads only the facts.
#pragma once

#include <string>
#include <vector>

#include "ulk/cmdline/cmdline.hpp"

namespace cmdline::detail {

struct ErrorLayout {
  static Requirement& requirement(Error& error) { return error.requirement_; }
  static Requirement requirement(const Error& error) { return error.requirement_; }
  static std::string& own_reason(Error& error) { return error.own_reason_; }
  static const std::string& own_reason(const Error& error) { return error.own_reason_; }
  static std::vector<Span>& message_spans(Error& error) { return error.message_spans_; }
  static const std::vector<Span>& message_spans(const Error& error) { return error.message_spans_; }
  static std::string& usage(Error& error) { return error.usage_; }
  static const std::string& usage(const Error& error) { return error.usage_; }
  static std::vector<Span>& usage_spans(Error& error) { return error.usage_spans_; }
  static const std::vector<Span>& usage_spans(const Error& error) { return error.usage_spans_; }
  static bool& show_usage(Error& error) { return error.show_usage_; }
  static bool show_usage(const Error& error) { return error.show_usage_; }
  static std::vector<std::string>& help_path(Error& error) { return error.help_path_; }
  static const std::vector<std::string>& help_path(const Error& error) { return error.help_path_; }
};

}  // namespace cmdline::detail
