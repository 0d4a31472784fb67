#!/usr/bin/env python3
"""Writes a grammar of generated options for the compile benchmark.

    generate.py COMMANDS OPTIONS_PER_COMMAND [--globals N] > grammar.cpp

Every option takes a value and has a long name, a third a short letter
where one is left, so that the check compares every kind of name. With 0
commands the options are the root's own. The file checks and compiles the
grammar as a program does (cmdline::compiled<root>), and parses one line
so that the table is used."""
import sys


def main():
    commands, options = int(sys.argv[1]), int(sys.argv[2])
    globals_ = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--globals" else 0
    letters = [chr(c) for c in range(ord("a"), ord("z") + 1)] + [
        chr(c) for c in range(ord("A"), ord("Z") + 1) if chr(c) not in "HV"]
    letters = [c for c in letters if c not in "hV"]
    out = ['#include "ulk/cmdline/cmdline.hpp"', "", "namespace {", ""]

    def args(name, count, offset=0, is_global=False):
        out.append(f"constexpr cmdline::Arg {name}[] = {{")
        for i in range(count):
            short = f", .short_name = '{letters[i]}'" if i < len(letters) and i % 3 == 0 and not is_global else ""
            glob = ", .global = true" if is_global else ""
            out.append(f'    {{.id = "o{offset + i}", .help = "Option {offset + i}", '
                       f'.long_name = "option-{offset + i}"{short}{glob}}},')
        if count == 0:
            out.append('    {.id = "none", .long_name = "none"},')
        out.append("};")

    root_args = "root_args"
    args(root_args, globals_ if commands else options, 10**6, is_global=commands > 0)
    if commands:
        for c in range(commands):
            args(f"c{c}_args", options)
        out.append("constexpr cmdline::Command subs[] = {")
        for c in range(commands):
            out.append(f'    {{.name = "command-{c}", .about = "Command {c}", .args = c{c}_args}},')
        out.append("};")
        out.append('constexpr cmdline::Command root{.name = "big", .args = root_args, .subcommands = subs};')
    else:
        out.append('constexpr cmdline::Command root{.name = "big", .args = root_args};')
    out += ["", "}  // namespace", "",
            "int main(int argc, char** argv) {",
            "  const std::vector<std::string_view> words(argv, argv + argc);",
            "  return cmdline::parse(cmdline::compiled<root>, words) ? 0 : 1;",
            "}", ""]
    print("\n".join(out))


main()
