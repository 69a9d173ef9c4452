/*
 * Checks that listing a folder keeps its own non-hidden wave files, whatever the case of the
 * extension, and that random playback needs an avatar and stays within a limit. The base fixture
 * supplies a scratch folder, the test lists it through the singleton, and the recorder's sound
 * list shows what was played. The recorder is cleared before each new expectation because its list
 * keeps growing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CAppSoundTestSystem.h"
#include "DevTestFiles.h"
#include "DevTestRecorder.h"

namespace
{
class CAppSoundTestSystemTest : public DevFileTest
{
protected:
    void TearDown() override
    {
        // The singleton would otherwise carry its list of names into the next test.
        CAppSoundTestSystem::DestroyInstance();
        DevFileTest::TearDown();
    }
    DevTestRecorder m_kPlayed;
};
} // namespace

TEST_F(CAppSoundTestSystemTest, ListsWaveFilesAndPlaysCountsAtTheAvatar)
{
    Write("Sound/hit.wav", "RIFF");
    Write("Sound/step.WAV", "RIFF");
    Write("Sound/music.mp3", "ID3");
    Write("Sound/.hidden.wav", "RIFF");
    // Write creates parent folders, so folder.wav becomes a directory: it must not be listed, nor
    // inner.wav inside it.
    Write("Sound/folder.wav/inner.wav", "RIFF");
    CAppSoundTestSystem* pkTest = CAppSoundTestSystem::GetInstance();
    pkTest->ListSounds((PathOf("Sound") + "/").c_str());
    std::vector<std::string> kNames = pkTest->GetNames();
    std::sort(kNames.begin(), kNames.end());
    EXPECT_EQ(kNames, (std::vector<std::string>{"hit.wav", "step.WAV"}));

    // Without an avatar nothing plays; the list stays.
    EXPECT_EQ(pkTest->PlayRandom(3), 0);
    EXPECT_TRUE(m_kPlayed.m_kSounds.empty());
    EXPECT_EQ(pkTest->GetNames().size(), 2u);

    m_kPlayed.m_bAvatar = true;
    struct Case
    {
        std::int32_t m_iCount;
        // Asking for 3 plays with two files must give 3, so names may repeat; -2 gives 0 and 500
        // stops at MAX_PLAYS.
        std::int32_t m_iPlayed;
    } const akCases[] = {{3, 3}, {1, 1}, {0, 0}, {-2, 0}, {500, CAppSoundTestSystem::MAX_PLAYS}};
    for (const Case& kCase : akCases)
    {
        m_kPlayed.m_kSounds.clear();
        EXPECT_EQ(pkTest->PlayRandom(kCase.m_iCount), kCase.m_iPlayed) << kCase.m_iCount;
        ASSERT_EQ(m_kPlayed.m_kSounds.size(), static_cast<std::size_t>(kCase.m_iPlayed));
        for (const std::string& kName : m_kPlayed.m_kSounds)
            EXPECT_TRUE(kName == "hit.wav" || kName == "step.WAV") << kName;
    }

    // An empty folder plays nothing at all.
    pkTest->ListSounds((PathOf("Empty") + "/").c_str());
    m_kPlayed.m_kSounds.clear();
    EXPECT_EQ(pkTest->PlayRandom(3), 0);
    EXPECT_TRUE(m_kPlayed.m_kSounds.empty());
}
