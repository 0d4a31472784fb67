// The one-line textual form of records: variant name, then the fields in
// declaration order; texts quoted with escapes.
#include <utf8proc.h>

#include "grammar/grammar.hpp"
#include "ulk/cli.hpp"

namespace ulk {

namespace {

// Grapheme_Extend, from the Grapheme_Cluster_Break property, which also
// files the emoji skin-tone modifiers under Extend; those are ordinary
// printable symbols.
bool is_grapheme_extend(utf8proc_int32_t c, const utf8proc_property_t& property) {
  const bool emoji_modifier = c >= 0x1F3FB && c <= 0x1F3FF;
  return property.boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !emoji_modifier;
}

// Separators other than the plain blank, controls, format characters,
// surrogates, private use and unassigned code points have no visible form.
bool is_printable(utf8proc_int32_t c, const utf8proc_property_t& property) {
  switch (property.category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return false;
    case UTF8PROC_CATEGORY_ZS:
      return c == ' ';
    default:
      return true;
  }
}

constexpr char hex_digits[] = "0123456789abcdef";

void append_code_point_escape(std::string& out, utf8proc_int32_t c) {
  char digits[8];
  int n = 0;
  auto value = static_cast<std::uint32_t>(c);
  do {
    digits[n++] = hex_digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  out += "\\u{";
  while (n > 0) out += digits[--n];
  out += '}';
}

void append_byte_escape(std::string& out, unsigned char byte) {
  constexpr char upper[] = "0123456789ABCDEF";
  out += "\\x";
  out += upper[byte >> 4];
  out += upper[byte & 0xF];
}

void append_quoted(std::string& out, std::string_view bytes) {
  out += '"';
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  auto left = static_cast<utf8proc_ssize_t>(bytes.size());
  while (left > 0) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(p, left, &c);
    if (used < 0) {
      append_byte_escape(out, *p);
      ++p;
      --left;
      continue;
    }
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
          break;
        }
        const utf8proc_property_t& property = *utf8proc_get_property(c);
        if (is_grapheme_extend(c, property) || !is_printable(c, property)) {
          append_code_point_escape(out, c);
        } else {
          out.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(used));
        }
    }
    p += used;
    left -= used;
  }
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
std::string render_value(const char* text) { return render_value(std::string_view(text)); }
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
