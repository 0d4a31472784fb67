// The documents of the grammar that declares every feature, under a real
// JSON Schema validator: the grammar document has its published shape,
// every tool's schema compiles, and calls that the command line would
// refuse (a needed key left out, no member of a required group, a value
// out of range) are refused by the schema too, while the ones it takes
// pass.
//   node feature_schema_test.mjs FEAT DOCUMENT_SCHEMA
import { execFileSync } from "node:child_process";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import Ajv2020 from "ajv/dist/2020.js";

const [feat, documentSchema] = process.argv.slice(2);
const asked = (what, ...words) =>
  JSON.parse(execFileSync(feat, words, { env: { PATH: process.env.PATH, FEAT_GRAMMAR: what } }).toString());

const ajv = new Ajv2020({ strict: true, allErrors: true });
const validateDocument = ajv.compile(JSON.parse(readFileSync(documentSchema, "utf8")));
const document = asked("json");
assert.ok(validateDocument(document), ajv.errorsText(validateDocument.errors));

const tools = asked("tools").tools;
const validators = new Map();
for (const tool of tools) {
  const path = tool.title.split(" ").slice(1);
  const schema = asked("schema", ...path);
  const { $schema, ...rest } = schema;
  assert.deepEqual(rest, tool.inputSchema, tool.name);
  validators.set(tool.name, ajv.compile(schema));
}

const calls = [
  // [tool, arguments, valid]
  ["serve", { name: "bob" }, true],
  ["serve", { name: "bob", token: "t" }, false],
  ["serve", { name: "bob", token: "t", user: "u" }, true],
  ["serve", { name: "bob", anonymous: true, user: "u" }, false],
  ["serve", { name: "bob", cpus: -0.5 }, false],
  ["serve", { name: "bob", cpus: 1e6 }, true],
  ["serve", { name: "bob", ratio: 1.5 }, false],
  ["serve", { name: "bob", tag: ["a", "b"] }, true],
  ["serve", { name: "bob", mode: "ludicrous speed" }, true],
  ["serve", { name: "bob", mode: "lud" }, false],
  ["switch", {}, false],
  ["switch", { north: true }, true],
  ["switch", { north: true, bar: true, foo: true }, false],
  ["switch", { south: true, baz: true }, false],
  ["pick", {}, false],
  ["pick", { first: "a" }, true],
  ["pick", { first: "a", second: "b" }, false],
  ["only", { only: "x" }, true],
  ["login", { account: "me" }, false],
  ["login", { account: "me", password: "p" }, true],
  ["login", {}, true],
  ["exec", { program: "ls", args: ["-la", "--color"] }, true],
  ["exec", { args: ["-la"] }, false],
];
for (const [tool, args, valid] of calls) {
  const validate = validators.get(tool);
  assert.ok(validate, `tool ${tool}`);
  assert.equal(validate(args), valid, `${tool} ${JSON.stringify(args)}: ${ajv.errorsText(validate.errors)}`);
}

// A list's default is a list; an open end of a range is no bound at all.
const serve = tools.find((t) => t.name === "serve").inputSchema.properties;
assert.deepEqual(serve.tag.default, ["x"]);
assert.equal(serve.cpus.minimum, 0);
assert.ok(!("maximum" in serve.cpus), "no maximum at infinity");
console.log("feature schemas: ok");
