// Included first by every public header of the engine: the engine is written in C++20, and a
// program compiled as an older standard is told so in one line instead of by errors deep inside.
#ifndef QUORVANE_BASE_CXX20_H_
#define QUORVANE_BASE_CXX20_H_

#if !defined(__cplusplus) || __cplusplus < 202002L
#error "the Quorvane table engine needs C++20 or later: compile with -std=c++20 or a newer standard"
#endif

#endif  // QUORVANE_BASE_CXX20_H_
