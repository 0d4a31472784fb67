// ulk's commands as MCP tools, tried with the official TypeScript client
// over stdio: the records and errors a call gets are those of the command
// line that says the same.
//   node mcp_client_test.mjs ULK
import { execFileSync, spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { LATEST_PROTOCOL_VERSION } from "@modelcontextprotocol/sdk/types.js";

const [ulk] = process.argv.slice(2);

// What ulk itself says of a command line: its record, or its error, as JSON.
const ulkSays = (...words) => {
  const run = spawnSync(ulk, words, { env: { ...process.env, ULK_OUTPUT: "json" } });
  if (run.status === 0) return { record: JSON.parse(run.stdout.toString()) };
  return { error: JSON.parse(run.stderr.toString()), status: run.status };
};

// ulk is the server when ULK_MCP asks for it.
const transport = new StdioClientTransport({
  command: ulk, args: [], env: { ...process.env, ULK_MCP: "stdio" }, stderr: "inherit",
});
const client = new Client({ name: "ulk-test", version: "1.0.0" });
await client.connect(transport);

assert.equal(client.getServerVersion().name, "ulk-mcp");
assert.ok(client.getServerCapabilities().tools, "the server offers tools");

const { tools } = await client.listTools();
const expected = JSON.parse(
  execFileSync(ulk, [], { env: { ...process.env, ULK_GRAMMAR: "tools" } }).toString(),
).tools;
assert.deepEqual(tools.map((t) => t.name), expected.map((t) => t.name));
assert.deepEqual(tools.find((t) => t.name === "send").inputSchema,
                 expected.find((t) => t.name === "send").inputSchema);

// Good calls give the record of the command line that says the same.
const good = [
  ["send", { target: "bob", reply_to: "-carol", deferred: true },
   ["send", "bob", "--reply-to=-carol", "--deferred"]],
  ["send", { target: "bob", from: "me" }, ["send", "bob", "me"]],
  ["live_start", { id: "waffle", period: 600 }, ["live", "start", "waffle", "--period", "600"]],
  ["live_start", { id: "-waffle" }, ["live", "start", "--", "-waffle"]],
];
for (const [name, args, line] of good) {
  const result = await client.callTool({ name, arguments: args });
  const { record } = ulkSays(...line);
  assert.ok(record, line.join(" "));
  assert.notEqual(result.isError, true, `${name}: ${JSON.stringify(result.content)}`);
  assert.deepEqual(result.structuredContent, record, name);
  assert.deepEqual(JSON.parse(result.content[0].text), record, name);
}

// Wrong calls give the kind of error the command line that says the same
// gets, said in the call's own terms: its keys and JSON's types.
const bad = [
  ["live_start", { id: "waffle", period: "soon" }, ["live", "start", "waffle", "--period", "soon"],
   "invalid value '\"soon\"' for 'period': an integer from 0 to 18446744073709551615 is expected"],
  ["send", { from: "me" }, ["send"], "the required key 'target' was not given"],
  ["live_start", {}, ["live", "start"], "the required key 'id' was not given"],
];
for (const [name, args, line, message] of bad) {
  const result = await client.callTool({ name, arguments: args });
  const { error } = ulkSays(...line);
  assert.ok(error, line.join(" "));
  assert.equal(result.isError, true, name);
  assert.equal(result.structuredContent.kind, error.kind, name);
  assert.equal(result.structuredContent.message, message, name);
  assert.match(result.content[0].text, /^error: /);
}
const refused = [
  ["send", { target: 5 }, "ValueValidation", "invalid value '5' for 'target': a string is expected"],
  ["send", { target: "bob", tagret: "x" }, "UnknownArgument",
   "unexpected key 'tagret'; the keys of 'ulk send' are 'target', 'from', 'reply_to', 'deferred'"],
];
for (const [name, args, kind, message] of refused) {
  const result = await client.callTool({ name, arguments: args });
  assert.equal(result.isError, true, name);
  assert.equal(result.structuredContent.kind, kind);
  assert.equal(result.structuredContent.message, message);
}
// A slip of a key comes back as the corrected call.
const key = await client.callTool({ name: "send", arguments: { Target: "bob" } });
assert.deepEqual(key.structuredContent.corrected_call, { name: "send", arguments: { target: "bob" } });

// A checked tip comes back as the corrected call, which then succeeds.
const slip = await client.callTool({ name: "send", arguments: { target: "bob", deferred: "yes" } });
assert.equal(slip.isError, true);
const corrected = slip.structuredContent.corrected_call;
assert.deepEqual(corrected, { name: "send", arguments: { target: "bob", deferred: true } });
const fixed = await client.callTool(corrected);
assert.notEqual(fixed.isError, true);

// A tool that is none is a protocol error, naming the near tool or all.
await assert.rejects(client.callTool({ name: "hook-check", arguments: {} }), /the tools are: setup, /);
await assert.rejects(client.callTool({ name: "live-start", arguments: {} }),
                     /a similar tool exists: live_start/);

await client.close();

// Whatever a line holds, the server answers it as JSON-RPC and carries on.
const raw = [
  "not json",
  "[]",
  '{"jsonrpc":"2.0","id":1,"method":"tools/call","params":[]}',
  '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":5}}',
  '{"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"send","arguments":"bob"}}',
  '{"jsonrpc":"2.0","id":4,"method":"nothing"}',
  '{"jsonrpc":"2.0","method":"notifications/initialized"}',
  '{"jsonrpc":"2.0","id":5,"method":"ping"}',
];
const session = spawnSync(ulk, [], {
  input: raw.join("\n") + "\n", env: { ...process.env, ULK_MCP: "stdio" },
});
assert.equal(session.status, 0);
const replies = session.stdout.toString().trim().split("\n").map((line) => JSON.parse(line));
assert.deepEqual(replies.map((r) => r.error?.code ?? (r.result.isError ? "isError" : "ok")),
                 [-32700, -32600, -32602, -32602, "isError", -32601, "ok"]);
console.log(`ok: ${tools.length} tools; protocol ${LATEST_PROTOCOL_VERSION}`);
