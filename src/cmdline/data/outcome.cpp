// Errors and notices as JSON objects: the facts a program reads from the
// Error value, for a caller that reads data rather than prose.
#include "json_text.hpp"
#include "ulk/cmdline/data.hpp"

namespace cmdline {

namespace {

using detail::Json;

Json optional_text(const std::string& text) { return text.empty() ? Json() : Json(text); }

Json words_json(const std::vector<std::string>& words) {
  Json out = Json::array();
  for (const std::string& word : words) out.push_back(word);
  return out;
}

}  // namespace

std::string_view kind_identifier(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::MissingRequiredArgument:
      return "MissingRequiredArgument";
    case ErrorKind::InvalidSubcommand:
      return "InvalidSubcommand";
    case ErrorKind::MissingSubcommand:
      return "MissingSubcommand";
    case ErrorKind::UnknownArgument:
      return "UnknownArgument";
    case ErrorKind::ValueValidation:
      return "ValueValidation";
    case ErrorKind::InvalidValue:
      return "InvalidValue";
    case ErrorKind::ArgumentConflict:
      return "ArgumentConflict";
    case ErrorKind::TooManyValues:
      return "TooManyValues";
    case ErrorKind::InvalidUtf8:
      return "InvalidUtf8";
    case ErrorKind::DisplayHelp:
      return "DisplayHelp";
    case ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand:
      return "DisplayHelpOnMissingArgumentOrSubcommand";
    case ErrorKind::DisplayVersion:
      return "DisplayVersion";
  }
  return "UnknownArgument";
}

std::string error_json(const Error& error) {
  Json out;
  out["kind"] = kind_identifier(error.kind);
  out["message"] = error.message;
  out["word"] = optional_text(error.word);
  out["argument"] = optional_text(error.argument);
  out["command"] = optional_text(error.command);
  Json tips = Json::array();
  for (const StyledText& tip : error.tips) tips.push_back(tip.text);
  out["tips"] = std::move(tips);
  out["corrected"] = error.corrected.empty() ? Json() : words_json(error.corrected);
  out["status"] = error.status;
  return detail::json_text(out) + "\n";
}

std::string notice_json(const Notice& notice) {
  Json out;
  out["warning"] = notice.message;
  out["corrected"] = notice.corrected.empty() ? Json() : words_json(notice.corrected);
  return detail::json_text(out) + "\n";
}

void append_json_string(std::string& out, std::string_view text) {
  out += detail::json_text(Json(std::string(text)));
}

}  // namespace cmdline
