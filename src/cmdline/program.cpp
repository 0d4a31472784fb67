// The program's side of the terminal: the real environment and streams, and
// the decisions (stream, colour, width, status) taken from them.
#include "ulk/cmdline/program.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/shown_path.hpp"
#include "grammar/names.hpp"
#include "output/error_layout.hpp"
#include "ulk/cmdline/complete.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/generate.hpp"
#include "ulk/cmdline/mcp.hpp"

namespace cmdline {

namespace {

// write(2) directly: one call for most texts, and no stdio buffer to set up.
bool write_all(int fd, std::string_view text) {
  // A write may take only part of the text, so the loop drops what was written and sends the rest.
  // Empty text succeeds without a system call.
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // A signal came before any byte was written, so the same text is tried again.
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too, or the loop would repeat on the same text without end. After a
    // negative result errno still holds the cause, which print() reports.
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Terminal state and width are taken once, here, so a window resized later keeps the old width in
// this stream. The descriptor is captured by value and is not closed by the stream.
Console::Stream system_stream(int fd) {
  winsize size{};
  // The ioctl fails on a pipe or file, and a terminal may report 0 columns. Both end as columns 0,
  // which makes format_for() turn to COLUMNS.
  const bool sized = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
  return {.terminal = isatty(fd) == 1,
          .columns = sized ? size.ws_col : std::size_t{0},
          .write = [fd](std::string_view text) { return write_all(fd, text); }};
}

// A request in the environment that the program cannot answer: an error
// like any other, so that it reaches a caller that asked for JSON too.
int refuse(const Console& console, const CommandRow& root, const Requests& requests,
           std::string message) {
  Error error = format_error(raw_error(ErrorKind::InvalidValue, std::move(message)), Grammar(root));
  detail::ErrorLayout::show_usage(error) = false;  // no word of the line is at fault
  return show(console, Grammar(root), requests, error);
}

// Unset, empty and "no environment function" all come back as an empty string, so callers can test
// with empty() alone but cannot tell the three apart.
std::string setting(const Console& console, std::string_view name) {
  if (!console.environment) return {};
  return console.environment(name).value_or("");
}

// SOURCE_DATE_EPOCH as a UTC date, for a page that a build can reproduce;
// empty when it is not set, or not a number of seconds.
std::string source_date(const Console& console) {
  const std::string epoch = setting(console, "SOURCE_DATE_EPOCH");
  std::int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(epoch.data(), epoch.data() + epoch.size(), seconds);
  // The end check refuses trailing text such as "86400x", and ec covers overflow and text that
  // does not start with a number.
  if (epoch.empty() || ec != std::errc() || end != epoch.data() + epoch.size()) return {};
  // Rounding goes down, not toward zero, so times before 1970 land on their own day: 86399 gives
  // 1970-01-01, 86400 gives 1970-01-02 and -1 gives 1969-12-31.
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds{std::chrono::seconds{seconds}})};
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return date;
}

// The page of the command `path` names (the program's own when empty).
std::expected<std::string, Error> man_page(const Console& console, const CommandRow& root,
                                           std::span<const std::string_view> path,
                                           const ManSections& own) {
  auto at = detail::shown_command_at(root, path);
  if (!at) return std::unexpected(std::move(at.error()));
  std::string command(root.name);
  for (const std::string_view name : at->path) command += " " + std::string(name);
  const StandardSections standard = standard_sections(Grammar(root), own.statuses);
  const std::string date = source_date(console);
  ManSections sections = own;
  if (sections.exit_status.empty()) sections.exit_status = standard.exit_status;
  if (sections.environment.empty()) sections.environment = standard.environment;
  if (sections.date.empty()) sections.date = date;
  for (ManPage& page : man_pages(Grammar(root), sections)) {
    if (page.command == command) return std::move(page.text);
  }
  return std::string();  // every shown command has its page
}

// A line a page: its file, then the names below the root that lead to its
// command, as a build passes them back to ask for the page.
std::string page_list(const CommandRow& root) {
  std::string out;
  for (const ManPage& page : man_pages(Grammar(root), {})) {
    out += page.file;
    out += page.command.substr(root.name.size());
    out += '\n';
  }
  return out;
}

}  // namespace

Console system_console() {
  // A closed pipe is an output that could not be written, with the status
  // that says so, not a death by signal that a caller cannot tell apart.
  std::signal(SIGPIPE, SIG_IGN);
  return {.environment = [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            if (value == nullptr) return std::nullopt;
            return std::string(value);
          },
          .out = system_stream(STDOUT_FILENO),
          .err = system_stream(STDERR_FILENO),
          .program_path =
              [] {
                std::error_code error;
                const std::filesystem::path self =
                    std::filesystem::read_symlink("/proc/self/exe", error);
                return error ? std::string() : self.string();
              },
          .variables_with_prefix =
              [](std::string_view prefix) {
                std::vector<std::pair<std::string, std::string>> found;
                if (prefix.empty()) return found;
                for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
                  // The first byte tells most variables apart at no cost.
                  if (**entry != prefix.front() ||
                      std::strncmp(*entry, prefix.data(), prefix.size()) != 0) {
                    continue;
                  }
                  const std::string_view variable(*entry);
                  const std::size_t equals = variable.find('=');
                  if (equals == std::string_view::npos) continue;
                  found.emplace_back(variable.substr(0, equals), variable.substr(equals + 1));
                }
                return found;
              }};
}

Requests read_requests(const Console& console, const Grammar& grammar) {
  const CommandRow& root = grammar.root();
  Requests requests;
  // Each request by the function that names its variable, called in turn
  // (a table of function pointers would be relocated at each start).
  const auto each = [&](auto&& take) {
    take(completion_variable(grammar), requests.complete);
    take(grammar_variable(grammar), requests.grammar);
    take(mcp_variable(grammar), requests.mcp);
    take(output_variable(grammar), requests.output);
  };
  if (console.variables_with_prefix) {
    for (auto& [name, value] : console.variables_with_prefix(detail::variable_for(root, ""))) {
      each([&](const std::string& variable, std::string& field) {
        if (name == variable) field = std::move(value);
      });
    }
  } else if (console.environment) {
    each([&](const std::string& variable, std::string& field) {
      field = console.environment(variable).value_or("");
    });
  }
  return requests;
}

// Colour and width depend on the stream as well as the environment: with stdout piped and stderr
// on a terminal, the two can get different formats. Pass the stream that the text will be written
// to.
Format format_for(const Console& console, const Console::Stream& stream) {
  Format format;
  // The order decides: NO_COLOR=1 beats CLICOLOR_FORCE=1, which in turn colours even a pipe. Only
  // when neither applies do CLICOLOR, the terminal and TERM count.
  if (!setting(console, "NO_COLOR").empty()) {
    format.color = false;
  } else if (const std::string force = setting(console, "CLICOLOR_FORCE");
             !force.empty() && force != "0") {
    format.color = true;
  } else {
    const std::string term = setting(console, "TERM");
    format.color =
        setting(console, "CLICOLOR") != "0" && stream.terminal && !term.empty() && term != "dumb";
  }
  // The measured width comes before COLUMNS, and Format's own default stays when neither gives
  // one.
  if (stream.columns > 0) {
    format.width = stream.columns;
  } else {
    const std::string columns = setting(console, "COLUMNS");
    std::size_t width = 0;
    const auto [end, ec] = std::from_chars(columns.data(), columns.data() + columns.size(), width);
    // The whole value must be a positive number: "", "0", "-5" and "80x" are all ignored.
    if (ec == std::errc() && end == columns.data() + columns.size() && width > 0) {
      format.width = width;
    }
  }
  return format;
}

int print(const Console& console, std::string_view text) {
  if (console.out.write && console.out.write(text)) return status_ok;
  // Saved before anything else runs, since building or writing the message below may change errno.
  const int cause = errno;
  if (console.err.write) {
    console.err.write(std::string("error: cannot write to standard output: ") +
                      std::strerror(cause) + "\n");
  }
  return status_write_failed;
}

std::string output_variable(const Grammar& grammar) {
  return detail::variable_for(grammar.root(), "OUTPUT");
}

// The match is exact: "JSON" or any other value means plain text.
bool wants_json(const Requests& requests) { return requests.output == "json"; }

int show(const Console& console, const Grammar& grammar, const Requests& requests,
         const Error& error) {
  if (error.is_success_display()) {
    // Help and the version as data too, for a caller that reads data: the
    // text as the message, on stdout, status 0.
    if (wants_json(requests)) return print(console, error_json(error));
    return print(console, display_text(grammar, error, format_for(console, console.out)));
  }
  const std::string text = wants_json(requests)
                               ? error_json(error)
                               : display_text(grammar, error, format_for(console, console.err));
  if (console.err.write) console.err.write(text);
  return error.status;
}

void show_notices(const Console& console, const Grammar& grammar, const Requests& requests,
                  std::span<const std::string_view> words, const ParseContext& context) {
  if (!console.err.write) return;
  const std::vector<Notice> found = notices(grammar, words, context);
  if (found.empty()) return;
  const bool json = wants_json(requests);
  const Format format = format_for(console, console.err);
  for (const Notice& notice : found) {
    console.err.write(json ? notice_json(notice) : notice_text(notice, format));
  }
}

std::string grammar_variable(const Grammar& grammar) {
  return detail::variable_for(grammar.root(), "GRAMMAR");
}

std::optional<int> answer_grammar(const Console& console, const Grammar& grammar,
                                  const Requests& requests, std::span<const std::string_view> words,
                                  const Prebuilt& prebuilt) {
  const CommandRow& root = grammar.root();
  const std::string& asked = requests.grammar;
  // Set but empty is no request, as for the completion variable.
  if (asked.empty()) return std::nullopt;
  const std::span<const std::string_view> path = words.empty() ? words : words.subspan(1);
  std::expected<std::string, Error> answer;
  if (asked == "json" && path.empty() && !prebuilt.grammar.empty()) {
    return print(console, prebuilt.grammar);
  }
  if (asked == "tools" && path.empty() && !prebuilt.tools.empty()) {
    return print(console, prebuilt.tools);
  }
  if (asked == "json") {
    answer = grammar_json(grammar, path);
  } else if (asked == "schema") {
    answer = call_schema(grammar, path);
  } else if (asked == "tools" && path.empty()) {
    answer = tool_list(grammar);
  } else if (asked == "man") {
    answer = man_page(console, root, path, prebuilt.man);
  } else if (asked == "markdown" && path.empty()) {
    answer = markdown_reference(grammar);
  } else if (asked == "pages" && path.empty()) {
    answer = page_list(root);
  } else {
    return refuse(console, root, requests,
                  grammar_variable(grammar) +
                      " asks for json, schema or man (with a command's names), tools, markdown "
                      "or pages");
  }
  if (!answer) return show(console, grammar, requests, answer.error());
  return print(console, *answer);
}

int out_of_memory(const Console& console) {
  if (console.err.write) {
    try {
      console.err.write("error: out of memory\n");
    } catch (const std::bad_alloc&) {
      // The stream's own function allocated; nothing more can be said.
    }
  }
  return status_out_of_memory;
}

std::optional<int> answer_completion(const Console& console, const Grammar& grammar,
                                     const Requests& requests,
                                     std::span<const std::string_view> words,
                                     std::span<const NamedCompleter> completers) {
  const CommandRow& root = grammar.root();
  // Set but empty is no request, as for NO_COLOR.
  if (requests.complete.empty()) return std::nullopt;
  const std::optional<Shell> shell = shell_named(requests.complete);
  if (!shell) {
    return refuse(console, root, requests,
                  completion_variable(grammar) +
                      " names no shell this program completes for (bash, zsh, fish)");
  }
  // With no words: the shim, for "source <(ULK_COMPLETE=bash ulk)". It
  // runs this program where it lies, unless ULK_COMPLETE_PROGRAM names the
  // program as installed (a package's build writes its shims so).
  if (words.size() < 2 || words[1] != "--") {
    const std::string_view command = detail::program_name(words, root);
    std::string program = setting(console, completion_variable(grammar) + "_PROGRAM");
    if (program.empty() && console.program_path) program = console.program_path();
    if (program.empty()) program = root.name;
    return print(console, completion_script(*shell, grammar, command, program));
  }
  const std::string wordbreaks = setting(console, "COMP_WORDBREAKS");
  return print(console,
               completion_answer(*shell, grammar, words.subspan(2), wordbreaks, completers));
}

std::string mcp_variable(const Grammar& grammar) {
  return detail::variable_for(grammar.root(), "MCP");
}

std::optional<int> answer_mcp(const Console& console, const Grammar& grammar,
                              const McpServer& server) {
  return answer_mcp(console, grammar, read_requests(console, grammar), server);
}

std::optional<int> answer_mcp(const Console& console, const Grammar& grammar,
                              const Requests& requests, const McpServer& server) {
  const CommandRow& root = grammar.root();
  const std::string& asked = requests.mcp;
  if (asked.empty()) return std::nullopt;
  if (asked != "stdio") {
    return refuse(console, root, requests,
                  mcp_variable(grammar) + " names no transport this program serves MCP on (stdio)");
  }
  return serve_mcp(console, grammar, server);
}

}  // namespace cmdline
