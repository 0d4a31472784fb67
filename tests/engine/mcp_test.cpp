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
constexpr std::string_view outcomes[] = {"data", "text", "fails", "refuses", "list"};
constexpr Arg end_args[] = {{.id = "how", .required = true, .choices = outcomes}};
constexpr Command subcommands[] = {{.name = "run", .about = "Run one", .args = run_args},
                                   {.name = "end", .about = "Ends one way", .args = end_args}};
constexpr Command root{.name = "prog", .version = "1.2.3", .subcommands = subcommands};

cmdline::Json member_list(std::vector<cmdline::JsonMember> members) {
  return cmdline::Json::object(std::move(members));
}

// What the handler saw is what it answers: `run` gives back the values it
// took as data; `end` ends each way a command can.
std::expected<cmdline::ToolResult, cmdline::Error> handle(cmdline::Matches& matches) {
  auto [name, args] = *matches.take_subcommand();
  if (name == "run") {
    std::vector<cmdline::JsonMember> taken;
    taken.push_back({"id", cmdline::Json::string(*args.take_one<std::string>("id"))});
    if (auto count = args.take_one<std::uint64_t>("count")) {
      taken.push_back({"count", cmdline::Json::number(*count)});
    }
    return cmdline::ToolResult{.structured = member_list(std::move(taken))};
  }
  const std::string how = *args.take_one<std::string>("how");
  if (how == "text") return cmdline::ToolResult{.text = "done\n"};
  if (how == "fails") return cmdline::ToolResult{.text = "the disk is full", .is_error = true};
  if (how == "list") return cmdline::ToolResult{.structured = cmdline::Json::array()};
  if (how == "refuses") {
    return std::unexpected(cmdline::raw_error(cmdline::ErrorKind::ValueValidation, "not today"));
  }
  return cmdline::ToolResult{.text = "ended", .structured = member_list({})};
}

const cmdline::McpServer server{.name = "prog-mcp", .run = handle};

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

Json call(std::string_view tool, std::string_view arguments) {
  return Json::parse(answer(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":")" +
                            std::string(tool) + R"(","arguments":)" + std::string(arguments) +
                            "}}"))["result"];
}

// A member given twice is found however many members come before it.
TEST(McpServer, AMemberGivenTwiceAfterManyIsRefused) {
  std::string line = R"({"jsonrpc":"2.0","id":1,)";
  for (int i = 0; i < 40; ++i) line += "\"x" + std::to_string(i) + "\":0,";
  line += R"("method":"ping","method":"ping"})";
  const Json reply = Json::parse(answer(line));
  ASSERT_TRUE(reply.contains("error")) << reply.dump();
  EXPECT_EQ(reply["error"]["message"],
            "invalid request: the member \"method\" is given more than once");
}

TEST(McpServer, AnswersCallsWithWhatTheHandlerDid) {
  const Json ran = call("run", R"({"id":"-x","count":3})");
  EXPECT_EQ(ran["structuredContent"], Json::parse(R"({"id":"-x","count":3})"));
  EXPECT_EQ(Json::parse(ran["content"][0]["text"].get<std::string>()), ran["structuredContent"]);
  EXPECT_EQ(ran["isError"], false);

  // Text alone, data and text, a command that failed, data that is not an
  // object (text only: a client takes only an object as structured content).
  const Json text = call("end", R"({"how":"text"})");
  EXPECT_EQ(text["content"][0]["text"], "done\n");
  EXPECT_FALSE(text.contains("structuredContent"));
  const Json both = call("end", R"({"how":"data"})");
  EXPECT_EQ(both["content"][0]["text"], "ended");
  EXPECT_EQ(both["structuredContent"], Json::object());
  const Json failed = call("end", R"({"how":"fails"})");
  EXPECT_EQ(failed["isError"], true);
  EXPECT_EQ(failed["content"][0]["text"], "the disk is full");
  const Json list = call("end", R"({"how":"list"})");
  EXPECT_EQ(list["content"][0]["text"], "[]");
  EXPECT_FALSE(list.contains("structuredContent"));
  // The handler's own refusal is an error of the call, as a parse error is.
  const Json refused = call("end", R"({"how":"refuses"})");
  EXPECT_EQ(refused["isError"], true);
  EXPECT_EQ(refused["structuredContent"]["message"], "not today");
  // A choice mistyped comes back as the call with the choice.
  const Json slip = call("end", R"({"how":"txet"})");
  EXPECT_EQ(slip["isError"], true);
  EXPECT_EQ(slip["structuredContent"]["corrected_call"],
            Json::parse(R"({"name":"end","arguments":{"how":"text"}})"));

  // Each protocol version the server speaks comes back as asked; any other
  // gets the newest.
  for (const std::string version : {"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"}) {
    const Json init = Json::parse(
        answer(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":")" +
               version + R"("}})"));
    EXPECT_EQ(init["result"]["protocolVersion"], version);
    EXPECT_EQ(init["result"]["serverInfo"]["name"], "prog-mcp");
    EXPECT_EQ(init["result"]["serverInfo"]["version"], "1.2.3");  // the root's
  }
  const Json newest = Json::parse(answer(
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"1999-01-01"}})"));
  EXPECT_EQ(newest["result"]["protocolVersion"], "2025-11-25");

  const Json tools = Json::parse(answer(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"));
  ASSERT_EQ(tools["result"]["tools"].size(), 2U);
  EXPECT_EQ(tools["result"]["tools"][0]["name"], "run");
  // A call without arguments is a call with none; members after params
  // that hold objects are passed over.
  const Json bare = Json::parse(
      answer(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"run"}})"));
  EXPECT_EQ(bare["result"]["structuredContent"]["message"], "the required key 'id' was not given");
  const Json extra = Json::parse(answer(
      R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"run","arguments":{"id":"a"},"_meta":{"progressToken":{"x":[1]}}},"x":{"y":{}}})"));
  EXPECT_EQ(extra["result"]["structuredContent"], Json::parse(R"({"id":"a"})"));
  // A number of any size reaches the parser as written, and is judged there.
  const Json big = call("run", R"({"id":"a","count":1e999})");
  EXPECT_EQ(big["isError"], true);
  EXPECT_EQ(big["structuredContent"]["word"], "1e999");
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
  const std::string not_json_rpc =
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"invalid request: \"jsonrpc\" must be \"2.0\""}})";
  const std::string invalid_request =
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"invalid request"}})";
  // Arguments nested exactly as deep as a value may (the arguments object
  // and 127 arrays in it), and one level deeper.
  const auto nested = [](std::size_t arrays) {
    return R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"run","arguments":{"id":)" +
           std::string(arrays, '[') + std::string(arrays, ']') + "}}}";
  };
  const std::string too_deep =
      R"({"jsonrpc":"2.0","id":6,"error":{"code":-32602,"message":"invalid params: the arguments nest deeper than 128"}})";
  const Row rows[] = {
      {nested(128), too_deep},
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
      {R"({"jsonrpc":"2.0","id":9,"error":{"code":1,"message":"m"}})", "<none>"},
      // Only JSON-RPC 2.0, and only a request, a notification or a response.
      {R"({"id":2,"method":"ping"})", not_json_rpc},
      {R"({"jsonrpc":"1.0","id":2,"method":"ping"})", not_json_rpc},
      {R"({"jsonrpc":2.0,"id":2,"method":"ping"})", not_json_rpc},
      {R"({"jsonrpc":["2.0"],"id":2,"method":"ping"})", not_json_rpc},
      {R"({"method":"notifications/initialized"})", not_json_rpc},
      {R"({"id":9,"result":{}})", not_json_rpc},
      {R"({"jsonrpc":"2.0","id":14})", invalid_request},
      {R"({"jsonrpc":"2.0","id":14,"result":{},"error":{}})", invalid_request},
  };
  // At the bound the call is read, and refused only for what it says.
  const Json at_bound = Json::parse(answer(nested(127)));
  EXPECT_EQ(at_bound["result"]["isError"], true) << at_bound;
  EXPECT_EQ(at_bound["result"]["structuredContent"]["kind"], "ValueValidation") << at_bound;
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
