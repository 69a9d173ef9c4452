/*
 * Checks that language indexes, words and code pages lead to the right web addresses and language
 * names, with the index order en, de, fr, es, it, pt, tr shared by all address lookups.
 */
#include <gtest/gtest.h>

#include "CLauncherPages.h"

TEST(CLauncherPagesTest, NewsAndReleaseNotesCarryTheLanguageCode)
{
    CLauncherPages kPages;
    const char* const apcCodes[] = {"en", "de", "fr", "es", "it", "pt", "tr"};
    for (int i = 0; i < CLauncherPages::eLanguageCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kPages.GetNewsAddress(i),
                  "https://" + std::string(apcCodes[i]) + ".portal.taluvesta.invalid/patch/news/");
        EXPECT_EQ(kPages.GetReleaseNotesAddress(i),
                  "https://" + std::string(apcCodes[i]) + ".portal.taluvesta.invalid/patch/roll");
    }
    EXPECT_EQ(kPages.GetLinkAddress(CLauncherPages::eFaq, 1), "https://de.portal.taluvesta.invalid/pages/help-faq");
}

TEST(CLauncherPagesTest, LanguageWordsAndCodePages)
{
    EXPECT_EQ(CLauncherPages::FindLanguage("TURKISH"), 6);
    // The lookup is case-sensitive, and -1 stands for an unknown word, so callers must check
    // before using the result as an index.
    EXPECT_EQ(CLauncherPages::FindLanguage("german"), -1);
    EXPECT_EQ(CLauncherPages::FindLanguage("KLINGON"), -1);
    EXPECT_STREQ(CLauncherPages::LanguageForCodePage(850), "GERMAN"); // the first matching row wins
    EXPECT_STREQ(CLauncherPages::LanguageForCodePage(860), "PORTUGUESE");
    EXPECT_STREQ(CLauncherPages::LanguageForCodePage(949), "ENGLISH");
}
