// Records as JSON: the variant's name holding its fields in declaration
// order, absent options null, flags true or false, lists arrays, numbers
// exact, a `live` command nested in its `command` field. And a record as
// the structured call that gives it back.
#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace ulk {

namespace {

using cmdline::append_json_string;

void append(std::string& out, const std::string& text) { append_json_string(out, text); }
void append(std::string& out, const std::filesystem::path& path) {
  append_json_string(out, path.native());
}
void append(std::string& out, bool flag) { out += flag ? "true" : "false"; }
void append(std::string& out, std::uint64_t number) { out += std::to_string(number); }
void append(std::string& out, std::uint32_t number) { out += std::to_string(number); }
void append(std::string& out, const LiveCommands& command);

template <class T>
void append(std::string& out, const std::optional<T>& value) {
  if (value) {
    append(out, *value);
  } else {
    out += "null";
  }
}

void append(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) out += ',';
    append(out, texts[i]);
  }
  out += ']';
}

// The fields as one JSON object; a nested command's field only when asked.
template <class Record>
void append_fields(std::string& out, const Record& record, bool nested) {
  out += '{';
  bool first = true;
  auto append_field = [&](const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if (!nested && !grammar::is_argument<Field>) return;
    if (!first) out += ',';
    first = false;
    append_json_string(out, field.id);
    out += ':';
    append(out, record.*field.member);
  };
  std::apply([&](const auto&... field) { (append_field(field), ...); },
             grammar::Spec<Record>::fields);
  out += '}';
}

template <class Variant>
void append_variant(std::string& out, const Variant& command) {
  std::visit(
      [&](const auto& record) {
        using Record = std::remove_cvref_t<decltype(record)>;
        out += '{';
        append_json_string(out, grammar::Spec<Record>::variant);
        out += ':';
        append_fields(out, record, true);
        out += '}';
      },
      command);
}

void append(std::string& out, const LiveCommands& command) { append_variant(out, command); }

// The command names down to the leaf record, whose arguments make the call.
template <class Variant>
void add_call(cmdline::Call& call, const Variant& command) {
  std::visit(
      [&](const auto& record) {
        using Record = std::remove_cvref_t<decltype(record)>;
        call.path.emplace_back(grammar::Spec<Record>::command.name);
        if constexpr (std::is_same_v<Record, commands::Live>) {
          add_call(call, record.command);
        } else {
          call.arguments.clear();
          append_fields(call.arguments, record, false);
        }
      },
      command);
}

}  // namespace

std::string render_json(const Cli& cli) {
  if (!cli.command) return "null";
  std::string out;
  append_variant(out, *cli.command);
  return out;
}

cmdline::Call call_of(const Commands& command) {
  cmdline::Call call;
  add_call(call, command);
  return call;
}

}  // namespace ulk
