#include "json_writer.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <variant>

namespace cmdline::detail {

void append_escaped(std::string& out, std::string_view text) {
  const bool printable_ascii = std::ranges::all_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f;
  });
  if (!printable_ascii) {
    // The library's escapes of everything else, and its U+FFFD for what is
    // not UTF-8. A string value frees without allocating.
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  // Runs between the characters to escape, appended whole.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t special = text.find_first_of("\"\\", at);
    const std::size_t end = special == std::string_view::npos ? text.size() : special;
    out.append(text.substr(at, end - at));
    if (end == text.size()) break;
    out += '\\';
    out += text[end];
    at = end + 1;
  }
  out += '"';
}

void JsonWriter::new_line() {
  out_ += '\n';
  out_.append(has_items_.size() * static_cast<std::size_t>(indent_), ' ');
}

void JsonWriter::item() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;
  if (has_items_.back()) out_ += ',';
  has_items_.back() = true;
  if (indent_ > 0) new_line();
}

void JsonWriter::open(char bracket) {
  item();
  out_ += bracket;
  has_items_.push_back(false);
  closers_ += bracket == '{' ? '}' : ']';
}

void JsonWriter::close() {
  const bool had_items = has_items_.back();
  has_items_.pop_back();
  if (had_items && indent_ > 0) new_line();
  out_ += closers_.back();
  closers_.pop_back();
}

void JsonWriter::key(std::string_view name) {
  item();
  append_escaped(out_, name);
  out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

void JsonWriter::string(std::string_view text) {
  item();
  append_escaped(out_, text);
}

void JsonWriter::null() {
  item();
  out_ += "null";
}

void JsonWriter::boolean(bool value) {
  item();
  out_ += value ? "true" : "false";
}

void JsonWriter::number(std::uint64_t value) {
  item();
  out_ += std::to_string(value);
}

void JsonWriter::number(std::int64_t value) {
  item();
  out_ += std::to_string(value);
}

void JsonWriter::value(const Value& value) {
  std::visit(
      [this](const auto& one) {
        using T = std::decay_t<decltype(one)>;
        if constexpr (std::is_same_v<T, std::filesystem::path>) {
          string(one.native());
        } else if constexpr (std::is_same_v<T, std::string>) {
          string(one);
        } else if constexpr (std::is_same_v<T, bool>) {
          boolean(one);
        } else {
          number(static_cast<std::uint64_t>(one));
        }
      },
      value);
}

void JsonWriter::raw(std::string_view json) {
  item();
  out_ += json;
}

void JsonWriter::text_or_null(std::string_view text) {
  if (text.empty()) {
    null();
  } else {
    string(text);
  }
}

void JsonWriter::strings_or_null(const std::vector<std::string>& texts) {
  if (texts.empty()) {
    null();
  } else {
    strings(texts);
  }
}

void JsonWriter::strings(const std::vector<std::string>& texts) {
  begin_array();
  for (const std::string& text : texts) string(text);
  end_array();
}

}  // namespace cmdline::detail
