// Records as JSON: the variant's name holding its fields in declaration
// order, absent options null, flags true or false, lists arrays, numbers
// exact, a `live` command nested in its `command` field. And a record as
// the structured call that gives it back.
#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace ulk {

namespace {

// A record is written by the engine's JsonWriter, into text or into a
// value: one set of functions below says how each field is written.
using cmdline::JsonWriter;

void put(JsonWriter& out, const std::string& text) { out.string(text); }
void put(JsonWriter& out, const std::filesystem::path& path) { out.string(path.native()); }
void put(JsonWriter& out, bool flag) { out.boolean(flag); }
void put(JsonWriter& out, std::uint64_t number) { out.number(number); }
void put(JsonWriter& out, std::uint32_t number) { out.number(std::uint64_t{number}); }
void put(JsonWriter& out, const LiveCommands& command);

template <class T>
void put(JsonWriter& out, const std::optional<T>& value) {
  if (value) {
    put(out, *value);
  } else {
    out.null();
  }
}

void put(JsonWriter& out, const std::vector<std::string>& texts) { out.strings(texts); }

// The fields as one JSON object; a nested command's field only when asked.
template <class Record>
void put_fields(JsonWriter& out, const Record& record, bool nested) {
  out.begin_object();
  grammar::each_field<Record>([&](std::string_view id, auto member) {
    if (!nested && !grammar::is_argument_type<std::remove_cvref_t<decltype(record.*member)>>) {
      return true;
    }
    out.key(id);
    put(out, record.*member);
    return true;
  });
  out.end_object();
}

template <class Variant>
void put_variant(JsonWriter& out, const Variant& command) {
  grammar::visit_record(command, [&](const auto& record) {
    using Record = std::remove_cvref_t<decltype(record)>;
    out.begin_object();
    out.key(grammar::variant_name_of<Record>());
    put_fields(out, record, true);
    out.end_object();
  });
}

void put(JsonWriter& out, const LiveCommands& command) { put_variant(out, command); }

// The command names down to the leaf record, whose arguments make the call.
template <class Variant>
void add_call(cmdline::Call& call, const Variant& command) {
  grammar::visit_record(command, [&](const auto& record) {
    using Record = std::remove_cvref_t<decltype(record)>;
    call.path.emplace_back(grammar::command_name_of<Record>());
    if constexpr (std::is_same_v<Record, commands::Live>) {
      add_call(call, record.command);
    } else {
      JsonWriter out(call.arguments);
      put_fields(out, record, false);
    }
  });
}

}  // namespace

std::string render_json(const Cli& cli) {
  if (!cli.command) return "null";
  std::string text;
  JsonWriter out(text);
  put_variant(out, *cli.command);
  return text;
}

cmdline::Json record_value(const Cli& cli) {
  cmdline::Json value;
  if (!cli.command) return value;
  JsonWriter out(value);
  put_variant(out, *cli.command);
  return value;
}

cmdline::Call call_of(const Commands& command) {
  cmdline::Call call;
  add_call(call, command);
  return call;
}

}  // namespace ulk
