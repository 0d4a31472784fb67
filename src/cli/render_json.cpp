// Records as JSON: the variant's name holding its fields in declaration
// order, absent options null, flags true or false, lists arrays, numbers
// exact, a `live` command nested in its `command` field. And a record as
// the structured call that gives it back.
#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace ulk {

namespace {

// Where a record is written: as text, or as a value. One set of functions
// below says how each field is written, whichever it is.
class TextOut {
 public:
  explicit TextOut(std::string& out) : out_(out) {}
  void string(std::string_view text) { cmdline::append_json_string(out_, text); }
  void boolean(bool flag) { out_ += flag ? "true" : "false"; }
  void number(std::uint64_t number) { out_ += std::to_string(number); }
  void null() { out_ += "null"; }
  void begin_array() { open('['); }
  void begin_object() { open('{'); }
  void key(std::string_view name) {
    separate();
    cmdline::append_json_string(out_, name);
    out_ += ':';
  }
  void end_array() { close(']'); }
  void end_object() { close('}'); }
  // Before each value of a container.
  void separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }

 private:
  void open(char bracket) {
    out_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

class ValueOut {
 public:
  explicit ValueOut(cmdline::Json& root) : open_{&root} {}
  void string(std::string_view text) { place(cmdline::Json::string(std::string(text))); }
  void boolean(bool flag) { place(cmdline::Json::boolean(flag)); }
  void number(std::uint64_t number) { place(cmdline::Json::number(number)); }
  void null() { place({}); }
  void begin_array() { open_.push_back(&place(cmdline::Json::array())); }
  void begin_object() { open_.push_back(&place(cmdline::Json::object())); }
  void key(std::string_view name) { key_ = name; }
  void end_array() { open_.pop_back(); }
  void end_object() { open_.pop_back(); }
  void separate() {}

 private:
  cmdline::Json& place(cmdline::Json value) {
    cmdline::Json& container = *open_.back();
    if (open_.size() == 1 && container.type == cmdline::Json::Type::Null) {
      return container = std::move(value);
    }
    if (container.type == cmdline::Json::Type::Object) {
      container.members.push_back({.key = std::move(key_), .value = std::move(value)});
      return container.members.back().value;
    }
    container.items.push_back(std::move(value));
    return container.items.back();
  }
  std::vector<cmdline::Json*> open_;  // the root first, then what is being written
  std::string key_;
};

template <class Out>
void put(Out& out, const std::string& text) {
  out.string(text);
}
template <class Out>
void put(Out& out, const std::filesystem::path& path) {
  out.string(path.native());
}
template <class Out>
void put(Out& out, bool flag) {
  out.boolean(flag);
}
template <class Out>
void put(Out& out, std::uint64_t number) {
  out.number(number);
}
template <class Out>
void put(Out& out, std::uint32_t number) {
  out.number(number);
}
template <class Out>
void put(Out& out, const LiveCommands& command);

template <class Out, class T>
void put(Out& out, const std::optional<T>& value) {
  if (value) {
    put(out, *value);
  } else {
    out.null();
  }
}

template <class Out>
void put(Out& out, const std::vector<std::string>& texts) {
  out.begin_array();
  for (const std::string& text : texts) {
    out.separate();
    put(out, text);
  }
  out.end_array();
}

// The fields as one JSON object; a nested command's field only when asked.
template <class Out, class Record>
void put_fields(Out& out, const Record& record, bool nested) {
  out.begin_object();
  auto put_field = [&](const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if (!nested && !grammar::is_argument<Field>) return;
    out.key(field.id);
    put(out, record.*field.member);
  };
  std::apply([&](const auto&... field) { (put_field(field), ...); }, grammar::Spec<Record>::fields);
  out.end_object();
}

template <class Out, class Variant>
void put_variant(Out& out, const Variant& command) {
  std::visit(
      [&](const auto& record) {
        using Record = std::remove_cvref_t<decltype(record)>;
        out.begin_object();
        out.key(grammar::Spec<Record>::variant);
        put_fields(out, record, true);
        out.end_object();
      },
      command);
}

template <class Out>
void put(Out& out, const LiveCommands& command) {
  put_variant(out, command);
}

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
          call.arguments = {};
          ValueOut out(call.arguments);
          put_fields(out, record, false);
        }
      },
      command);
}

}  // namespace

std::string render_json(const Cli& cli) {
  if (!cli.command) return "null";
  std::string text;
  TextOut out(text);
  put_variant(out, *cli.command);
  return text;
}

cmdline::Json record_value(const Cli& cli) {
  cmdline::Json value;
  if (!cli.command) return value;
  ValueOut out(value);
  put_variant(out, *cli.command);
  return value;
}

cmdline::Call call_of(const Commands& command) {
  cmdline::Call call;
  add_call(call, command);
  return call;
}

}  // namespace ulk
