// The sound manager on a test clock: settings, limits, groups, playlists and placement files.
#include "AppSoundTestFixture.h"

#include "CAppEnvironmentSound.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesProvider.h"

using milestest::ToneFormat;

namespace
{

// Adds nothing to AppSoundTest but a suite name. Each test gets a fresh fixture, with its own
// temporary installation and sound already started.
class AppSoundManagerTest : public AppSoundTest
{
};

TEST_F(AppSoundManagerTest, FarDistancesHaveAFloorOfAThousand)
{
    struct Case
    {
        const char* pcLines;
        float fLand;
    };
    // The cases lie below the floor, above it, without the key and exactly on it. The file is
    // rewritten before each call, so the test also needs SetLandDistance to read the setting anew
    // every time.
    for (const Case& c : {Case{"MAX_LANDDISTANCE=500\n", 1000.0f}, Case{"MAX_LANDDISTANCE=1500\n", 1500.0f},
                          Case{"", 1000.0f}, Case{"MAX_LANDDISTANCE=1000\n", 1000.0f}})
    {
        WriteSettings(c.pcLines);
        EXPECT_TRUE(m_pkManager->SetLandDistance());
        EXPECT_EQ(c.fLand, m_pkManager->GetFarDistance()) << c.pcLines;
    }
    // MAX_DISTANCE has no effect on the sea distance checked here. It is written now for the
    // manager constructed further down, which must report 300 although that is below the floor of
    // 1000.
    WriteSettings("MAX_SEADISTANCE=2500\nMAX_DISTANCE=300\n");
    EXPECT_TRUE(m_pkManager->SetSeaDistance());
    EXPECT_EQ(2500.0f, m_pkManager->GetFarDistance());

    // At construction the plain key counts as it stands; the volumes come from the options file.
    milestest::WriteFile(m_kDir.Child("Bin/Setting/CommonOption.ini"),
                         "[SOUND]\nBACKGROUNDSOUND=0.25\nENVIRONMENTSOUND=0.5\n");
    // The volumes and the plain distance are read at construction, so only a new instance sees the
    // files just written. The options file has no effect volume, which is why 1.0 is expected for
    // it below.
    CAppSoundManager::DestroyInstance();
    m_pkManager = CAppSoundManager::GetInstance();
    EXPECT_EQ(300.0f, m_pkManager->GetFarDistance());
    EXPECT_EQ(0.25f, m_pkManager->GetBackgroundVolume());
    EXPECT_EQ(0.5f, m_pkManager->GetEnvironmentVolume());
    EXPECT_EQ(1.0f, m_pkManager->GetEffectVolume());
}

TEST_F(AppSoundManagerTest, PositionalOneShotsStopAtSixtyFour)
{
    Tone("Sound/long.wav", ToneFormat::Pcm16, 2.0);
    Tone("Sound/short.wav", ToneFormat::Pcm16, 0.05);
    // The short sound goes in first, so that its end leaves a gap at the front of the group's
    // array. With the 63 long ones it makes exactly 64.
    m_pkManager->PlaySound3D("short.wav", 0.0f, 5.0f, 0.0f);
    for (int i = 0; i < 63; ++i)
        m_pkManager->PlaySound3D("long.wav", 0.0f, 5.0f, 0.0f);
    EXPECT_EQ(64, m_pkManager->GetPositionalCount());
    m_pkManager->PlaySound3D("long.wav", 0.0f, 5.0f, 0.0f); // the 65th
    EXPECT_EQ(64, m_pkManager->GetPositionalCount());
    EXPECT_EQ(64u, m_pkManager->GetEffectGroup()->GetChildCount());

    // Four frames of 0.05 s outlast the 0.05 s clip but not the 2 s ones, so exactly one place
    // becomes free. The array count checked below would still be 64 if the gap had been left open.
    Frames(0.2f); // the short one finishes and is dropped
    EXPECT_EQ(63, m_pkManager->GetPositionalCount());
    EXPECT_EQ(63u, m_pkManager->GetEffectGroup()->GetArrayCount()); // compacted
    m_pkManager->PlaySound3D("long.wav", 0.0f, 5.0f, 0.0f);
    EXPECT_EQ(64, m_pkManager->GetPositionalCount());

    // A looping sound is not counted and stays until stopped.
    NiRefPtr<CAppSoundSource> spLoop = m_pkManager->PlayLoopSound3D("short.wav", 1.0f, 1.0f, 0.0f);
    // The count is back at 64 here, so getting a source at all shows that the limit does not apply
    // to looping sounds.
    ASSERT_NE(nullptr, spLoop);
    // This is four times the length of the clip; a sound played once would have been dropped from
    // the group by now.
    Frames(0.2f);
    EXPECT_EQ(spLoop->GetParent(), m_pkManager->GetEffectGroup());
    m_pkManager->StopSound3D(spLoop);
    EXPECT_EQ(nullptr, spLoop->GetParent());
}

TEST_F(AppSoundManagerTest, ALongFrameUpdatesNothing)
{
    Tone("Sound/click.wav", ToneFormat::Pcm16, 0.05);
    m_pkManager->PlaySound("click.wav");
    ASSERT_EQ(1u, m_pkManager->GetPlainGroup()->GetChildCount());
    NiMatrix3x3 kTurned;
    kTurned.MakeZRotation(1.0f);
    m_spCamera->SetWorldRotate(kTurned);
    // The 0.05 s click is over after this step, yet the update with a delta of 1.5 must neither
    // drop it nor turn the listener. The ordinary frame that follows does both, which shows that
    // the work is put off and not lost.
    CAppFrameTimer::GetGlobal().Advance(1.5f);
    m_pkManager->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), 1.5f);
    EXPECT_EQ(NiMatrix3x3::IDENTITY, m_pkManager->GetListener()->GetWorldRotate());
    EXPECT_EQ(1u, m_pkManager->GetPlainGroup()->GetChildCount());
    Frame();
    EXPECT_EQ(kTurned, m_pkManager->GetListener()->GetWorldRotate());
    EXPECT_EQ(0u, m_pkManager->GetPlainGroup()->GetChildCount()); // finished: dropped
}

TEST_F(AppSoundManagerTest, MusicPausesBetweenTracksAndWraps)
{
    Tone("Sound/m1.wav", ToneFormat::Pcm16, 0.3);
    Tone("Sound/m2.wav", ToneFormat::Pcm16, 0.3);
    m_pkManager->SetMusicPause(5.0f);
    m_pkManager->AddBackgroundMusic("m1.wav");
    m_pkManager->AddBackgroundMusic("m2.wav");
    m_pkManager->StartBackgroundMusic();
    CAppSoundSource* pkFirst = NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(0));
    CAppSoundSource* pkSecond = NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(1));
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, pkFirst->GetStatus());
    EXPECT_TRUE(pkSecond->GetStreaming());

    // Returns the clock time of the frame in which the playlist position moved on, which is when
    // the pause begins. The limit of 40 frames, or 2 s, is ample for a 0.3 s track and keeps a
    // stuck playlist from hanging the test.
    auto PlayUntilPositionMoves = [&](uint32_t uiFrom) -> float
    {
        for (int i = 0; i < 40 && m_pkManager->GetMusicPosition() == uiFrom; ++i)
            Frame();
        return CAppFrameTimer::GetGlobal().GetAccumTime();
    };
    const float fDone = PlayUntilPositionMoves(0);
    // The position moves as soon as a track ends, while the next track starts only after the
    // pause. Position 1 therefore does not yet mean that the second track is playing.
    ASSERT_EQ(1u, m_pkManager->GetMusicPosition());
    Frames(4.9f);
    EXPECT_NE(NiAudioSource::STATUS_PLAYING, pkSecond->GetStatus());
    // Steps by the clock instead of a fixed number of frames, because the pause must be strictly
    // exceeded and summed float steps may land just beside 5 s.
    while (CAppFrameTimer::GetGlobal().GetAccumTime() <= fDone + 5.0f)
        Frame();
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, pkSecond->GetStatus());

    PlayUntilPositionMoves(1);
    EXPECT_EQ(0u, m_pkManager->GetMusicPosition()); // wrapped
    // 5.1 s is past the 5 s pause but short of 5.3 s, when the 0.3 s track would have ended again.
    Frames(5.1f);
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, pkFirst->GetStatus());
}

TEST_F(AppSoundManagerTest, TheSameFirstTrackGoesOnAcrossMaps)
{
    // The test runs for 0.2 + 0.2 + 1.0 + 1.1 = 2.5 s, so a track of 3 s cannot end by itself and
    // be mistaken for one that was faded out.
    Tone("Sound/sea.wav", ToneFormat::Pcm16, 3.0);
    Tone("Sound/port.wav", ToneFormat::Pcm16, 1.0);
    Tone("Sound/storm.wav", ToneFormat::Pcm16, 1.0);
    m_pkManager->AddBackgroundMusic("sea.wav");
    m_pkManager->AddBackgroundMusic("port.wav");
    m_pkManager->StartBackgroundMusic();
    Frames(0.2f);
    // The reference held here keeps the source alive after the manager lets go of it, so its
    // parent can still be checked at the end.
    NiRefPtr<CAppSoundSource> spSea = NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(0));
    void* pvHandle = spSea->GetHandle();
    // Without this check, the later comparison of handles could pass with two null pointers.
    ASSERT_NE(nullptr, pvHandle);

    // The next map's list begins with the same music.
    m_pkManager->ClearBackgroundMusic(false);
    EXPECT_EQ(spSea.Get(), m_pkManager->GetCarriedMusic());
    // The carried track stays in the music list while the rest is removed, so the new entries are
    // added behind it.
    EXPECT_EQ(1u, m_pkManager->GetMusicList()->GetChildCount());
    m_pkManager->AddBackgroundMusic("sea.wav");
    m_pkManager->AddBackgroundMusic("storm.wav");
    m_pkManager->StartBackgroundMusic();
    EXPECT_EQ(nullptr, m_pkManager->GetCarriedMusic());
    // Three sources were in play: the carried sea.wav, the newly added sea.wav and storm.wav. Two
    // array slots show that the duplicate was removed and its place closed up, with the carried
    // source still in front.
    ASSERT_EQ(2u, m_pkManager->GetMusicList()->GetArrayCount());
    EXPECT_EQ(spSea.Get(), m_pkManager->GetMusicList()->GetAt(0));
    EXPECT_STREQ("storm.wav", NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(1))->GetLocalFileName());
    Frames(0.2f);
    EXPECT_EQ(pvHandle, spSea->GetHandle()); // never restarted
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, spSea->GetStatus());

    // Other music: the old track fades out over 2 seconds, then the new first track fades in.
    m_pkManager->ClearBackgroundMusic(false);
    m_pkManager->AddBackgroundMusic("port.wav");
    m_pkManager->StartBackgroundMusic();
    Frames(1.0f);
    // Halfway through the 2 s fade the volume is 1 - 1.0 / 2.0 = 0.5. The tolerance allows for the
    // 0.05 s frame steps.
    EXPECT_NEAR(0.5f, spSea->GetVolume(), 0.05f);
    Frames(1.1f);
    EXPECT_EQ(nullptr, m_pkManager->GetCarriedMusic());
    EXPECT_EQ(nullptr, spSea->GetParent());
    CAppSoundSource* pkPort = NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(0));
    ASSERT_NE(nullptr, pkPort);
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, pkPort->GetStatus());
    // The new track has been playing for about 0.1 s at most, so a low volume shows that it is
    // fading in and did not start at full level.
    EXPECT_LT(pkPort->GetVolume(), 0.5f);
}

TEST_F(AppSoundManagerTest, BackgroundVolumeLeavesPlainSounds)
{
    Tone("Sound/theme.wav", ToneFormat::Pcm16, 2.0);
    Tone("Sound/click.wav", ToneFormat::Pcm16, 2.0);
    m_pkManager->AddBackgroundMusic("theme.wav");
    m_pkManager->StartBackgroundMusic();
    m_pkManager->PlaySound("click.wav");
    m_pkManager->SetBackgroundVolume(0.3f);
    auto* pkTheme = NiCastTo<CAppSoundSource>(m_pkManager->GetMusicList()->GetAt(0));
    auto* pkClick = NiCastTo<CAppSoundSource>(m_pkManager->GetPlainGroup()->GetAt(0));
    EXPECT_NEAR(0.3f, pkTheme->GetVolume(), 1e-6f);
    EXPECT_EQ(1.0f, pkClick->GetVolume());
    // A new effect volume does not reach a plain sound that is already playing, and it leaves the
    // music alone as well.
    m_pkManager->SetEffectVolume(0.6f);
    EXPECT_EQ(1.0f, pkClick->GetVolume());
    EXPECT_NEAR(0.3f, pkTheme->GetVolume(), 1e-6f);
}

TEST_F(AppSoundManagerTest, GroupVolumesReachTheMixedSamples)
{
    Tone("Sound/theme.wav", ToneFormat::Pcm16, 2.0);
    Tone("Sound/click.wav", ToneFormat::Pcm16, 2.0);
    m_pkManager->AddBackgroundMusic("theme.wav");
    m_pkManager->StartBackgroundMusic();
    // What the loopback device plays next, past the first block in which a change of gain settles.
    const auto Level = [&]
    {
        const std::vector<float> kOut = milestest::Render(milestest::Frames(0.1));
        return milestest::Rms(kOut, 2, milestest::Frames(0.02));
    };
    // Later levels are divided by this one, so the test does not depend on how loud the generated
    // tone is. The check that follows rules out dividing by the level of a silent output.
    const double dFull = Level();
    ASSERT_GT(dFull, 0.05);
    m_pkManager->SetBackgroundVolume(0.25f);
    EXPECT_NEAR(0.25, Level() / dFull, 0.02);
    // With the music silent, whatever is heard after the click starts comes from the click alone.
    // Its tone is made like the theme's, so it should reach the same level as dFull.
    m_pkManager->SetBackgroundVolume(0.0f);
    EXPECT_LT(Level(), 1e-4);
    // A plain sound keeps the effect volume, whatever the music's.
    m_pkManager->PlaySound("click.wav");
    EXPECT_NEAR(1.0, Level() / dFull, 0.05);
}

TEST_F(AppSoundManagerTest, PlacementFilesPlaceTheirSounds)
{
    Tone("Sound/wave01.wav", ToneFormat::Pcm16, 0.2);
    Tone("Sound/bird.wav", ToneFormat::Pcm16, 0.2);
    struct Case
    {
        std::string kText;
        unsigned int uiEntries;
    };
    // In order: a last line without a line end still counts; a line starting with two slashes is
    // skipped; a line needs three groups; a single slash, a position of two numbers, blank lines
    // and stray letters between groups do no harm; the groups must be on the same line as the
    // name; a missing sound file or an unclosed last group yields no entry; and a number of 300
    // digits does not stop its entry from being placed.
    const Case cases[] = {
        {"wave01.wav (1200.5,30,-450) (800) (100)", 1},
        {"// wave01.wav (1,2,3) (4) (5)\nbird.wav (1,2,3) (4) (5)\r\n", 1},
        {"bird.wav (1,2,3) (4)\nwave01.wav (1,2,3) (4) (5)", 1}, // two groups only: no entry on that line
        {"/bird.wav (1,2) (4) (5)\r\n\r\n  \nwave01.wav x(1,2,3)y(4)z(5)", 2},
        {"bird.wav\n(1,2,3) (4) (5)", 0},
        {"missing.wav (1,2,3) (4) (5)\nbird.wav (1,2,3) (4) (5", 0},
        {"bird.wav (" + std::string(300, '1') + ",2,3) (4) (5)", 1},
    };
    for (const Case& c : cases)
    {
        // Parsing adds to the group without emptying it, so sounds left from the previous case
        // would be counted again.
        CAppSoundManager::EmptyGroup(m_pkManager->GetPlacedGroup());
        m_pkManager->ParseSoundPlacement(c.kText.data(), uint32_t(c.kText.size()));
        EXPECT_EQ(c.uiEntries, m_pkManager->GetPlacedGroup()->GetChildCount()) << c.kText;
    }

    // The example from a file: position, far and near.
    CAppSoundManager::EmptyGroup(m_pkManager->GetPlacedGroup());
    ASSERT_TRUE(
        milestest::WriteFile(m_kDir.Child("Data/Map/Harbor_sound.dat"), "wave01.wav (1200.5,30,-450) (800) (100)\r\n"));
    // The file was written as Map/Harbor_sound.dat and is asked for in lower case with
    // backslashes, so the load must cope with both differences.
    EXPECT_TRUE(m_pkManager->LoadSoundPlacement(ProgramPath(m_kDir.Child("Data/map/harbor_sound.dat")).c_str()));
    ASSERT_EQ(1u, m_pkManager->GetPlacedGroup()->GetChildCount());
    auto* pkSound = NiCastTo<CAppEnvironmentSound>(m_pkManager->GetPlacedGroup()->GetAt(0));
    ASSERT_NE(nullptr, pkSound);
    EXPECT_EQ(NiVector3(1200.5f, 30.0f, -450.0f), pkSound->GetTranslate());
    float fNear = 0, fFar = 0;
    // The file gives far before near, (800) then (100), while GetDistanceRange hands back near
    // first. Mixing up the two orders would swap the values expected below.
    pkSound->GetDistanceRange(fNear, fFar);
    EXPECT_EQ(100.0f, fNear);
    EXPECT_EQ(800.0f, fFar);
    EXPECT_EQ(0, pkSound->GetLoopCount());
    EXPECT_EQ(nullptr, pkSound->GetHandle()); // placed, not started
    EXPECT_FALSE(m_pkManager->LoadSoundPlacement(ProgramPath(m_kDir.Child("Data/Map/none_sound.dat")).c_str()));
}

TEST_F(AppSoundManagerTest, LargePlacementFilesLoadUpToTheBound)
{
    Tone("Sound/wave01.wav", ToneFormat::Pcm16, 0.05);
    Tone("Sound/bird.wav", ToneFormat::Pcm16, 0.05);
    // The x coordinate is the entry's index, so a sound's position tells which line it came from
    // and the order can be checked.
    auto Entries = [](unsigned int uiCount)
    {
        std::string kText;
        for (unsigned int i = 0; i < uiCount; ++i)
            kText +=
                std::string(i % 2 ? "bird.wav" : "wave01.wav") + " (" + std::to_string(i) + ",0,-1) (800) (100)\r\n";
        return kText;
    };
    // 20,000 entries: every one placed, in file order.
    const std::string kLarge = Entries(20000);
    CAppSoundManager::EmptyGroup(m_pkManager->GetPlacedGroup());
    m_pkManager->ParseSoundPlacement(kLarge.data(), uint32_t(kLarge.size()));
    ASSERT_EQ(20000u, m_pkManager->GetPlacedGroup()->GetChildCount());
    for (unsigned int i : {0u, 1u, 19999u})
    {
        auto* pkSound = NiCastTo<CAppEnvironmentSound>(m_pkManager->GetPlacedGroup()->GetAt(i));
        ASSERT_NE(nullptr, pkSound);
        EXPECT_EQ(NiVector3(float(i), 0.0f, -1.0f), pkSound->GetTranslate());
    }

    // Past the bound the rest of the file is not read.
    const std::string kTooMany = Entries(CAppSoundManager::MAX_PLACED_SOUNDS + 5);
    CAppSoundManager::EmptyGroup(m_pkManager->GetPlacedGroup());
    m_pkManager->ParseSoundPlacement(kTooMany.data(), uint32_t(kTooMany.size()));
    EXPECT_EQ(CAppSoundManager::MAX_PLACED_SOUNDS, m_pkManager->GetPlacedGroup()->GetChildCount());
    CAppSoundManager::EmptyGroup(m_pkManager->GetPlacedGroup());
}

// A plain TEST, because the fixture's SetUp would already have started sound successfully. The
// path manager, the factory and the manager are therefore created and destroyed by hand.
TEST(AppSoundManagerStartup, TwoFailedStartsDisableSound)
{
    milestest::TempDir kDir;
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName((kDir.Path() + "\\Bin\\gameclient.bin").c_str());
    CAppEnvironmentSoundManager::GetInstance();
    CAppSoundManager* pkManager = CAppSoundManager::GetInstance();
    // Two failures use up both the first attempt and the single retry.
    detail::MilesFailNextStartups(2);
    EXPECT_FALSE(pkManager->InitAudio(nullptr));
    EXPECT_FALSE(pkManager->IsSoundEnabled());
    // The file really exists, so the missing sound below can only be due to sound being disabled.
    ASSERT_TRUE(
        milestest::WriteFile(kDir.Child("Data/Sound/a.wav"), milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.1)));
    pkManager->PlaySound("a.wav");
    EXPECT_EQ(0u, pkManager->GetPlainGroup()->GetChildCount());
    EXPECT_EQ(nullptr, CAppEnvironmentSoundManager::GetInstance()->CreateSound("a.wav", 1, 1, 1, 0, 0, 0, 0, 0));

    // One failure is retried; a provider list without either name disables sound too.
    CAppSoundManager::DestroyInstance();
    pkManager = CAppSoundManager::GetInstance();
    // The one failure is used up by the first attempt and the retry succeeds, so it is the
    // provider list that makes InitAudio return false here.
    detail::MilesFailNextStartups(1);
    detail::MilesSetProviders({{"Other Provider", 0x3, false}});
    EXPECT_FALSE(pkManager->InitAudio(nullptr));
    EXPECT_FALSE(pkManager->IsSoundEnabled());
    // The wanted provider is second in the list and has a longer name than "Dolby Surround", so
    // the search must go past the first entry and accept a name that merely contains the text.
    detail::MilesSetProviders({{"Other", 0x3, false}, {"Dolby Surround Sound", 0x3, true}});
    CAppSoundManager::DestroyInstance();
    pkManager = CAppSoundManager::GetInstance();
    EXPECT_TRUE(pkManager->InitAudio(nullptr));
    auto* pkSystem = NiCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
    EXPECT_STREQ("Dolby Surround Sound", pkSystem->GetCurrentProvider()->GetName());
    detail::MilesSetProviders({});
    // Destroyed in the reverse order of creation: the manager, then the factory that makes its
    // sounds, then the path manager.
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
    CAppPathManager::Destroy();
}

} // namespace
