// Event sounds read from the settings file on every call, footsteps at the actor on "foot" text keys, and the skill
// loops the client links start, played by the sound manager on the loopback device of a temporary installation.
#include <gtest/gtest.h>

#include "CAppCameraManager.h"
#include "CAppClientEffectLinks.h"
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
#include "NiCamera.h"
#include "NiNode.h"

namespace
{
class EventSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The audio library is started here only: the other client tests run without sound.
        NiAudioLibrary::Init();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::string kProgram = m_kDir.Child("Bin/gameclient.bin");
        for (char& c : kProgram)
            if (c == '/')
                c = '\\';
        g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
        milestest::WriteFile(m_kDir.Child("Bin/Setting/DevDataSetting.ini"), "[SOUND]\n");
        for (const char* pcTone : {"Sound/open.wav", "Sound/close.wav", "Sound/stone_03.wav"})
            ASSERT_TRUE(milestest::WriteFile(m_kDir.Child(std::string("Data/") + pcTone),
                                             milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.5, 48000, 1)));
        detail::MilesSetClock([] { return double(CAppFrameTimer::GetGlobal().GetAccumTime()); });
        m_spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppEnvironmentSoundManager::GetInstance();
        m_pkSounds = CAppSoundManager::GetInstance();
        ASSERT_TRUE(m_pkSounds->InitAudio(nullptr));
    }
    void TearDown() override
    {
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
    void WriteEvents(const std::string& kLines)
    {
        ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("Bin/Setting/EventSound.ini"), "[EventSound]\n" + kLines));
    }
    uint32_t PlainCount() const { return m_pkSounds->GetPlainGroup()->GetChildCount(); }

    milestest::TempDir m_kDir;
    NiRefPtr<NiCamera> m_spCamera;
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
        const uint32_t uiBefore = PlainCount();
        EXPECT_EQ(pkEvents->Play(kCase.m_pcEvent), kCase.m_bPlays) << (kCase.m_pcEvent ? kCase.m_pcEvent : "null");
        EXPECT_EQ(PlainCount(), uiBefore + (kCase.m_bPlays ? 1u : 0u));
    }

    // The file changes while the game runs: the next call plays the new sound.
    WriteEvents("uiopen=DEFAULT\nuiclose=close.wav\n");
    EXPECT_FALSE(pkEvents->Play("uiopen"));
    EXPECT_TRUE(pkEvents->Play("uiclose"));
}

TEST_F(EventSoundTest, FootKeysPlayFootstepsAtTheActor)
{
    CAppFootstepSound* pkSteps = CAppFootstepSound::GetInstance();
    const NiVector3 kFirst(100.0f, 0.0f, 0.0f);
    const NiVector3 kSecond(140.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pkSteps->OnTextKey("foot_L", kFirst));
    EXPECT_FALSE(pkSteps->OnTextKey("hit", kFirst));
    EXPECT_TRUE(pkSteps->OnTextKey("R_foot", kSecond));
    NiNode* pkEffects = m_pkSounds->GetEffectGroup();
    ASSERT_EQ(pkEffects->GetChildCount(), 2u);
    EXPECT_EQ(pkEffects->GetAt(0)->GetTranslate(), kFirst);
    EXPECT_EQ(pkEffects->GetAt(1)->GetTranslate(), kSecond);
}
TEST_F(EventSoundTest, SkillLoopsPlayAtTheirPlaceMuteAndGoBackToTheManagerWhenDeleted)
{
    CAppClientEffectLinks kLinks;
    const NiVector3 kAt(30.0f, 40.0f, 0.0f);
    EXPECT_EQ(kLinks.StartLoopSound("missing.wav", kAt, false), nullptr);
    EXPECT_EQ(kLinks.StartLoopSound(nullptr, kAt, false), nullptr);

    std::unique_ptr<CAppLoopSound> spLoop = kLinks.StartLoopSound("stone_03.wav", kAt, false);
    ASSERT_NE(spLoop, nullptr);
    NiNode* pkEffects = m_pkSounds->GetEffectGroup();
    ASSERT_EQ(pkEffects->GetChildCount(), 1u);
    auto* pkSource = NiCastTo<CAppSoundSource>(pkEffects->GetAt(0));
    ASSERT_NE(pkSource, nullptr);
    EXPECT_EQ(pkSource->GetTranslate(), kAt);
    EXPECT_EQ(pkSource->GetStatus(), NiAudioSource::STATUS_PLAYING);
    EXPECT_GT(pkSource->GetBaseVolume(), 0.0f);
    spLoop->SetMuted(true);
    EXPECT_EQ(pkSource->GetBaseVolume(), 0.0f);
    spLoop->SetMuted(false);
    EXPECT_EQ(pkSource->GetBaseVolume(), m_pkSounds->GetEffectVolume());

    // A loop started muted is silent from its start.
    std::unique_ptr<CAppLoopSound> spMuted = kLinks.StartLoopSound("stone_03.wav", kAt, true);
    ASSERT_NE(spMuted, nullptr);
    ASSERT_EQ(pkEffects->GetChildCount(), 2u);
    EXPECT_EQ(NiCastTo<CAppSoundSource>(pkEffects->GetAt(1))->GetBaseVolume(), 0.0f);

    spLoop.reset();
    spMuted.reset();
    EXPECT_EQ(pkEffects->GetChildCount(), 0u);
}
} // namespace
