// The library's headers use <expected>, <span> and deducing constexpr code
// of C++23: below it they would fail far from the cause, so they stop here.
#pragma once

#if __cplusplus <= 202002L
#error \
    "the ulk front end needs C++23: compile with -std=c++23 (g++ 12: -std=c++2b), or link the CMake target ulk::cli, which asks for it"
#endif
