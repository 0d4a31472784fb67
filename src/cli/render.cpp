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
// A string literal passed to append would land here and print true, because pointer to bool ranks
// above the conversion to std::string.
void append(std::string& out, bool flag) { out += flag ? "true" : "false"; }
void append(std::string& out, std::uint64_t number) { out += std::to_string(number); }
void append(std::string& out, std::uint32_t number) { out += std::to_string(number); }
// Declared ahead because a record can hold a nested live command: append_record calls this
// overload, which leads back to append_record through append_variant.
void append(std::string& out, const LiveCommands& command);

// An empty text that is present gives Some(""), which stays distinct from None.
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

// A record with fields x = "a" and y absent gives `Name { x: "a", y: None }`; one without fields
// gives the bare name, with no braces.
template <class Record>
void append_record(std::string& out, const Record& record) {
  out += grammar::variant_name_of<Record>();
  if constexpr (grammar::has_fields<Record>) {
    out += " { ";
    bool first = true;
    grammar::each_field<Record>([&](std::string_view id, auto member) {
      if (!first) out += ", ";
      first = false;
      out += id;
      out += ": ";
      append(out, record.*member);
      return true;
    });
    out += " }";
  }
}

template <class Variant>
void append_variant(std::string& out, const Variant& command) {
  grammar::visit_record(command, [&](const auto& record) { append_record(out, record); });
}

void append(std::string& out, const LiveCommands& command) { append_variant(out, command); }

// Starts a string of its own, whereas append_variant adds a nested command to the text already
// under way.
template <class Variant>
std::string render_variant(const Variant& command) {
  std::string out;
  grammar::visit_record(command, [&](const auto& record) {
    // A record with fields in one allocation, with room for a newline after.
    if constexpr (grammar::has_fields<std::remove_cvref_t<decltype(record)>>) out.reserve(128);
    append_record(out, record);
  });
  return out;
}

}  // namespace

std::string render(const Commands& command) { return render_variant(command); }
std::string render(const LiveCommands& command) { return render_variant(command); }

// Shows a single field in the same form it has inside a rendered record, by sending it through the
// same append functions.
std::string detail::rendered(FieldView value) {
  std::string out;
  std::visit(
      [&](const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // A null pointer literal is how a FieldView says that the field is absent.
        if constexpr (std::is_same_v<Field, std::nullptr_t>) {
          out += "None";
        } else if constexpr (std::is_same_v<Field, std::string_view>) {
          // Quoted directly, since append has no overload for a view and would have to build a
          // path from it first.
          append_quoted(out, field);
        } else if constexpr (std::is_pointer_v<Field>) {
          // The pointer must not be null. Without this branch it would convert to bool and print
          // true instead of the value it points to.
          append(out, *field);
        } else {
          append(out, field);
        }
      },
      value);
  return out;
}

}  // namespace ulk
