// The grammar as data, read by a real JSON Schema validator: every call
// schema and every tool's input schema compiles under the 2020-12 dialect,
// accepts the calls that ulk's command lines make and refuses wrong ones;
// and the document and the tool list say what a user of ulk expects.
//   node schema_test.mjs ULK DOCUMENT_SCHEMA
import { execFileSync } from "node:child_process";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import Ajv2020 from "ajv/dist/2020.js";

const [ulk, documentSchema] = process.argv.slice(2);
const asked = (what, ...words) =>
  JSON.parse(execFileSync(ulk, words, { env: { ...process.env, ULK_GRAMMAR: what } }).toString());

const ajv = new Ajv2020({ strict: true, allErrors: true });
const document = asked("json");
const tools = asked("tools").tools;

// The document has the published shape of its format version.
const validateDocument = ajv.compile(JSON.parse(readFileSync(documentSchema, "utf8")));
assert.ok(validateDocument(document), ajv.errorsText(validateDocument.errors));
assert.ok(validateDocument(asked("json", "live")), ajv.errorsText(validateDocument.errors));

// The document: a few facts as a user of ulk knows them.
assert.equal(document.format_version, 1);
assert.equal(document.program, "ulk");
const command = (path) => document.commands.find((c) => c.path.join(" ") === path);
assert.ok(command("ulk live start"), "ulk live start is in the document");
assert.equal(command("ulk hook-check"), undefined, "hidden commands are left out");
assert.equal(command("ulk stash"), undefined, "hidden commands are left out");
const send = command("ulk send");
assert.equal(send.usage, "ulk send [OPTIONS] <TARGET> [FROM]");
assert.deepEqual(
  send.arguments.map((a) => a.id),
  ["target", "from", "reply_to", "deferred", "help"],
);
const period = command("ulk live start").arguments.find((a) => a.id === "period");
assert.equal(period.kind, "u64");
assert.equal(period.long, "period");

// The tool list: one tool per shown leaf, named by its path.
const names = tools.map((t) => t.name);
for (const name of ["send", "setup", "live_start", "live_list_psyches", "new_alarm", "live_pulse_wait"]) {
  assert.ok(names.includes(name), `tool ${name}`);
}
for (const name of ["live", "hook_check", "hook-check", "stash", "_psyche_wrapper", "help"]) {
  assert.ok(!names.includes(name), `no tool ${name}`);
}
// One separator throughout: '_'.
for (const tool of tools) assert.match(tool.name, /^[A-Za-z0-9_]{1,128}$/);

// Every schema compiles; the CLI's own schema of a command is the tool's.
const validators = new Map();
for (const tool of tools) {
  const path = tool.title.split(" ").slice(1);
  const schema = asked("schema", ...path);
  assert.equal(schema.$schema, "https://json-schema.org/draft/2020-12/schema");
  const { $schema, ...rest } = schema;
  assert.deepEqual(rest, tool.inputSchema, tool.name);
  validators.set(tool.name, ajv.compile(schema));
  ajv.compile(tool.inputSchema);
}

// Calls that ulk's command lines make are valid; wrong ones are not.
const rows = [
  ["send", { target: "bob", from: null, reply_to: null, deferred: false }, true],
  ["send", { target: "bob", deferred: true }, true],
  ["send", { from: "me" }, false], // missing required
  ["send", { target: 5 }, false], // wrong type
  ["send", { target: "bob", tagret: "x" }, false], // unknown key
  ["live_start", { id: "w", period: 600 }, true],
  ["live_start", { id: "w", period: -1 }, false],
  ["live_start", { id: "w", period: 1.5 }, false],
  // Whole numbers however written, never digits in a string: as the server takes them.
  ["live_start", { id: "w", period: 600.0 }, true],
  ["live_start", { id: "w", period: 6e2 }, true],
  ["live_start", { id: "w", period: "600" }, false],
  ["new_alarm", { self_id: "me", time_spec: "5m", message: ["a", "-b"] }, true],
  // An optional list left empty is one not given, as ulk reads the call.
  ["new_alarm", { self_id: "me", time_spec: "5m", message: [] }, true],
  ["new_alarm", { self_id: "me", time_spec: "5m", message_file: "" }, false],
];
for (const [tool, call, valid] of rows) {
  const validate = validators.get(tool);
  assert.equal(validate(call), valid, `${tool} ${JSON.stringify(call)}: ${ajv.errorsText(validate.errors)}`);
}

// Conflicts, where a command has them, are stated: the schema refuses both.
let conflicts = 0;
for (const tool of tools) {
  for (const rule of tool.inputSchema.allOf ?? []) {
    const [a, b] = rule.not.required;
    const call = {};
    for (const id of (tool.inputSchema.required ?? [])) call[id] = "x";
    const given = (id) => {
      const type = [tool.inputSchema.properties[id].type].flat()[0];
      return type === "boolean" ? true : type === "integer" ? 1 : type === "array" ? ["x"] : "x";
    };
    call[a] = given(a);
    call[b] = given(b);
    assert.equal(validators.get(tool.name)(call), false, `${tool.name}: ${a} with ${b}`);
    call[b] = null;
    assert.equal(validators.get(tool.name)(call), true, `${tool.name}: ${a} alone`);
    ++conflicts;
  }
}
console.log(`ok: ${tools.length} tools, ${document.commands.length} commands, ${conflicts} conflicts`);
