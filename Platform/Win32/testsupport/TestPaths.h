// Paths a test program takes from its build: the folder of its fixtures, the programs it starts. ctest hands them
// over in the environment instead of compiled-in text, so that a test's objects are the same in every clone of
// the tree and a compiler cache hits across clones.
#pragma once

#include <string>

// The value of the environment variable; a test program started without it (not through ctest) stops with a
// message naming it.
std::string TestPath(const char* pcVariable);
