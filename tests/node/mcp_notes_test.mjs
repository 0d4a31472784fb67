// The README's notes tool, a grammar of its own, served as MCP tools and
// driven by the official TypeScript client: the handler's notes land in
// ./notes.txt, where a later call and the command line read them back, and
// a range and a choice are the schema's and the call's as they are help's.
//   node mcp_notes_test.mjs NOTES GRAMMAR_DOCUMENT_SCHEMA
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import Ajv2020 from "ajv/dist/2020.js";

const [notes, documentSchema] = process.argv.slice(2);

// Its grammar document, choices and range included, is one the published
// schema describes.
const ajv = new Ajv2020({ strict: true, allErrors: true });
const validDocument = ajv.compile(JSON.parse(readFileSync(documentSchema, "utf8")));
const document = JSON.parse(
  execFileSync(notes, [], { env: { ...process.env, NOTES_GRAMMAR: "json" } }).toString());
assert.ok(validDocument(document), JSON.stringify(validDocument.errors));
const listed = document.commands.find((c) => c.path.join(" ") === "notes list").arguments;
assert.deepEqual(listed.find((a) => a.id === "format").choices, ["text", "json"]);
assert.equal(listed.find((a) => a.id === "limit").maximum, 100);
const cwd = mkdtempSync(join(tmpdir(), "notes-"));
try {
  const transport = new StdioClientTransport({
    command: notes, args: [], cwd, env: { ...process.env, NOTES_MCP: "stdio" }, stderr: "inherit",
  });
  const client = new Client({ name: "notes-test", version: "1.0.0" });
  await client.connect(transport);
  assert.deepEqual(client.getServerVersion(), { name: "notes", version: "1.0" });

  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((t) => t.name), ["add", "list"]);
  const list = tools.find((t) => t.name === "list").inputSchema.properties;
  assert.equal(list.limit.minimum, 1);
  assert.equal(list.limit.maximum, 100);
  assert.deepEqual(list.format.enum, ["text", "json", null]);

  // What the handler does is seen: in the file, in the next call, and by
  // the command line.
  for (const [text, tag] of [["buy milk", "home"], ["call bob", null]]) {
    const added = await client.callTool({ name: "add", arguments: { text, tag } });
    assert.notEqual(added.isError, true, JSON.stringify(added));
    assert.equal(added.content[0].text, `noted: ${text}${tag ? ` [${tag}]` : ""}`);
  }
  assert.equal(readFileSync(join(cwd, "notes.txt"), "utf8"), "buy milk [home]\ncall bob\n");
  const one = await client.callTool({ name: "list", arguments: { limit: 1 } });
  assert.deepEqual(one.structuredContent, { notes: ["buy milk [home]"] });
  assert.equal(one.content[0].text, "buy milk [home]\n");
  const all = await client.callTool({ name: "list", arguments: { format: "json" } });
  assert.deepEqual(JSON.parse(all.content[0].text), { notes: ["buy milk [home]", "call bob"] });
  const line = spawnSync(notes, ["list", "--limit", "2"], { cwd });
  assert.equal(line.stdout.toString(), "buy milk [home]\ncall bob\n");

  // The range and the choices, refused in the call's own terms; a slip of a
  // choice comes back as the call with it, which then runs.
  const low = await client.callTool({ name: "list", arguments: { limit: 0 } });
  assert.equal(low.isError, true);
  assert.equal(low.structuredContent.message,
               "invalid value '0' for 'limit': an integer from 1 to 100 is expected");
  const slip = await client.callTool({ name: "list", arguments: { format: "jsno" } });
  assert.equal(slip.isError, true);
  assert.equal(slip.structuredContent.message,
               "invalid value 'jsno' for 'format': one of the strings text, json is expected");
  assert.deepEqual(slip.structuredContent.corrected_call,
                   { name: "list", arguments: { format: "json" } });
  const fixed = await client.callTool(slip.structuredContent.corrected_call);
  assert.deepEqual(fixed.structuredContent, all.structuredContent);

  // Every tool takes the global options' keys; a call that sets one is the
  // line that gives it after the command's words.
  for (const tool of tools) {
    assert.equal(tool.inputSchema.properties.file.default, "notes.txt");
    assert.equal(tool.inputSchema.properties.verbose.type[0], "integer");
  }
  const elsewhere = await client.callTool(
    { name: "add", arguments: { text: "jam", file: "other.txt", verbose: 1 } });
  assert.equal(elsewhere.content[0].text, "noted: jam (in other.txt)");
  assert.equal(readFileSync(join(cwd, "other.txt"), "utf8"), "jam\n");
  const needs = await client.callTool({ name: "add", arguments: { text: "x", priority: 2 } });
  assert.equal(needs.isError, true);
  assert.equal(needs.structuredContent.message,
               "the key 'priority' requires the key 'tag', which was not given");
  await client.close();

  // Raw lines the client never sends: each older protocol version comes
  // back as asked, a call without arguments is one with none, and members
  // after params that hold objects are passed over.
  const raw = [
    ...["2025-06-18", "2025-03-26", "2024-11-05"].map((version, i) => JSON.stringify({
      jsonrpc: "2.0", id: i + 1, method: "initialize",
      params: { protocolVersion: version, capabilities: {}, clientInfo: { name: "x", version: "1" } },
    })),
    '{"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list"}}',
    '{"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"list","arguments":{"limit":1}},"extra":{"a":{"b":[{}]}}}',
  ];
  const session = spawnSync(notes, [], {
    cwd, input: raw.join("\n") + "\n", env: { ...process.env, NOTES_MCP: "stdio" },
  });
  assert.equal(session.status, 0, session.stderr.toString());
  const replies = session.stdout.toString().trim().split("\n").map((l) => JSON.parse(l));
  assert.deepEqual(replies.slice(0, 3).map((r) => r.result.protocolVersion),
                   ["2025-06-18", "2025-03-26", "2024-11-05"]);
  assert.deepEqual(replies[3].result.structuredContent.notes.length, 2);
  assert.deepEqual(replies[4].result.structuredContent, { notes: ["buy milk [home]"] });
  console.log("ok: notes served, its handler's work read back");
} finally {
  rmSync(cwd, { recursive: true, force: true });
}
