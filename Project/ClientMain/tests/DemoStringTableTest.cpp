// The demo installation's string table holds every key the client looks up by name in its sources: the keys
// given as literals to the string table's look-ups and to the boxes and messages that look their texts up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace demostrings
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// Key -> the first source that asks for it.
std::map<std::string, std::string> KeysTheClientAsksFor()
{
    // The look-ups and the calls that pass a key on to one; the boxes take a title key and a text key.
    const std::regex kCall(
        R"re(\b(ShowNetBox|ShowConfirmBox|GetString|FormatString|ShowProgressBox|ShowMessage|ShowGameMessage)\(\s*"([^"]*)"(?:\s*,\s*"([^"]*)")?)re");
    const std::regex kKey("[A-Z][A-Z0-9_]*");
    std::map<std::string, std::string> kKeys;
    for (const char* pcTop : {"Project", "AppFrameworks"})
        for (const fs::directory_entry& kEntry :
             fs::recursive_directory_iterator(fs::path(TALUVESTA_SOURCE_ROOT) / pcTop))
        {
            const std::string kPath = kEntry.path().string();
            if (!kEntry.is_regular_file() || kEntry.path().extension() != ".cpp" ||
                kPath.find("/tests/") != std::string::npos || kPath.find("/testsupport/") != std::string::npos)
                continue;
            const std::string kText = ReadText(kEntry.path());
            for (std::sregex_iterator it(kText.begin(), kText.end(), kCall), end; it != end; ++it)
            {
                const bool bTwoKeys = (*it)[1] == "ShowNetBox" || (*it)[1] == "ShowConfirmBox";
                for (int iGroup : {2, 3})
                {
                    const std::string kCandidate = (*it)[iGroup].str();
                    if ((iGroup == 2 || bTwoKeys) && std::regex_match(kCandidate, kKey))
                        kKeys.emplace(kCandidate, kPath);
                }
            }
        }
    return kKeys;
}

TEST(DemoStringTableTest, HoldsEveryKeyTheClientAsksFor)
{
    std::set<std::string> kHave;
    std::istringstream kTable(ReadText(fs::path(TALUVESTA_SOURCE_ROOT) / "data" / "StringTable" / "Keyword_En.txt"));
    for (std::string kLine; std::getline(kTable, kLine);)
    {
        // number, output type, key, text
        const std::size_t stFirst = kLine.find('\t');
        const std::size_t stSecond = stFirst == std::string::npos ? stFirst : kLine.find('\t', stFirst + 1);
        const std::size_t stThird = stSecond == std::string::npos ? stSecond : kLine.find('\t', stSecond + 1);
        if (stThird != std::string::npos)
            kHave.insert(kLine.substr(stSecond + 1, stThird - stSecond - 1));
    }
    const std::map<std::string, std::string> kKeys = KeysTheClientAsksFor();
    // The scan finds the login road's keys among them.
    for (const char* pcKey : {"ERR_CLOSEFROMSERVER", "QUITGAME", "SERVER_FAIL_RECV", "PROCESSLOGIN"})
        EXPECT_EQ(kKeys.count(pcKey), 1u) << pcKey;
    for (const auto& kKey : kKeys)
        EXPECT_EQ(kHave.count(kKey.first), 1u) << kKey.first << " (asked for in " << kKey.second << ")";
}
} // namespace demostrings
