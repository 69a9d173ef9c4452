// TokenizeCommandLine: splits a command-line text into tokens. Four character sets (each may be empty):
// separators end a token and are dropped (a run counts as one); kept delimiters end a token and form a one-character
// token of their own; a quote character opens quoting until the same character closes it (both dropped; other
// quote characters inside are text); an escape character takes the next character literally (dropped at the very
// end). Empty tokens never arise. Threads: any. Failure: none.
#pragma once

#include <string>
#include <vector>

void TokenizeCommandLine(const std::string& kText, std::vector<std::string>& kTokens, const std::string& kSeparators,
                         const std::string& kKeptDelimiters, const std::string& kQuotes, const std::string& kEscapes);
