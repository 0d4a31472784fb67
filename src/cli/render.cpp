// The one-line textual form of records: variant name, then the fields in
// declaration order; texts quoted with escapes.
#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"

namespace ulk {

namespace {

// Texts in double quotes, with the engine's escapes: what a record shows is
// as safe to print as an error message.
void append_quoted(std::string& out, std::string_view bytes) {
  out += '"';
  cmdline::append_escaped(out, bytes, '"');
  out += '"';
}

void append(std::string& out, const std::string& text) { append_quoted(out, text); }
void append(std::string& out, const std::filesystem::path& path) {
  append_quoted(out, path.native());
}
void append(std::string& out, bool flag) { out += flag ? "true" : "false"; }
void append(std::string& out, std::uint64_t number) { out += std::to_string(number); }
void append(std::string& out, std::uint32_t number) { out += std::to_string(number); }
void append(std::string& out, const LiveCommands& command);

template <class T>
void append(std::string& out, const std::optional<T>& value) {
  if (!value) {
    out += "None";
    return;
  }
  out += "Some(";
  append(out, *value);
  out += ')';
}

void append(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) out += ", ";
    append(out, texts[i]);
  }
  out += ']';
}

template <class Record>
void append_record(std::string& out, const Record& record) {
  out += grammar::Spec<Record>::variant;
  if constexpr (grammar::has_fields<Record>) {
    out += " { ";
    bool first = true;
    auto append_field = [&](const auto& field) {
      if (!first) out += ", ";
      first = false;
      out += field.id;
      out += ": ";
      append(out, record.*field.member);
    };
    std::apply([&](const auto&... field) { (append_field(field), ...); },
               grammar::Spec<Record>::fields);
    out += " }";
  }
}

template <class Variant>
std::string render_variant(const Variant& command) {
  std::string out;
  std::visit([&](const auto& record) { append_record(out, record); }, command);
  return out;
}

void append(std::string& out, const LiveCommands& command) { out += render_variant(command); }

template <class T>
std::string rendered(const T& value) {
  std::string out;
  append(out, value);
  return out;
}

}  // namespace

std::string render(const Commands& command) { return render_variant(command); }
std::string render(const LiveCommands& command) { return render_variant(command); }

std::string render_value(std::string_view text) {
  std::string out;
  append_quoted(out, text);
  return out;
}
std::string render_value(const std::string& text) { return render_value(std::string_view(text)); }
// A null pointer is no text at all, as an absent optional is.
std::string render_value(const char* text) {
  return text == nullptr ? "None" : render_value(std::string_view(text));
}
std::string render_value(const std::filesystem::path& path) { return rendered(path); }
std::string render_value(bool flag) { return rendered(flag); }
std::string render_value(std::uint64_t number) { return rendered(number); }
std::string render_value(std::uint32_t number) { return rendered(number); }
std::string render_value(const std::vector<std::string>& texts) { return rendered(texts); }
std::string render_value(const std::optional<std::string>& text) { return rendered(text); }
std::string render_value(const std::optional<std::uint64_t>& number) { return rendered(number); }
std::string render_value(const std::optional<std::filesystem::path>& path) {
  return rendered(path);
}

}  // namespace ulk
