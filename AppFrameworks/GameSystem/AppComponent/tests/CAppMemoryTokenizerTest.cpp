/*
 * Checks a tokenizer that reads delimited text from a buffer of given length. A reader calls
 * FirstToken for a line, NextToken until it returns null, then EndLine to move on. A helper runs
 * that loop and flattens the result into one string for a table of cases; a second test makes the
 * calls one by one. A line without tokens looks the same as the end of the text, since FirstToken
 * returns null for both.
 */
#include "CAppMemoryTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads the text the usual way (FirstToken, NextToken until null, EndLine) and lists the lines' tokens, "|"
// between lines; reading stops at the first line without a token.
std::string Tokens(const std::string& kText, uint32_t uiLimit = 256, const char* pcDelimiters = " ,\t\r\n")
{
    // A vector adds no terminating zero, so the tokenizer has only the length to tell it where the
    // text ends.
    std::vector<char> kBuffer(kText.begin(), kText.end());
    CAppMemoryTokenizer kTokenizer(kBuffer.data(), uint32_t(kBuffer.size()));
    std::string kResult;
    for (char* pc = kTokenizer.FirstToken(uiLimit, pcDelimiters); pc; pc = kTokenizer.FirstToken(uiLimit, pcDelimiters))
    {
        if (!kResult.empty())
            kResult += "|";
        // An empty quoted token adds nothing here but still counts as a token, so the text "" x
        // gives ",x".
        kResult += pc;
        while (char* pcNext = kTokenizer.NextToken(pcDelimiters))
            kResult += std::string(",") + pcNext;
        kTokenizer.EndLine();
    }
    // The caller's bytes are left as they were.
    EXPECT_EQ(std::string(kBuffer.begin(), kBuffer.end()), kText);
    return kResult;
}

TEST(CAppMemoryTokenizerTest, LinesAndTokens)
{
    // In the limit case, "abcdefgh" is read as "abcd" and "efgh"; the remaining line break then
    // forms a line without tokens, so reading stops and "xy" is never reached.
    const struct
    {
        const char* pcName;
        // A std::string rather than a pointer, because the zero-byte case needs an explicit length
        // of 4 to keep the text after the zero.
        std::string kText;
        uint32_t uiLimit;
        const char* pcDelimiters;
        const char* pcExpected;
    } akCases[] = {
        {"two lines", "12 map\r\n7,town\r\n", 256, " ,\t\r\n", "12,map|7,town"},
        {"lone LF ends lines", "a b\nc\n", 256, " ,\t\r\n", "a,b|c"},
        {"an empty line stops", "a\r\n\r\nb\r\n", 256, " ,\t\r\n", "a"},
        {"a line of delimiters stops", "a\r\n ,\t\r\nb\r\n", 256, " ,\t\r\n", "a"},
        {"quoted token keeps delimiters", "1 \"a b\"\r\n", 256, " ,\t\r\n", "1,a b"},
        {"empty quoted token", "\"\" x\n", 256, " \r\n", ",x"},
        {"open quote gives nothing", "x \"abc\n", 256, " \r\n", "x"},
        {"last token without line break", "a bc", 256, " \r\n", "a,bc"},
        {"limit cuts lines", "abcdefgh\r\nxy\r\n", 4, " ,\t\r\n", "abcd|efgh"},
        {"lone CR belongs to the token", "a\rb c\n", 256, " \n", "a\rb,c"},
        {"lone CR as delimiter", "a\rb c\n", 256, " \r\n", "a,b,c"},
        {"zero byte separates", std::string("a\0b\n", 4), 256, " \n", "a,b"},
        {"limit 0 gives no line", "abc\n", 0, " \n", ""},
        {"empty text", "", 256, " \n", ""},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(Tokens(kCase.kText, kCase.uiLimit, kCase.pcDelimiters), kCase.pcExpected) << kCase.pcName;
}

TEST(CAppMemoryTokenizerTest, TokensEndAtTheLineAndNextTokenStopsThere)
{
    const std::string kText = "12 map\r\n7,town\r\n";
    CAppMemoryTokenizer kTokenizer(kText.data(), uint32_t(kText.size()));
    const char* pcDelimiters = " ,\t\r\n";
    EXPECT_STREQ(kTokenizer.FirstToken(256, pcDelimiters), "12");
    EXPECT_STREQ(kTokenizer.NextToken(pcDelimiters), "map");
    EXPECT_EQ(kTokenizer.NextToken(pcDelimiters), nullptr);
    EXPECT_EQ(kTokenizer.NextToken(pcDelimiters), nullptr); // stays at the line's end
    // NextToken never crosses into the following line by itself; only after EndLine does
    // FirstToken see "7".
    kTokenizer.EndLine();
    EXPECT_STREQ(kTokenizer.FirstToken(256, pcDelimiters), "7");
    EXPECT_STREQ(kTokenizer.NextToken(pcDelimiters), "town");
    kTokenizer.EndLine();
    EXPECT_EQ(kTokenizer.FirstToken(256, pcDelimiters), nullptr);

    // The limit: eight letters read as two lines of four, then the line break alone gives nothing.
    const std::string kLong = "abcdefgh\r\n";
    CAppMemoryTokenizer kCut(kLong.data(), uint32_t(kLong.size()));
    EXPECT_STREQ(kCut.FirstToken(4, pcDelimiters), "abcd");
    kCut.EndLine();
    EXPECT_STREQ(kCut.FirstToken(4, pcDelimiters), "efgh");
    kCut.EndLine();
    EXPECT_EQ(kCut.FirstToken(4, pcDelimiters), nullptr);

    // A null buffer gives no token even though the stated length is 10.
    CAppMemoryTokenizer kNone(nullptr, 10);
    EXPECT_EQ(kNone.FirstToken(256, pcDelimiters), nullptr);
}
} // namespace
