// A whole program written for one peer library, as a program of its own
// would be: it knows the commands `send`, `poll` and `gsd-setup`, builds
// only the one the line names with the library, and writes the same record
// line ulk writes with one write(2). Built once per library, hardened and
// static-pie as ulk is, by bench/process.sh:
//   -DPEER_CXXOPTS (with CXXOPTS_NO_REGEX for its regex-free form),
//   -DPEER_CLI11, -DPEER_BOOST.
// What is compared is the cost of a process that parses one line: start,
// relocation, the library's own setup, the parse and the write.
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#if defined(PEER_CXXOPTS)
#include <cxxopts.hpp>
#elif defined(PEER_CLI11)
#include <CLI/CLI.hpp>
#elif defined(PEER_BOOST)
#include <boost/program_options.hpp>
#else
#error "name the peer: -DPEER_CXXOPTS, -DPEER_CLI11 or -DPEER_BOOST"
#endif

namespace {

struct Send {
  std::string target, from, reply_to;
  bool has_from = false, has_reply_to = false, deferred = false;
};
struct Poll {
  std::string id, mode = "listen", session_id;
  bool has_session_id = false, setup = false, live = false, psyche = false, once = false;
  std::uint64_t timeout = 500, pulse_interval = 0;
  bool has_pulse_interval = false;
};

void quoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void maybe(std::string& out, bool has, const std::string& text) {
  if (!has) {
    out += "None";
    return;
  }
  out += "Some(";
  quoted(out, text);
  out += ')';
}

std::string line_of(const Send& send) {
  std::string out = "Send { target: ";
  quoted(out, send.target);
  out += ", from: ";
  maybe(out, send.has_from, send.from);
  out += ", reply_to: ";
  maybe(out, send.has_reply_to, send.reply_to);
  out += send.deferred ? ", deferred: true }\n" : ", deferred: false }\n";
  return out;
}

std::string line_of(const Poll& poll) {
  const auto flag = [](bool on) { return on ? "true" : "false"; };
  std::string out = "Poll { id: ";
  quoted(out, poll.id);
  out += ", mode: ";
  quoted(out, poll.mode);
  out += std::string(", setup: ") + flag(poll.setup) + ", live: " + flag(poll.live) +
         ", psyche: " + flag(poll.psyche) + ", timeout: " + std::to_string(poll.timeout) +
         ", session_id: ";
  maybe(out, poll.has_session_id, poll.session_id);
  out += ", pulse_interval: ";
  out += poll.has_pulse_interval ? "Some(" + std::to_string(poll.pulse_interval) + ")" : "None";
  out += std::string(", once: ") + flag(poll.once) + " }\n";
  return out;
}

// The records read back from a library's found values, for the two that
// answer `count(name)` and `found[name].as<T>()` alike (cxxopts, Boost).
template <class Found>
Send send_of(const Found& found) {
  Send send;
  send.target = found["target"].template as<std::string>();
  if ((send.has_from = found.count("from") != 0)) {
    send.from = found["from"].template as<std::string>();
  }
  if ((send.has_reply_to = found.count("reply-to") != 0)) {
    send.reply_to = found["reply-to"].template as<std::string>();
  }
  send.deferred = found["deferred"].template as<bool>();
  return send;
}

template <class Found>
Poll poll_of(const Found& found) {
  Poll poll;
  poll.id = found["id"].template as<std::string>();
  poll.mode = found["mode"].template as<std::string>();
  poll.setup = found["setup"].template as<bool>();
  poll.live = found["live"].template as<bool>();
  poll.psyche = found["psyche"].template as<bool>();
  poll.once = found["once"].template as<bool>();
  poll.timeout = found["timeout"].template as<std::uint64_t>();
  if ((poll.has_session_id = found.count("session-id") != 0)) {
    poll.session_id = found["session-id"].template as<std::string>();
  }
  if ((poll.has_pulse_interval = found.count("pulse-interval") != 0)) {
    poll.pulse_interval = found["pulse-interval"].template as<std::uint64_t>();
  }
  return poll;
}

#if defined(PEER_CXXOPTS)

std::optional<std::string> parse_send(int argc, const char* const* argv) {
  cxxopts::Options options("send", "Send a message to a target perch (fire-and-forget)");
  options.add_options()("target", "", cxxopts::value<std::string>())(
      "from", "", cxxopts::value<std::string>())("reply-to", "", cxxopts::value<std::string>())(
      "deferred", "");
  options.parse_positional({"target", "from"});
  const auto found = options.parse(argc, argv);
  if (found.count("target") == 0) return std::nullopt;
  return line_of(send_of(found));
}

std::optional<std::string> parse_poll(int argc, const char* const* argv) {
  cxxopts::Options options("poll", "Poll for incoming messages");
  options.add_options()("id", "", cxxopts::value<std::string>())(
      "mode", "", cxxopts::value<std::string>()->default_value("listen"))("setup", "")("live", "")(
      "psyche", "")("timeout", "", cxxopts::value<std::uint64_t>()->default_value("500"))(
      "session-id", "", cxxopts::value<std::string>())("pulse-interval", "",
                                                       cxxopts::value<std::uint64_t>())("once", "");
  options.parse_positional({"id", "mode"});
  const auto found = options.parse(argc, argv);
  if (found.count("id") == 0) return std::nullopt;
  return line_of(poll_of(found));
}

std::optional<std::string> parse_plain(int argc, const char* const* argv) {
  cxxopts::Options options("gsd-setup", "");
  options.parse(argc, argv);
  return "GsdSetup\n";
}

template <class Parse>
std::optional<std::string> guarded(Parse parse, int argc, const char* const* argv) {
  try {
    return parse(argc, argv);
  } catch (const cxxopts::exceptions::exception&) {
    return std::nullopt;
  }
}

#elif defined(PEER_CLI11)

std::optional<std::string> parse_send(int argc, const char* const* argv) {
  CLI::App app("Send a message to a target perch (fire-and-forget)", "send");
  Send send;
  app.add_option("target", send.target)->required();
  auto* from = app.add_option("from", send.from);
  auto* reply_to = app.add_option("--reply-to", send.reply_to);
  app.add_flag("--deferred", send.deferred);
  app.parse(argc, argv);
  send.has_from = from->count() != 0;
  send.has_reply_to = reply_to->count() != 0;
  return line_of(send);
}

std::optional<std::string> parse_poll(int argc, const char* const* argv) {
  CLI::App app("Poll for incoming messages", "poll");
  Poll poll;
  app.add_option("id", poll.id)->required();
  app.add_option("mode", poll.mode);
  app.add_flag("--setup", poll.setup);
  app.add_flag("--live", poll.live);
  app.add_flag("--psyche", poll.psyche);
  app.add_option("--timeout", poll.timeout);
  auto* session_id = app.add_option("--session-id", poll.session_id);
  auto* pulse_interval = app.add_option("--pulse-interval", poll.pulse_interval);
  app.add_flag("--once", poll.once);
  app.parse(argc, argv);
  poll.has_session_id = session_id->count() != 0;
  poll.has_pulse_interval = pulse_interval->count() != 0;
  return line_of(poll);
}

std::optional<std::string> parse_plain(int argc, const char* const* argv) {
  CLI::App app("", "gsd-setup");
  app.parse(argc, argv);
  return "GsdSetup\n";
}

template <class Parse>
std::optional<std::string> guarded(Parse parse, int argc, const char* const* argv) {
  try {
    return parse(argc, argv);
  } catch (const CLI::ParseError&) {
    return std::nullopt;
  }
}

#elif defined(PEER_BOOST)

namespace po = boost::program_options;

std::optional<std::string> parse_send(int argc, const char* const* argv) {
  po::options_description options;
  options.add_options()("target", po::value<std::string>()->required())(
      "from", po::value<std::string>())("reply-to", po::value<std::string>())("deferred",
                                                                              po::bool_switch());
  po::positional_options_description positionals;
  positionals.add("target", 1).add("from", 1);
  po::variables_map found;
  po::store(po::command_line_parser(argc, argv).options(options).positional(positionals).run(),
            found);
  po::notify(found);
  return line_of(send_of(found));
}

std::optional<std::string> parse_poll(int argc, const char* const* argv) {
  po::options_description options;
  options.add_options()("id", po::value<std::string>()->required())(
      "mode", po::value<std::string>()->default_value("listen"))("setup", po::bool_switch())(
      "live", po::bool_switch())("psyche", po::bool_switch())(
      "timeout", po::value<std::uint64_t>()->default_value(500))(
      "session-id", po::value<std::string>())("pulse-interval", po::value<std::uint64_t>())(
      "once", po::bool_switch());
  po::positional_options_description positionals;
  positionals.add("id", 1).add("mode", 1);
  po::variables_map found;
  po::store(po::command_line_parser(argc, argv).options(options).positional(positionals).run(),
            found);
  po::notify(found);
  return line_of(poll_of(found));
}

std::optional<std::string> parse_plain(int argc, const char* const* argv) {
  po::options_description options;
  po::variables_map found;
  po::store(po::command_line_parser(argc, argv).options(options).run(), found);
  return "GsdSetup\n";
}

template <class Parse>
std::optional<std::string> guarded(Parse parse, int argc, const char* const* argv) {
  try {
    return parse(argc, argv);
  } catch (const po::error&) {
    return std::nullopt;
  }
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  // The command's own words, after the program's name as the library
  // expects it first.
  const int own_argc = argc - 1;
  const char* const* own_argv = argv + 1;
  std::optional<std::string> line;
  if (command == "send") {
    line = guarded(parse_send, own_argc, own_argv);
  } else if (command == "poll") {
    line = guarded(parse_poll, own_argc, own_argv);
  } else if (command == "gsd-setup") {
    line = guarded(parse_plain, own_argc, own_argv);
  }
  if (!line) {
    static constexpr char failed[] = "error: the line was refused\n";
    static_cast<void>(!write(STDERR_FILENO, failed, sizeof failed - 1));
    return 2;
  }
  return write(STDOUT_FILENO, line->data(), line->size()) == static_cast<ssize_t>(line->size()) ? 0
                                                                                                : 1;
}
