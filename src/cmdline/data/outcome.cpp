// Errors and notices as JSON objects: the facts a program reads from the
// Error value, for a caller that reads data rather than prose.
#include "data/json_writer.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace detail {

// The facts the C++ values carry beyond the prose fields: the arguments by
// their ids and the command by its names, for an error and a notice alike.
void write_added_facts(JsonWriter& out, std::span<const std::string> argument_ids,
                       std::span<const std::string> command_path) {
  // Both keys are written whatever the length of the lists, so a reader finds them in errors and
  // notices alike.
  out.key("argument_ids");
  out.strings(argument_ids);
  out.key("command_path");
  out.strings(command_path);
}

// Writes members only, so the caller must already have an object open and must close it
// afterwards, as write_error does. That leaves other code free to put the same members into an
// object of its own. Every key is written for every error except "variable".
void write_error_members(JsonWriter& out, const Error& error) {
  out.key("kind");
  out.string(kind_identifier(error.kind));
  out.key("message");
  out.string(error.message);
  out.key("word");
  out.text_or_null(error.word);
  // Only where a variable gave the value at fault.
  if (!error.variable.empty()) {
    out.key("variable");
    out.string(error.variable);
  }
  out.key("argument");
  out.text_or_null(error.argument);
  out.key("arguments");
  out.strings(error.arguments);
  out.key("command");
  out.text_or_null(error.command);
  out.key("tips");
  out.begin_array();
  // Only the text of a tip goes out; its styling has no place in data.
  for (const StyledText& tip : error.tips) out.string(tip.text);
  out.end_array();
  out.key("similar");
  out.strings(error.similar);
  out.key("corrected");
  out.strings_or_null(error.corrected);
  out.key("status");
  out.number(error.status);
  write_added_facts(out, error.argument_ids, error.command_path);
  out.key("repairs");
  out.begin_array();
  // The repairs keep the order of the vector. One of kind RemoveWord whose `at` is 2 is written as
  // {"kind":"RemoveWord","at":2}.
  for (const Repair& repair : error.repairs) {
    out.begin_object();
    out.key("kind");
    out.string(repair_kind_identifier(repair.kind));
    out.key("at");
    out.number(repair.at);
    out.end_object();
  }
  out.end_array();
}

}  // namespace detail

namespace {

void write_error(detail::JsonWriter& out, const Error& error) {
  out.begin_object();
  detail::write_error_members(out, error);
  out.end_object();
}

// The message goes under "warning" where an error has "message", so the key alone tells a reader
// which of the two it holds.
void write_notice(detail::JsonWriter& out, const Notice& notice) {
  out.begin_object();
  out.key("kind");
  out.string(notice_kind_identifier(notice.kind));
  out.key("warning");
  out.string(notice.message);
  out.key("word");
  out.text_or_null(notice.word);
  out.key("argument");
  out.text_or_null(notice.argument);
  out.key("command");
  out.text_or_null(notice.command);
  out.key("corrected");
  out.strings_or_null(notice.corrected);
  // write_added_facts takes a list while a notice has at most one id, so the id is wrapped in an
  // array of one. The array needs a name because the span only views it during the call. An empty
  // id gives an empty span rather than a list holding one empty string.
  const std::string ids[] = {notice.argument_id};
  detail::write_added_facts(out, notice.argument_id.empty() ? std::span<const std::string>() : ids,
                            notice.command_path);
  out.end_object();
}

}  // namespace

// The text and the value form run the same writer function, so a member added there appears in
// both.
std::string error_json(const Error& error) {
  return detail::document_text([&](detail::JsonWriter& out) { write_error(out, error); }, 0);
}

Json error_value(const Error& error) {
  return detail::document_value([&](detail::JsonWriter& out) { write_error(out, error); });
}

std::string notice_json(const Notice& notice) {
  return detail::document_text([&](detail::JsonWriter& out) { write_notice(out, notice); }, 0);
}

Json notice_value(const Notice& notice) {
  return detail::document_value([&](detail::JsonWriter& out) { write_notice(out, notice); });
}

std::string_view repair_kind_identifier(RepairKind kind) {
  switch (kind) {
    case RepairKind::ReplaceWord:
      return "ReplaceWord";
    case RepairKind::MoveWord:
      return "MoveWord";
    case RepairKind::JoinValue:
      return "JoinValue";
    case RepairKind::InsertDoubleDash:
      return "InsertDoubleDash";
    case RepairKind::RemoveWord:
      return "RemoveWord";
    case RepairKind::InsertPath:
      return "InsertPath";
    case RepairKind::ReplaceLine:
      return "ReplaceLine";
  }
  // Reached only by a value that no case matches. A new RepairKind needs its own case above, or it
  // is reported as "ReplaceWord".
  return "ReplaceWord";
}

void append_json_string(std::string& out, std::string_view text) {
  // The qualifier matters: without it the function would call itself without end.
  detail::append_json_string(out, text);
}

}  // namespace cmdline
