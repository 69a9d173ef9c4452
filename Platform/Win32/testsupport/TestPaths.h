// Paths a test program takes from its build: the folder of its fixtures, the programs it starts. ctest hands them
// over in the environment instead of compiled-in text, so that a test's objects are the same in every clone of
// the tree and a compiler cache hits across clones. A test program started by hand finds them itself: the build
// folder is the nearest folder above the program that holds CMakeCache.txt, and the source tree is the one that
// cache names.
#pragma once

#include <string>

// The value of the environment variable; without it, the fallback: "source:<path>" below the source tree or
// "build:<path>" below the build folder. A test program that finds neither stops with a message naming the
// variable, so that a missing input fails the run instead of skipping a test.
std::string TestPath(const char* pcVariable, const char* pcFallback = nullptr);
