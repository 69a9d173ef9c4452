// The word filter: masking in two cases, longest word first, Hangul with two stars per character, the pass bound;
// the two list formats with their failures; the start-up pair of filters from files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppWordFilter.h"

namespace fs = std::filesystem;

namespace
{
class WordFilterTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppWordFilter::CreateEmptyFilters(); }
    void TearDown() override { CAppWordFilter::DestroyWordFilters(); }

    static CAppWordFilter* Filter(std::initializer_list<std::u16string> kWords)
    {
        CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
        const std::vector<std::uint8_t> kBytes = CAppWordFilter::EncodeList(kWords, true);
        EXPECT_TRUE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), true));
        return pkFilter;
    }

    static fs::path WriteFile(const std::string& kName, const std::vector<std::uint8_t>& kBytes)
    {
        const fs::path kPath = fs::temp_directory_path() / ("wordfilter_" + kName);
        std::ofstream(kPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
        return kPath;
    }
};
} // namespace

TEST_F(WordFilterTest, MasksEveryCaseOfWordsStoredInOneCaseLongestFirst)
{
    struct Case
    {
        std::vector<std::u16string> m_kWords;
        std::u16string m_kText;
        std::u16string m_kMasked;
    } const akCases[] = {
        // The longer word wins, whatever the file order.
        {{u"ab", u"abc"}, u"xABCy", u"x***y"},
        {{u"bad"}, u"bad Bad BAD", u"*** *** ***"},
        {{u"BAD"}, u"bad Bad BAD", u"*** *** ***"},
        // Mixed case is never found: the text is only compared in lower and upper case.
        {{u"Bad"}, u"bad Bad BAD", u"bad Bad BAD"},
        // Hangul has no case and stands for two bytes: two stars per character.
        {{u"\uD55C\uAD6D"}, u"a\uD55C\uAD6Db", u"a****b"},
        // Latin-1 letters have case too.
        {{u"\u00E9t\u00E9"}, u"\u00C9T\u00C9!", u"******!"},
        {{u"sea", u"rat"}, u"Rats at SEA", u"***s at ***"},
        {{u"x"}, u"", u""},
        {{}, u"anything", u"anything"},
    };
    for (const Case& kCase : akCases)
    {
        CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
        const std::vector<std::uint8_t> kBytes = CAppWordFilter::EncodeList(kCase.m_kWords, true);
        ASSERT_TRUE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), true));
        EXPECT_EQ(pkFilter->ReplaceForbiddenWords(kCase.m_kText), kCase.m_kMasked)
            << std::string(kCase.m_kText.begin(), kCase.m_kText.end());
        EXPECT_EQ(pkFilter->ContainsForbiddenWord(kCase.m_kText), kCase.m_kMasked != kCase.m_kText);
    }
}

TEST_F(WordFilterTest, ContainsChecksTheWholeMultiByteTextAndPassesAreBounded)
{
    CAppWordFilter* pkFilter = Filter({u"curse"});
    EXPECT_TRUE(pkFilter->ContainsForbiddenWord("a CURSE on you"));
    EXPECT_FALSE(pkFilter->ContainsForbiddenWord("a blessing"));
    EXPECT_FALSE(pkFilter->ContainsForbiddenWord(static_cast<const char*>(nullptr)));
    // Past the 1023 characters of the original conversion buffer.
    EXPECT_TRUE(pkFilter->ContainsForbiddenWord((std::string(3000, '.') + "curse").c_str()));

    // Each pass masks one distinct word: 520 distinct one-character words, only 514 passes.
    CAppWordFilter* pkMany = CAppWordFilter::GetNameFilter();
    std::u16string kText;
    for (char16_t i = 0; i < 520; ++i)
    {
        pkMany->AddWord(std::u16string(1, char16_t(0x4E00 + i)));
        kText.push_back(char16_t(0x4E00 + i));
    }
    const std::u16string kMasked = pkMany->ReplaceForbiddenWords(kText);
    EXPECT_EQ(std::u16string(kMasked.begin() + 2 * CAppWordFilter::MAX_PASSES, kMasked.end()),
              kText.substr(CAppWordFilter::MAX_PASSES));
}

TEST_F(WordFilterTest, ListsLoadInBothFormatsAndRefuseWhatIsNotAList)
{
    CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    // Scrambled: a leading U+FEFF is a character of the first word; empty lines give no word; equal lengths keep
    // their order; stars-only and over-long words are skipped.
    std::vector<std::uint8_t> kBytes = CAppWordFilter::EncodeList(
        {u"\uFEFFfoe", u"", u"ab", u"cd", u"***", std::u16string(2000, u'a'), u"longest"}, true);
    ASSERT_TRUE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), true));
    EXPECT_EQ(pkFilter->GetWords(), (std::vector<std::u16string>{u"longest", u"\uFEFFfoe", u"ab", u"cd"}));
    EXPECT_EQ(pkFilter->ReplaceForbiddenWords(u"a foe"), u"a foe");

    // An odd byte count: the last byte is dropped, the rest loads.
    kBytes = CAppWordFilter::EncodeList({u"one", u"two"}, true);
    kBytes.push_back(0x41);
    ASSERT_TRUE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), true));
    EXPECT_EQ(pkFilter->GetWords().size(), 2u);

    // Plain lists need their byte-order mark.
    kBytes = CAppWordFilter::EncodeList({u"one"}, false);
    ASSERT_TRUE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), false));
    EXPECT_EQ(pkFilter->GetWords(), std::vector<std::u16string>{u"one"});
    kBytes.erase(kBytes.begin(), kBytes.begin() + 2);
    EXPECT_FALSE(pkFilter->LoadFromMemory(kBytes.data(), kBytes.size(), false));
    EXPECT_TRUE(pkFilter->GetWords().empty());
    EXPECT_FALSE(pkFilter->LoadFromMemory(nullptr, 0, false));
    // An empty scrambled list filters nothing.
    EXPECT_TRUE(pkFilter->LoadFromMemory(nullptr, 0, true));
    EXPECT_TRUE(pkFilter->GetWords().empty());
}

TEST_F(WordFilterTest, TheStartUpPairLoadsByFileNameAndFailsOnAMissingList)
{
    CAppWordFilter::DestroyWordFilters();
    const fs::path kKeywords = WriteFile("Keyword_En.dic", CAppWordFilter::EncodeList({u"curse"}, true));
    const fs::path kNames = WriteFile("Name_En.txt", CAppWordFilter::EncodeList({u"admin"}, false));
    ASSERT_TRUE(CAppWordFilter::CreateWordFilters(kKeywords.string().c_str(), kNames.string().c_str()));
    EXPECT_EQ(CAppWordFilter::GetKeywordFilter()->GetWords(), std::vector<std::u16string>{u"curse"});
    EXPECT_EQ(CAppWordFilter::GetNameFilter()->GetWords(), std::vector<std::u16string>{u"admin"});
    CAppWordFilter::DestroyWordFilters();
    EXPECT_EQ(CAppWordFilter::GetKeywordFilter(), nullptr);
    EXPECT_EQ(CAppWordFilter::GetNameFilter(), nullptr);

    // A plain list read by a ".dic" name is scrambled garbage but still a list; a scrambled one read as plain
    // has no mark and fails; a missing one fails and leaves its filter empty.
    const fs::path kMissing = fs::temp_directory_path() / "wordfilter_missing.dic";
    fs::remove(kMissing);
    const fs::path kUnmarked = WriteFile("Unmarked.txt", CAppWordFilter::EncodeList({u"x"}, true));
    EXPECT_FALSE(CAppWordFilter::CreateWordFilters(kKeywords.string().c_str(), kUnmarked.string().c_str()));
    CAppWordFilter::DestroyWordFilters();
    EXPECT_FALSE(CAppWordFilter::CreateWordFilters(kMissing.string().c_str(), kNames.string().c_str()));
    ASSERT_NE(CAppWordFilter::GetKeywordFilter(), nullptr);
    EXPECT_TRUE(CAppWordFilter::GetKeywordFilter()->GetWords().empty());
    ASSERT_NE(CAppWordFilter::GetNameFilter(), nullptr);
}
