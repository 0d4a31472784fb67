#!/usr/bin/env bash
# Installs the npm packages the node tests use into DIRECTORY, from the
# lock file kept beside this script, and copies the tests there so that
# they find them. Skipped when the lock installed there is this one.
#   install.sh DIRECTORY
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
target=$1
mkdir -p "$target"
cp "$here"/*.mjs "$target/"
if cmp -s "$here/package-lock.json" "$target/node_modules/.ulk-lock" 2>/dev/null; then exit 0; fi
cp "$here/package.json" "$here/package-lock.json" "$target/"
(cd "$target" && npm ci --no-audit --no-fund --loglevel=error >&2)
cp "$here/package-lock.json" "$target/node_modules/.ulk-lock"
