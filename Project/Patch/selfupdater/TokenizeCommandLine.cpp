/*
 * Walks the text once, gathering characters into a current token that a separator, a kept
 * delimiter or the end of the text flushes to the output.
 */
#include "TokenizeCommandLine.h"

void TokenizeCommandLine(const std::string& kText, std::vector<std::string>& kTokens, const std::string& kSeparators,
                         const std::string& kKeptDelimiters, const std::string& kQuotes, const std::string& kEscapes)
{
    kTokens.clear();
    std::string kCurrent;
    char cOpenQuote = '\0';
    auto fnFlush = [&]()
    {
        if (!kCurrent.empty())
        {
            kTokens.push_back(kCurrent);
            kCurrent.clear();
        }
    };
    for (size_t i = 0; i < kText.size(); ++i)
    {
        const char c = kText[i];
        // Tested before the quotes, so an escape also works inside a quoted part; "C:\dir" loses
        // its backslash and becomes "C:dir".
        if (kEscapes.find(c) != std::string::npos)
        {
            if (i + 1 < kText.size())
                kCurrent += kText[++i];
            continue;
        }
        if (cOpenQuote != '\0')
        {
            if (c == cOpenQuote)
                cOpenQuote = '\0';
            else
                kCurrent += c;
            continue;
        }
        if (kQuotes.find(c) != std::string::npos)
            cOpenQuote = c;
        else if (kSeparators.find(c) != std::string::npos)
            fnFlush();
        else if (kKeptDelimiters.find(c) != std::string::npos)
        {
            fnFlush();
            kTokens.push_back(std::string(1, c));
        }
        else
            kCurrent += c;
    }
    // Stores the last token, including one whose quote was never closed.
    fnFlush();
}
