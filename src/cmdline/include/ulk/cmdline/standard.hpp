// The library's headers use <expected>, <span> and other parts of C++23:
// below it they would fail far from the cause, so they stop here, with one
// sentence that says what is needed.
#pragma once

#if __cplusplus <= 202002L
#error \
    "the ulk front end needs C++23: compile with -std=c++23 (g++ 12: -std=c++2b), or link the CMake target ulk::cli, which asks for it"
// A missing header is a fatal error: the compiler stops here, before the
// errors the rest of the headers would give.
#include "ulk/cmdline/needs-c++23"
#endif
