// ulk's commands as MCP tools, over stdio: one JSON-RPC message a line in,
// one a line out. Each shown command without subcommands is a tool; a call
// becomes the command line that says the same, which ulk's parser reads as
// any other. Like ulk, it runs no command: a call answers with the record
// it parsed to, or with the error the command line would get, and the
// corrected call where the error's tip was checked.
#include <cstdio>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ulk/cli.hpp"
#include "ulk/cmdline/data.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The protocol revisions this server speaks, newest first.
constexpr std::string_view versions[] = {"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

Json parsed(const std::string& text) { return Json::parse(text); }

// The text of a request's params.arguments, its numbers exactly as the
// client wrote them: a number no C++ type holds is then judged, and named
// in the error, as its digits, as on the command line.
class ArgumentsText {
 public:
  using string_t = Json::string_t;
  std::string text;

  bool null() { return token("null"); }
  bool boolean(bool value) { return token(value ? "true" : "false"); }
  bool number_integer(Json::number_integer_t value) { return token(std::to_string(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return token(std::to_string(value)); }
  bool number_float(Json::number_float_t /*value*/, const string_t& as_written) {
    return token(as_written);
  }
  bool string(string_t& value) { return token(Json(value).dump()); }
  bool binary(Json::binary_t& /*value*/) { return token("null"); }
  bool start_object(std::size_t /*size*/) { return open('{'); }
  bool end_object() { return close('}'); }
  bool start_array(std::size_t /*size*/) { return open('['); }
  bool end_array() { return close(']'); }
  bool key(string_t& name) {
    // Depth 1: the message's keys; 2: those of params.
    if (depth_ == 1) in_params_ = name == "params";
    if (depth_ == 2 && in_params_) {
      capturing_ = name == "arguments";
      if (capturing_) text.clear();  // given twice: the last one, as a parser keeps
    } else if (capturing_ && depth_ > 2) {
      separate();
      text += Json(name).dump() + ":";
      after_key_ = true;
    }
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*error*/) {
    return false;
  }

 private:
  void separate() {
    if (!first_) text += ',';
    first_ = false;
  }
  // A value inside the arguments: after its key, or as the next item.
  void value_start() {
    if (!after_key_) separate();
    after_key_ = false;
  }
  bool token(const std::string& written) {
    if (!capturing_ || depth_ < 2) return true;
    if (depth_ == 2) {
      text = written;  // arguments that are not an object or an array
      capturing_ = false;
      return true;
    }
    value_start();
    text += written;
    return true;
  }
  bool open(char bracket) {
    if (capturing_ && depth_ >= 2) {
      if (depth_ > 2) value_start();
      text += bracket;
      first_ = true;
    }
    ++depth_;
    return true;
  }
  bool close(char bracket) {
    --depth_;
    if (capturing_ && depth_ >= 2) {
      text += bracket;
      first_ = false;
      if (depth_ == 2) capturing_ = false;
    }
    return true;
  }

  std::size_t depth_ = 0;
  bool in_params_ = false;
  bool capturing_ = false;
  bool first_ = true;
  bool after_key_ = false;
};

std::string arguments_text(const std::string& line) {
  ArgumentsText reader;
  Json::sax_parse(line, &reader);
  return reader.text.empty() ? std::string("{}") : reader.text;
}

std::string written(const Json& value) {
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

Json initialize(const Json& params) {
  std::string version(versions[0]);
  if (params.contains("protocolVersion") && params["protocolVersion"].is_string()) {
    for (const std::string_view known : versions) {
      if (params["protocolVersion"].get<std::string>() == known) version = known;
    }
  }
  const cmdline::Command root = ulk::root_command();
  return {{"protocolVersion", version},
          {"capabilities", {{"tools", {{"listChanged", false}}}}},
          {"serverInfo", {{"name", "ulk-mcp"}, {"version", std::string(root.version)}}},
          {"instructions",
           "Each tool is a ulk command. A call answers with the record ulk parses it to; "
           "no command is run."}};
}

// The answer to a call that the command line gets wrong: the message and
// its tips as text, the error's facts as data, and the corrected call.
Json error_result(const cmdline::Command& root, const cmdline::Error& error) {
  Json facts = parsed(cmdline::error_json(error));
  std::string text = "error: " + error.message;
  for (const cmdline::StyledText& tip : error.tips) text += "\ntip: " + tip.text;
  if (!error.corrected.empty()) {
    const std::vector<std::string_view> words(error.corrected.begin(), error.corrected.end());
    if (auto call = cmdline::call_of(root, words)) {
      const std::vector<std::string_view> path(call->path.begin(), call->path.end());
      Json corrected = {{"name", cmdline::tool_name(path)}, {"arguments", parsed(call->arguments)}};
      text += "\ncorrected call: " + written(corrected);
      facts["corrected_call"] = std::move(corrected);
    }
  }
  return {{"content", Json::array({{{"type", "text"}, {"text", text}}})},
          {"structuredContent", std::move(facts)},
          {"isError", true}};
}

// A tools/call: the result, or a protocol error for a tool that is none.
Json call(const Json& params, const std::string& line, Json& protocol_error) {
  const cmdline::Command root = ulk::root_command();
  const std::string name = params.value("name", std::string());
  const auto path = cmdline::tool_path(root, name);
  if (!path) {
    protocol_error = {{"code", -32602}, {"message", "unknown tool: " + written(Json(name))}};
    return {};
  }
  const std::vector<std::string_view> names(path->begin(), path->end());
  const std::string arguments = arguments_text(line);
  auto words = cmdline::call_words(root, names, arguments, root.name);
  if (!words) return error_result(root, words.error());
  auto cli = ulk::parse_cli(*words);
  if (!cli) return error_result(root, cli.error());
  const std::string record = ulk::render_json(*cli);
  return {{"content", Json::array({{{"type", "text"}, {"text", record}}})},
          {"structuredContent", parsed(record)},
          {"isError", false}};
}

// One message in; the answer to send, or nothing for a notification.
std::optional<Json> answer(const std::string& line) {
  Json message;
  try {
    message = parsed(line);
  } catch (const Json::parse_error&) {
    return Json{{"jsonrpc", "2.0"},
                {"id", nullptr},
                {"error", {{"code", -32700}, {"message", "parse error"}}}};
  }
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    if (message.is_object() && message.contains("id") && !message.contains("method")) {
      return std::nullopt;  // a response to us; we send no requests
    }
    return Json{{"jsonrpc", "2.0"},
                {"id", nullptr},
                {"error", {{"code", -32600}, {"message", "invalid request"}}}};
  }
  if (!message.contains("id")) return std::nullopt;  // notifications need no answer
  const std::string method = message["method"];
  const Json params = message.value("params", Json::object());
  Json result;
  Json error;
  try {
    if (!params.is_object())
      throw Json::other_error::create(501, "params is not an object", &params);
    if (method == "initialize") {
      result = initialize(params);
    } else if (method == "ping") {
      result = Json::object();
    } else if (method == "tools/list") {
      result = parsed(cmdline::tool_list(ulk::root_command()));
    } else if (method == "tools/call") {
      result = call(params, line, error);
    } else {
      error = {{"code", -32601}, {"message", "method not found: " + written(Json(method))}};
    }
  } catch (const Json::exception&) {
    // A member of the wrong type ("name": 5): the request, not the server, is at fault.
    error = {{"code", -32602}, {"message", "invalid params"}};
  }
  Json reply{{"jsonrpc", "2.0"}, {"id", message["id"]}};
  if (!error.is_null()) {
    reply["error"] = std::move(error);
  } else {
    reply["result"] = std::move(result);
  }
  return reply;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    try {
      if (auto reply = answer(line)) {
        std::cout << written(*reply) << '\n' << std::flush;
      }
    } catch (const std::bad_alloc&) {
      std::cerr << "ulk-mcp: out of memory\n";
      return 3;
    }
    if (!std::cout) return 1;
  }
  return 0;
}
