// Event sounds read from the settings file on every call, footsteps at the actor on "foot" text keys, and the skill
// loops the client links start, played by the sound manager on the loopback device of a temporary installation.
#include <gtest/gtest.h>

#include "CAppCameraManager.h"
#include "CAppClientObjectWorldLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppEventSound.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppSoundManager.h"
#include "CAppSoundOptions.h"
#include "CAppSoundSource.h"
#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "NiAudioLibrary.h"
#include "NiAudioSource.h"
#include "NiCamera.h"
#include "NiNode.h"

namespace
{
// Each test runs against process-wide singletons, so SetUp builds them fresh and TearDown destroys
// them; without that, one test's playing sounds, paths and loaded settings would carry over into
// the next. The tests observe playback by counting and inspecting the child nodes of the sound
// manager's groups.
class EventSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The audio library is started here only: the other client tests run without sound.
        NiAudioLibrary::Init();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // Only the name of the program matters: no file is written at this path. It is turned to
        // backslashes, the form in which Windows reports a module's file name.
        std::string kProgram = m_kDir.Child("Bin/gameclient.bin");
        for (char& c : kProgram)
            if (c == '/')
                c = '\\';
        g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
        milestest::WriteFile(m_kDir.Child("Bin/Setting/DevDataSetting.ini"), "[SOUND]\n");
        // The tests name these sounds by bare file name, such as open.wav, while the files lie
        // under Data/Sound.
        for (const char* pcTone : {"Sound/open.wav", "Sound/close.wav", "Sound/stone_03.wav"})
            ASSERT_TRUE(milestest::WriteFile(m_kDir.Child(std::string("Data/") + pcTone),
                                             milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.5, 48000, 1)));
        // Playback time follows the frame timer instead of the wall clock. No test here advances
        // that timer itself, so how long a test takes to run does not decide whether a sound is
        // still playing when it is checked.
        detail::MilesSetClock([] { return double(CAppFrameTimer::GetGlobal().GetAccumTime()); });
        m_spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppEnvironmentSoundManager::GetInstance();
        m_pkSounds = CAppSoundManager::GetInstance();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(m_pkSounds->InitAudio(nullptr));
    }
    void TearDown() override
    {
        // The sound players go before the sound manager they play through, and the audio library
        // is shut down last. The clock is put back only once the manager is gone. The camera and
        // the temporary directory are fixture members, so they outlive all of these calls.
        CAppEventSound::DestroyInstance();
        CAppFootstepSound::DestroyInstance();
        CAppSoundOptions::DestroyInstance();
        CAppSoundManager::DestroyInstance();
        detail::MilesSetClock({});
        CAppEnvironmentSoundManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        NiAudioLibrary::Shutdown();
    }
    // Takes only the key=value lines and puts the section header in front. A failed assertion here
    // leaves just this helper, and the calling test goes on.
    void WriteEvents(const std::string& kLines)
    {
        ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Bin/Setting/EventSound.ini"), "[EventSound]\n" + kLines));
    }
    uint32_t PlainCount() const { return m_pkSounds->GetPlainGroup()->GetChildCount(); }

    milestest::TempDir m_kDir;
    NiRefPtr<NiCamera> m_spCamera;
    // Borrowed from the singleton, so it is not valid after TearDown.
    CAppSoundManager* m_pkSounds = nullptr;
};

TEST_F(EventSoundTest, MissingOrDefaultPlaysNothingAndEditsTakeEffectAtOnce)
{
    CAppEventSound* pkEvents = CAppEventSound::GetInstance();
    // No file at all.
    EXPECT_FALSE(pkEvents->Play("uiopen"));
    EXPECT_EQ(PlainCount(), 0u);

    WriteEvents("uiopen=open.wav\nuiclose=DEFAULT\n");
    struct Case
    {
        const char* m_pcEvent;
        bool m_bPlays;
    } const akCases[] = {{"uiopen", true}, {"uiclose", false}, {"questfail", false}, {"", false}, {nullptr, false}};
    for (const Case& kCase : akCases)
    {
        // Sounds started by earlier cases may still be in the group, so each case is measured
        // against its own starting count: uiopen takes it from 0 to 1, and uiclose must then leave
        // it as it found it.
        const uint32_t uiBefore = PlainCount();
        EXPECT_EQ(pkEvents->Play(kCase.m_pcEvent), kCase.m_bPlays) << (kCase.m_pcEvent ? kCase.m_pcEvent : "null");
        EXPECT_EQ(PlainCount(), uiBefore + (kCase.m_bPlays ? 1u : 0u));
    }

    // The file changes while the game runs: the next call plays the new sound.
    WriteEvents("uiopen=DEFAULT\nuiclose=close.wav\n");
    // The same instance is asked again without any reload call, and the two events have swapped
    // roles, so settings remembered from the first file would fail both checks.
    EXPECT_FALSE(pkEvents->Play("uiopen"));
    EXPECT_TRUE(pkEvents->Play("uiclose"));
}

TEST_F(EventSoundTest, FootKeysPlayFootstepsAtTheActor)
{
    // Neither a raster nor a SoundOption.ini exists in this test, yet foot keys still produce a
    // source. The word may stand at either end of the key.
    CAppFootstepSound* pkSteps = CAppFootstepSound::GetInstance();
    const NiVector3 kFirst(100.0f, 0.0f, 0.0f);
    const NiVector3 kSecond(140.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pkSteps->OnTextKey("foot_L", kFirst));
    EXPECT_FALSE(pkSteps->OnTextKey("hit", kFirst));
    EXPECT_TRUE(pkSteps->OnTextKey("R_foot", kSecond));
    NiNode* pkEffects = m_pkSounds->GetEffectGroup();
    // Two and not three, since "hit" adds nothing. The children stand in the order of the calls,
    // which the position checks rely on.
    ASSERT_EQ(pkEffects->GetChildCount(), 2u);
    EXPECT_EQ(pkEffects->GetAt(0)->GetTranslate(), kFirst);
    EXPECT_EQ(pkEffects->GetAt(1)->GetTranslate(), kSecond);
}
TEST_F(EventSoundTest, FootstepsPlayTheSoundOfTheGroundTypeTheMapsRasterHoldsUnderTheFoot)
{
    // A map 6000 units square around the origin: type 1 (road) east of x = 0, type 9 in the north-west corner cell
    // (no sound has that type), type 0 elsewhere; the road sounds "close", the default ground "open".
    ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Data/Map/FootPrintSettingFile.ini"),
                                     "[map_t]\nLEFT=-3000\nTOP=3000\nWIDTH=6000\nHEIGHT=6000\n"));
    ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Data/Map/map_t/map_tfpSoundtype.ini"),
                                     "[MAP_ATTIBUTE]\nAREA_COUNT=2\n[AREA_ATTIBUTE]\nINDEX_0=0\nINDEX_0_CODE=GROUND\n"
                                     "INDEX_1=1\nINDEX_1_CODE=ROAD\n"));
    // One byte per cell, row by row, with row 0 at the north edge and column 0 at the west. A cell
    // is 6000 / 512, about 11.7 units wide, so x = 1000 falls in column 4000 / 11.7 = 341, in the
    // road half, and x = -1000 in column 170.
    std::string kRaster(std::size_t(512) * 512, '\0');
    for (std::size_t stRow = 0; stRow < 512; ++stRow)
        for (std::size_t stColumn = 256; stColumn < 512; ++stColumn)
            kRaster[stRow * 512 + stColumn] = 1;
    kRaster[0] = 9;
    ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Data/Map/map_t/map_tfpSoundtype.raw"), kRaster));
    // Type 1 reaches close.wav through its code ROAD. Type 0 has the code GROUND, which is no key
    // here, and plays the DEFUALT entry; type 9 has no code at all and stays silent instead of
    // taking that entry.
    ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Bin/Setting/SoundOption.ini"),
                                     "[SoundLandTypeSound]\nDEFUALT=open.wav\nROAD=close.wav\n"));

    CAppFootstepSound* pkSteps = CAppFootstepSound::GetInstance();
    // Without a raster every step is of type 0.
    EXPECT_FALSE(pkSteps->CreateRaster("map_missing"));
    // The same point is type 1 once map_t is loaded below.
    EXPECT_EQ(pkSteps->GetGroundType(1000.0f, 0.0f), 0);
    ASSERT_TRUE(pkSteps->CreateRaster("map_t"));
    struct Case
    {
        float m_fX, m_fY;
        int32_t m_iType;
        const char* m_pcSound; // null: silent
    } const akCases[] = {{1000.0f, 0.0f, 1, "close.wav"},
                         {-1000.0f, 0.0f, 0, "open.wav"},
                         {-2999.0f, 2999.0f, 9, nullptr},
                         {9000.0f, -9000.0f, 1, "close.wav"}}; // outside the rectangle: the nearest edge cell
    NiNode* pkEffects = m_pkSounds->GetEffectGroup();
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(pkSteps->GetGroundType(kCase.m_fX, kCase.m_fY), kCase.m_iType) << kCase.m_fX;
        const uint32_t uiBefore = pkEffects->GetChildCount();
        // The result says that the key was a footstep, not that a sound started: it is true for
        // the silent type 9 too.
        EXPECT_TRUE(pkSteps->OnTextKey("foot_L", NiVector3(kCase.m_fX, kCase.m_fY, 0.0f)));
        if (!kCase.m_pcSound)
        {
            EXPECT_EQ(pkEffects->GetChildCount(), uiBefore) << kCase.m_fX;
            continue;
        }
        ASSERT_EQ(pkEffects->GetChildCount(), uiBefore + 1) << kCase.m_fX;
        // The new source is appended, so its index is the count before the call.
        const auto* pkSource = static_cast<const NiAudioSource*>(pkEffects->GetAt(uiBefore));
        ASSERT_NE(pkSource->GetFileName(), nullptr);
        EXPECT_NE(std::string(pkSource->GetFileName()).find(kCase.m_pcSound), std::string::npos)
            << pkSource->GetFileName();
    }
}

TEST_F(EventSoundTest, SkillLoopsPlayAtTheirPlaceMuteAndGoBackToTheManagerWhenDeleted)
{
    CAppClientObjectWorldLinks kLinks;
    const NiVector3 kAt(30.0f, 40.0f, 0.0f);
    EXPECT_EQ(kLinks.StartLoopSound("missing.wav", kAt, false), nullptr);
    EXPECT_EQ(kLinks.StartLoopSound(nullptr, kAt, false), nullptr);

    std::unique_ptr<CAppLoopSound> spLoop = kLinks.StartLoopSound("stone_03.wav", kAt, false);
    ASSERT_NE(spLoop, nullptr);
    NiNode* pkEffects = m_pkSounds->GetEffectGroup();
    ASSERT_EQ(pkEffects->GetChildCount(), 1u);
    // The group's source is only borrowed here and must not be used once its loop is deleted.
    auto* pkSource = NiCastTo<CAppSoundSource>(pkEffects->GetAt(0));
    ASSERT_NE(pkSource, nullptr);
    EXPECT_EQ(pkSource->GetTranslate(), kAt);
    EXPECT_EQ(pkSource->GetStatus(), NiAudioSource::STATUS_PLAYING);
    EXPECT_GT(pkSource->GetBaseVolume(), 0.0f);
    spLoop->SetMuted(true);
    EXPECT_EQ(pkSource->GetBaseVolume(), 0.0f);
    spLoop->SetMuted(false);
    // Unmuting takes the manager's effect volume.
    EXPECT_EQ(pkSource->GetBaseVolume(), m_pkSounds->GetEffectVolume());

    // A loop started muted is silent from its start.
    std::unique_ptr<CAppLoopSound> spMuted = kLinks.StartLoopSound("stone_03.wav", kAt, true);
    ASSERT_NE(spMuted, nullptr);
    ASSERT_EQ(pkEffects->GetChildCount(), 2u);
    EXPECT_EQ(NiCastTo<CAppSoundSource>(pkEffects->GetAt(1))->GetBaseVolume(), 0.0f);

    // Deleting a loop takes its source out of the effect group.
    spLoop.reset();
    spMuted.reset();
    EXPECT_EQ(pkEffects->GetChildCount(), 0u);
}
} // namespace
