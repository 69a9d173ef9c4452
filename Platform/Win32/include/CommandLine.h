// CommandLine.h: the text of a command line, as CreateProcessA takes it and the started program splits it.
//
// Purpose: the platform leaves quoting to the caller; these build and split command lines by its rules, so that a
//          caller starting a program with arguments gets exactly those arguments in the child.
// Threads: any thread. Failure: none; nothing throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments of a command line by the platform's rules: blanks separate, double quotes group, 2n backslashes
// before a quote stand for n and the quote groups, 2n+1 for n and a literal quote, "" inside quotes is a quote.
std::vector<std::string> SplitCommandLine(std::string_view kLine);

// The command line that SplitCommandLine turns back into exactly these arguments (quoted where needed).
std::string MakeCommandLine(const std::vector<std::string>& kArgs);
