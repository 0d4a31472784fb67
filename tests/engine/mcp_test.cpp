// The MCP server's answer to one message, on a small grammar of the
// engine's own whose handler says which words it ran: what a client is
// owed for good calls, and that no line, however hostile, goes without a
// valid JSON-RPC answer (or, for a notification, without none).
#include "ulk/cmdline/mcp.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using cmdline::Arg;
using cmdline::Command;
using cmdline::ValueKind;
using Json = nlohmann::json;

constexpr Arg run_args[] = {
    {.id = "id", .required = true},
    {.id = "count", .kind = ValueKind::U64, .long_name = "count"},
};
constexpr Command subcommands[] = {{.name = "run", .about = "Run one", .args = run_args}};
constexpr Command root{.name = "prog", .version = "1.2.3", .subcommands = subcommands};

// The words a call ran, as a JSON array: what the handler saw is observable.
const cmdline::McpServer server{
    .name = "prog-mcp",
    .version = "1.2.3",
    .run =
        [](std::span<const std::string_view> words) -> std::expected<std::string, cmdline::Error> {
      auto matches = cmdline::parse(root, words);
      if (!matches) return std::unexpected(std::move(matches.error()));
      Json ran = Json::array();
      for (const std::string_view word : words) ran.push_back(word);
      return Json{{"ran", ran}}.dump();
    }};

std::string answer(std::string_view line) {
  return cmdline::mcp_answer(root, server, line).value_or("<none>");
}

// Every answer is one line of ASCII JSON-RPC 2.0, with a result or an error.
void expect_valid(const std::string& line, const std::string& answer) {
  for (const char c : answer) {
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte >= 0x20 && byte < 0x7f) << line.substr(0, 200);
  }
  const Json reply = Json::parse(answer);
  EXPECT_EQ(reply["jsonrpc"], "2.0");
  EXPECT_TRUE(reply.contains("id"));
  EXPECT_NE(reply.contains("result"), reply.contains("error")) << answer;
}

TEST(McpServer, AnswersCallsWithWhatTheHandlerDid) {
  const Json reply = Json::parse(answer(
      R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"run","arguments":{"id":"-x","count":3}}})"));
  EXPECT_EQ(reply["id"], 7);
  const Json ran = Json::parse(R"({"ran":["prog","run","--count=3","--","-x"]})");
  EXPECT_EQ(reply["result"]["structuredContent"], ran);
  EXPECT_EQ(Json::parse(reply["result"]["content"][0]["text"].get<std::string>()), ran);
  EXPECT_EQ(reply["result"]["isError"], false);

  const Json init = Json::parse(answer(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})"));
  EXPECT_EQ(init["result"]["protocolVersion"], "2025-03-26");
  EXPECT_EQ(init["result"]["serverInfo"]["name"], "prog-mcp");
  const Json newest =
      Json::parse(answer(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"));
  EXPECT_EQ(newest["result"]["protocolVersion"], "2025-11-25");

  const Json list = Json::parse(answer(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"));
  ASSERT_EQ(list["result"]["tools"].size(), 1U);
  EXPECT_EQ(list["result"]["tools"][0]["name"], "run");
  // A number of any size reaches the parser as written, and is judged there.
  const Json big = Json::parse(answer(
      R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"run","arguments":{"id":"a","count":1e999}}})"));
  EXPECT_EQ(big["result"]["isError"], true);
  EXPECT_EQ(big["result"]["structuredContent"]["word"], "1e999");
}

TEST(McpServer, EveryLineGetsAValidAnswerOrNone) {
  const std::string deep_params = R"({"jsonrpc":"2.0","id":4,"method":"ping","params":)" +
                                  std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string deep_arguments =
      R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"run","arguments":{"id":)" +
      std::string(100000, '[') + std::string(100000, ']') + "}}}";
  struct Row {
    std::string line;
    std::string answer;  // exactly; empty: any valid answer
  };
  const Row rows[] = {
      // Numbers no double holds, anywhere in the message.
      {R"({"jsonrpc":"2.0","id":1,"method":"ping","x":1e400})",
       R"({"jsonrpc":"2.0","id":1,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":1E400,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":1E400,"result":{}})"},
      // An id comes back as written; one of another type is refused.
      {R"({"jsonrpc":"2.0","id":18446744073709551616,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":18446744073709551616,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":-9223372036854775809,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":-9223372036854775809,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":"a\u00e9\"","method":"ping"})",
       R"({"jsonrpc":"2.0","id":"a\u00e9\"","result":{}})"},
      {R"({"jsonrpc":"2.0","id":null,"method":"ping"})",
       R"({"jsonrpc":"2.0","id":null,"result":{}})"},
      {R"({"jsonrpc":"2.0","id":{},"method":"ping"})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"invalid request: an id is a string, a number or null"}})"},
      {R"({"jsonrpc":"2.0","id":[1,2],"method":"ping"})", ""},
      {R"({"jsonrpc":"2.0","id":true,"method":"ping"})", ""},
      // A member given twice is read neither way.
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"run","arguments":{"id":"a"}},"params":{"name":"nope"}})",
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"invalid request: the member \"params\" is given more than once"}})"},
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"run","name":"nope"}})",
       R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"invalid params: the member \"name\" is given more than once"}})"},
      // Nesting deeper than any stack would hold.
      {deep_params,
       R"({"jsonrpc":"2.0","id":4,"error":{"code":-32602,"message":"invalid params"}})"},
      {deep_arguments,
       R"({"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"invalid params: the arguments nest deeper than 128"}})"},
      // Not JSON, not a request, not UTF-8.
      {"{", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"parse error"}})"},
      {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"p\xff\"}", ""},
      {R"({"jsonrpc":"2.0","id":1,"method":"ping"} x)", ""},
      {"[]", ""},
      {R"({"jsonrpc":"2.0","id":1,"method":5})", ""},
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"run","arguments":"a"}})",
       ""},
      {R"({"jsonrpc":"2.0","id":1,"method":"nothing"})",
       R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"method not found: \"nothing\""}})"},
      // No answer is due to a notification or to a response.
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", "<none>"},
      {R"({"jsonrpc":"2.0","id":9,"result":{}})", "<none>"},
  };
  for (const Row& row : rows) {
    const std::string got = answer(row.line);
    if (!row.answer.empty()) {
      EXPECT_EQ(got, row.answer) << row.line.substr(0, 200);
    } else {
      expect_valid(row.line, got);
    }
  }
}

}  // namespace
