// The MCP server: a message is read as events, never as a tree, so no
// nesting or size reaches the stack and no number is out of range; the
// answer is written as text.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iterator>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/json_reader.hpp"
#include "data/json_writer.hpp"
#include "output/style.hpp"
#include "text/similarity.hpp"
#include "text/text.hpp"
#include "ulk/cmdline/data.hpp"
#include "ulk/cmdline/mcp.hpp"

namespace cmdline {

namespace {

// The protocol revisions this server speaks, newest first.
// One text, newline after each: a table of views would be pointers that
// each start relocates.
constexpr char protocol_versions[] = "2025-11-25\n2025-06-18\n2025-03-26\n2024-11-05\n";

constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;

// The names of one object's members read so far. A message has a few,
// compared one by one in one allocation; past a few dozen they are hashed,
// so that a message of any number of members costs time in proportion to
// its size.
class MemberNames {
 public:
  // Whether `name` was read before; it is kept either way.
  bool seen(std::string_view name) {
    if (hashed_.empty()) {
      for (const std::string& known : listed_) {
        if (known == name) return true;
      }
      if (listed_.size() < listed_limit) {
        if (listed_.empty()) listed_.reserve(8);  // a message's members, at once
        listed_.emplace_back(name);
        return false;
      }
      hashed_.insert(std::make_move_iterator(listed_.begin()),
                     std::make_move_iterator(listed_.end()));
      listed_.clear();
    }
    return !hashed_.emplace(name).second;
  }

 private:
  static constexpr std::size_t listed_limit = 32;
  std::vector<std::string> listed_;
  std::unordered_set<std::string> hashed_;
};

// What the server reads of a message: the envelope's members, params' own,
// and params.arguments as a value, its numbers as written, no deeper than a
// value may nest.
class RpcRequest {
 public:
  bool object = false;
  bool jsonrpc = false;   // "jsonrpc": "2.0", as a string
  std::string duplicate;  // a member given twice, of the message or of params
  bool duplicate_in_params = false;
  bool has_id = false;
  std::optional<std::string> id;  // as JSON; none when of a type no id may have
  bool has_method = false;
  std::optional<std::string> method;  // none when not a string
  bool has_params = false;
  bool has_result = false;
  bool has_error = false;
  bool params_object = false;
  bool has_name = false;
  std::optional<std::string> name;
  std::optional<std::string> protocol_version;
  bool has_arguments = false;
  Json arguments = Json::object();
  bool arguments_too_deep = false;

  void begin_object() { open(true); }
  void begin_array() { open(false); }
  void end_object() { close(); }
  void end_array() { close(); }
  void key(std::string_view name_read) {
    if (depth_ == 1) {
      if (top_keys_.seen(name_read) && duplicate.empty()) duplicate = std::string(name_read);
      member_ = member_named(name_read);
      has_id = has_id || member_ == Member::Id;
      has_method = has_method || member_ == Member::Method;
      has_params = has_params || member_ == Member::Params;
      has_result = has_result || member_ == Member::Result;
      has_error = has_error || member_ == Member::Error;
    } else if (depth_ == 2 && member_ == Member::Params && params_object) {
      param_ = Param::Other;
      if (param_keys_.seen(name_read) && duplicate.empty()) {
        duplicate = std::string(name_read);
        duplicate_in_params = true;
      }
      if (name_read == "name") param_ = Param::Name;
      if (name_read == "protocolVersion") param_ = Param::Version;
      has_name = has_name || param_ == Param::Name;
      if (name_read == "arguments") {
        param_ = Param::Arguments;
        has_arguments = true;
      }
    } else if (capturing(0)) {
      writer_.key(name_read);
    }
  }
  void string(std::string_view text) {
    if (capturing(0)) writer_.string(text);
    if (depth_ == 1 && member_ == Member::Jsonrpc) jsonrpc = text == "2.0";
    if (depth_ == 1 && member_ == Member::Id) id = quoted(text);
    if (depth_ == 1 && member_ == Member::Method) method = std::string(text);
    if (depth_ == 2 && in_params() && param_ == Param::Name) name = std::string(text);
    if (depth_ == 2 && in_params() && param_ == Param::Version)
      protocol_version = std::string(text);
  }
  void number(std::string_view written) {
    if (capturing(0)) writer_.value(Json::number_written(std::string(written)));
    // An id is echoed as the client wrote it, whatever its size.
    if (depth_ == 1 && member_ == Member::Id) id = std::string(written);
  }
  void boolean(bool value) {
    if (capturing(0)) writer_.boolean(value);
  }
  void null() {
    if (capturing(0)) writer_.null();
    if (depth_ == 1 && member_ == Member::Id) id = "null";
  }

 private:
  enum class Member : std::uint8_t { Other, Jsonrpc, Id, Method, Params, Result, Error };

  // The envelope's member a name is, each name compared once.
  static Member member_named(std::string_view name) {
    using std::string_view_literals::operator""sv;
    constexpr std::pair<std::string_view, Member> members[] = {
        {"jsonrpc"sv, Member::Jsonrpc}, {"id"sv, Member::Id},         {"method"sv, Member::Method},
        {"params"sv, Member::Params},   {"result"sv, Member::Result}, {"error"sv, Member::Error},
    };
    for (const auto& [known, member] : members) {
      if (known == name) return member;
    }
    return Member::Other;
  }
  enum class Param : std::uint8_t { Other, Name, Version, Arguments };

  static std::string quoted(std::string_view text) {
    std::string out;
    detail::append_json_string(out, text);
    return out;
  }
  [[nodiscard]] bool in_params() const { return member_ == Member::Params && params_object; }
  // Inside params.arguments, its own value included, and no deeper than the
  // value may nest, `deeper` levels further in.
  [[nodiscard]] bool capturing(std::size_t deeper) const {
    return depth_ >= 2 && in_params() && param_ == Param::Arguments &&
           depth_ - 2 + deeper <= json_depth_limit;
  }
  void open(bool is_object) {
    if (depth_ == 0) object = is_object;
    if (depth_ == 1 && member_ == Member::Params) params_object = is_object;
    if (capturing(0) && !capturing(1)) arguments_too_deep = true;
    if (capturing(1)) {
      if (is_object) {
        writer_.begin_object();
      } else {
        writer_.begin_array();
      }
    }
    ++depth_;
  }
  void close() {
    --depth_;
    if (capturing(1)) writer_.end();
  }

  std::size_t depth_ = 0;
  Member member_ = Member::Other;
  Param param_ = Param::Other;
  MemberNames top_keys_;
  MemberNames param_keys_;
  detail::JsonWriter writer_{arguments};
};

std::string error_object(int code, std::string_view message) {
  std::string out = "{\"code\":" + std::to_string(code) + ",\"message\":";
  detail::append_json_string(out, message);
  out += '}';
  return out;
}

std::string reply(std::string_view id, std::string_view member, std::string_view value) {
  std::string out;
  out.reserve(id.size() + member.size() + value.size() + 32);  // the newline too
  out += "{\"jsonrpc\":\"2.0\",\"id\":";
  out += id;
  out += ",\"";
  out += member;
  out += "\":";
  out += value;
  out += '}';
  return out;
}

std::string initialized(const CommandRow& root, const McpServer& server,
                        const RpcRequest& request) {
  // The one asked for where the server speaks it, else the newest.
  constexpr std::string_view versions = protocol_versions;
  const std::optional<std::string>& asked = request.protocol_version;
  const std::string_view version = asked && detail::is_line_of(versions, *asked)
                                       ? std::string_view(*asked)
                                       : versions.substr(0, versions.find('\n'));
  std::string text;
  detail::JsonWriter out(text);
  out.begin_object();
  out.key("protocolVersion");
  out.string(version);
  out.key("capabilities");
  out.begin_object();
  out.key("tools");
  out.begin_object();
  out.key("listChanged");
  out.boolean(false);
  out.end_object();
  out.end_object();
  out.key("serverInfo");
  out.begin_object();
  out.key("name");
  out.string(server.name.empty() ? root.name : server.name);
  out.key("version");
  out.string(server.version.empty() ? root.version : server.version);
  out.end_object();
  if (!server.instructions.empty()) {
    out.key("instructions");
    out.string(server.instructions);
  }
  out.end_object();
  return text;
}

// `structured`, when given, is JSON the engine wrote.
std::string content(std::string_view text, std::string_view structured, bool is_error) {
  std::string out;
  out.reserve(text.size() + text.size() / 4 + structured.size() + 96);
  out += "{\"content\":[{\"type\":\"text\",\"text\":";
  detail::append_json_string(out, text);
  out += "}]";
  if (!structured.empty()) {
    out += ",\"structuredContent\":";
    out += structured;
  }
  out += is_error ? ",\"isError\":true}" : ",\"isError\":false}";
  return out;
}

// What the command did: its text, else its data written as the text. Only
// an object is structured content to a client; other data is text alone.
std::string content(const ToolResult& result) {
  if (!result.structured) return content(result.text, {}, result.is_error);
  const std::string data = to_json(*result.structured);
  const std::string_view text = result.text.empty() ? std::string_view(data) : result.text;
  const bool object = result.structured->type == Json::Type::Object;
  return content(text, object ? std::string_view(data) : std::string_view(), result.is_error);
}

// The answer to a call that the command line gets wrong: the message and
// its tips as text, the error's facts as data, and the corrected call.
std::string error_result(const CommandRow& root, const Error& error) {
  // The message and its tips as a terminal shows them, without colour and
  // unbroken: a client lays out text itself.
  const detail::Paint plain(false);
  std::string text = "error: " + error.message + "\n";
  for (const StyledText& tip : error.tips) text += plain.tip_line(tip, detail::unbroken);
  std::string facts;
  detail::JsonWriter out(facts);
  out.begin_object();
  detail::write_error_members(out, error);
  if (!error.corrected.empty()) {
    const std::vector<std::string_view> words(error.corrected.begin(), error.corrected.end());
    if (auto call = call_of(Grammar(root), words)) {
      const std::vector<std::string_view> path(call->path.begin(), call->path.end());
      std::vector<JsonMember> members;
      members.push_back({.key = "name", .value = Json::string(tool_name(path))});
      members.push_back({.key = "arguments", .value = std::move(call->arguments)});
      const Json corrected = Json::object(std::move(members));
      text += "corrected call: " + to_json(corrected) + "\n";
      out.key("corrected_call");
      out.value(corrected);
    }
  }
  out.end_object();
  text.pop_back();  // lines between, none after
  return content(text, facts, true);
}

// A tools/call: the result, or the protocol error of a tool that is none.
std::string called(const CommandRow& root, const McpServer& server, const RpcRequest& request,
                   std::string_view id) {
  const auto path = tool_path(Grammar(root), request.name.value_or(""));
  if (!path) {
    // The near tool, by the command line's slip rule; else every tool.
    const std::string typed = request.name.value_or("");
    const std::vector<std::string> tools = tool_names(Grammar(root));
    std::vector<detail::Name> names;
    for (const std::string& tool : tools) names.push_back({.name = tool, .shown = true});
    const std::vector<std::string_view> near = detail::slipped(typed, names);
    std::string message = "unknown tool: ";
    detail::append_json_string(message, typed);
    const bool one = near.size() == 1;
    message += one ? "; a similar tool exists: " : "; the tools are: ";
    const std::vector<std::string_view> listed =
        one ? near : std::vector<std::string_view>(tools.begin(), tools.end());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (i > 0) message += ", ";
      message += listed[i];
    }
    return reply(id, "error", error_object(invalid_params, message));
  }
  if (request.arguments_too_deep) {
    return reply(id, "error",
                 error_object(invalid_params, "invalid params: the arguments nest deeper than " +
                                                  std::to_string(json_depth_limit)));
  }
  const std::vector<std::string_view> names(path->begin(), path->end());
  auto words = call_words(Grammar(root), names, request.arguments, root.name);
  if (!words) return reply(id, "result", error_result(root, words.error()));
  const std::vector<std::string_view> line(words->begin(), words->end());
  auto matches = parse(Grammar(root), line, server.context);
  if (!matches) {
    return reply(id, "result",
                 error_result(root, call_error(Grammar(root), names, matches.error())));
  }
  // No handler: the call parsed, and nothing more is done with it.
  if (!server.run) return reply(id, "result", content(ToolResult{.structured = Json::object()}));
  const auto result = server.run(*matches);
  if (!result) {
    return reply(id, "result",
                 error_result(root, call_error(Grammar(root), names, result.error())));
  }
  return reply(id, "result", content(*result));
}

}  // namespace

std::optional<std::string> mcp_answer(const Grammar& grammar, const McpServer& server,
                                      std::string_view message) {
  const CommandRow& root = grammar.root();
  RpcRequest request;
  if (detail::read_json(message, request)) {
    return reply("null", "error", error_object(parse_error, "parse error"));
  }
  if (!request.object) {
    return reply("null", "error", error_object(invalid_request, "invalid request"));
  }
  if (!request.duplicate.empty() && !request.duplicate_in_params) {
    std::string named;
    detail::append_json_string(named, request.duplicate);
    return reply("null", "error",
                 error_object(invalid_request,
                              "invalid request: the member " + named + " is given more than once"));
  }
  if (!request.jsonrpc) {
    return reply("null", "error",
                 error_object(invalid_request, "invalid request: \"jsonrpc\" must be \"2.0\""));
  }
  if (request.has_id && !request.id) {
    return reply(
        "null", "error",
        error_object(invalid_request, "invalid request: an id is a string, a number or null"));
  }
  if (!request.has_method) {
    // A response to us (we send no requests) carries one outcome.
    if (request.has_id && request.has_result != request.has_error) return std::nullopt;
    return reply("null", "error", error_object(invalid_request, "invalid request"));
  }
  if (!request.method) {
    return reply("null", "error", error_object(invalid_request, "invalid request"));
  }
  if (!request.has_id) return std::nullopt;  // notifications need no answer
  const std::string& id = *request.id;
  if (request.duplicate_in_params) {
    std::string named;
    detail::append_json_string(named, request.duplicate);
    return reply(id, "error",
                 error_object(invalid_params,
                              "invalid params: the member " + named + " is given more than once"));
  }
  // A member of the wrong type ("name": 5): the request, not the server, is at fault.
  if ((request.has_params && !request.params_object) || (request.has_name && !request.name)) {
    return reply(id, "error", error_object(invalid_params, "invalid params"));
  }
  const std::string& method = *request.method;
  if (method == "initialize") return reply(id, "result", initialized(root, server, request));
  if (method == "ping") return reply(id, "result", "{}");
  if (method == "tools/list") {
    std::string list;
    detail::JsonWriter out(list);
    detail::write_tool_list(out, root);
    return reply(id, "result", list);
  }
  if (method == "tools/call") return called(root, server, request, id);
  std::string named;
  detail::append_json_string(named, method);
  return reply(id, "error", error_object(method_not_found, "method not found: " + named));
}

namespace {

// read(2) directly, as the program's output is written: no stream that
// could swallow a failure to allocate.
std::ptrdiff_t read_some(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

}  // namespace

int serve_mcp(const Console& console, const Grammar& grammar, const McpServer& given) {
  try {
    McpServer server = given;
    if (!server.context.environment) server.context.environment = console.environment;
    std::string pending;
    std::array<char, 65536> buffer{};
    std::size_t scanned = 0;
    bool ended = false;
    while (!ended) {
      const std::ptrdiff_t got = read_some(buffer.data(), buffer.size());
      if (got <= 0) {
        ended = true;
        if (pending.empty()) break;
        pending += '\n';  // the last line, though it has no newline
      } else {
        pending.append(buffer.data(), static_cast<std::size_t>(got));
      }
      std::size_t start = 0;
      for (std::size_t end = pending.find('\n', scanned); end != std::string::npos;
           end = pending.find('\n', start)) {
        const std::string_view line = std::string_view(pending).substr(start, end - start);
        start = end + 1;
        if (line.empty() || line == "\r") continue;
        if (auto answer = mcp_answer(grammar, server, line)) {
          *answer += '\n';
          if (!console.out.write || !console.out.write(*answer)) return status_write_failed;
        }
      }
      pending.erase(0, start);
      scanned = pending.size();  // a long line is searched once
    }
    return status_ok;
  } catch (const std::bad_alloc&) {
    return out_of_memory(console);
  }
}

}  // namespace cmdline
