// JSON values: read by the one event reader, written by the one writer.
#include "data/json_reader.hpp"
#include "data/json_writer.hpp"
#include "ulk/cmdline/json.hpp"

namespace cmdline {

namespace detail {

// Events written on as they come: into a value, or into text again.
class Rewriter {
 public:
  // Keeps a reference, so the writer must outlive this object.
  explicit Rewriter(JsonWriter& out) : out_(out) {}
  void begin_object() { out_.begin_object(); }
  void key(std::string_view name) { out_.key(name); }
  void end_object() { out_.end_object(); }
  void begin_array() { out_.begin_array(); }
  void end_array() { out_.end_array(); }
  void string(std::string_view text) { out_.string(text); }
  // The digits pass through as text and are never converted: 1.50 stays 1.50, and an integer too
  // big for 64 bits loses nothing.
  void number(std::string_view written) { out_.value(Json::number_written(std::string(written))); }
  void boolean(bool value) { out_.boolean(value); }
  void null() { out_.null(); }

 private:
  JsonWriter& out_;
};

}  // namespace detail

Json Json::boolean(bool value) {
  Json json;
  json.type = Type::Boolean;
  json.flag = value;
  return json;
}

Json Json::number(std::uint64_t value) { return number_written(std::to_string(value)); }

// The digits are taken unchecked. JsonWriter::value tests them when it writes text, and writes
// null for what is not a JSON number.
Json Json::number_written(std::string digits) {
  Json json;
  json.type = Type::Number;
  json.text = std::move(digits);
  return json;
}

Json Json::string(std::string text) {
  Json json;
  json.type = Type::String;
  json.text = std::move(text);
  return json;
}

Json Json::array() { return array(std::vector<Json>()); }

Json Json::object() { return object(std::vector<JsonMember>()); }

Json Json::array(std::vector<Json> items) {
  Json json;
  json.type = Type::Array;
  json.items = std::move(items);
  return json;
}

Json Json::object(std::vector<JsonMember> members) {
  Json json;
  json.type = Type::Object;
  json.members = std::move(members);
  return json;
}

// A linear search where the first of two equal keys wins. The pointer leads into this value's own
// members, so it holds only until they change.
const Json* Json::find(std::string_view key) const {
  for (const JsonMember& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// Numbers compare as written, so 1 and 1.0 differ, and objects with the same members in another
// order are unequal.
bool operator==(const Json& a, const Json& b) {
  return a.type == b.type && a.flag == b.flag && a.text == b.text && a.items == b.items &&
         a.members == b.members;
}

std::expected<Json, JsonSyntaxError> parse_json(std::string_view text) {
  Json value;
  detail::JsonWriter out(value);
  detail::Rewriter events(out);
  if (const auto stopped = detail::read_json(text, events, json_depth_limit)) {
    // Read again with no limit and nothing kept: whether it stops there
    // only for the depth.
    detail::JsonSkipper skip;
    // A syntax error within the limit stops both reads at the same place, so too_deep is false.
    // Text that is merely nested too far gets past that place the second time, or ends without an
    // error, and the results differ. The partly built value is dropped.
    return std::unexpected(
        JsonSyntaxError{.at = *stopped, .too_deep = detail::read_json(text, skip) != stopped});
  }
  return value;
}

std::string to_json(const Json& value) {
  std::string text;
  detail::JsonWriter out(text);
  out.value(value);
  return text;
}

}  // namespace cmdline
