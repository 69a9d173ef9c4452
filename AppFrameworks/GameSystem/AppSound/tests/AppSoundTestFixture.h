// An installation in a temporary folder (Bin/Setting, Data/Sound, Data/Sound/BGM), the path manager built from
// it, a current camera, the factory and the sound manager with sound started on the loopback device, and a test
// clock that drives the frame timer, the loopback output and the manager's update.
#pragma once

#include <gtest/gtest.h>

#include "CAppEnvironmentSoundManager.h"
#include "CAppSoundManager.h"
#include "CAppSoundSource.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "NiAudioListener.h"
#include "NiCamera.h"
#include "NiNode.h"

#include <filesystem>
#include <string>
#include <vector>

class AppSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        const std::string kProgram = ProgramPath(m_kDir.Child("Bin/gameclient.bin"));
        g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
        WriteSettings("");
        // The loopback output follows the test clock.
        detail::MilesSetClock([] { return double(CAppFrameTimer::GetGlobal().GetAccumTime()); });
        m_spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppEnvironmentSoundManager::GetInstance();
        m_pkManager = CAppSoundManager::GetInstance();
        ASSERT_TRUE(m_pkManager->InitAudio(nullptr));
        ASSERT_TRUE(detail::MilesIsLoopback());
        PlaceListener(0.0f, 0.0f, 0.0f);
    }

    void TearDown() override
    {
        CAppSoundManager::DestroyInstance();
        detail::MilesSetClock({});
        CAppEnvironmentSoundManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        // The frame timer's once-a-second report creates the developer panel and the data registries.
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
    }

    static std::string ProgramPath(std::string kPath)
    {
        for (char& c : kPath)
        {
            if (c == '/')
                c = '\\';
        }
        return kPath;
    }

    // DevDataSetting.ini's SOUND section lines, e.g. "MAX_LANDDISTANCE=500\n".
    void WriteSettings(const std::string& kSoundLines)
    {
        milestest::WriteFile(m_kDir.Child("Bin/Setting/DevDataSetting.ini"), "[SOUND]\n" + kSoundLines);
    }

    // A tone in Data/Sound/<name> (or any folder below Data).
    void Tone(const std::string& kRelative, milestest::ToneFormat eFormat, double dSeconds)
    {
        ASSERT_TRUE(
            milestest::WriteFile(m_kDir.Child("Data/" + kRelative), milestest::ToneBytes(eFormat, dSeconds, 48000, 1)));
    }

    void PlaceListener(float fX, float fY, float fZ)
    {
        NiAudioListener* pkListener = m_pkManager->GetListener();
        pkListener->SetTranslate(NiVector3(fX, fY, fZ));
        pkListener->Update(0.0f);
    }

    // One frame on the test clock: the frame timer and the manager advance by fDelta.
    void Frame(float fDelta = 0.05f)
    {
        CAppFrameTimer::GetGlobal().Advance(fDelta);
        m_pkManager->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), fDelta);
    }

    void Frames(float fSeconds, float fDelta = 0.05f)
    {
        for (float f = 0.0f; f < fSeconds - 1e-4f; f += fDelta)
            Frame(fDelta);
    }

    milestest::TempDir m_kDir;
    NiRefPtr<NiCamera> m_spCamera;
    CAppSoundManager* m_pkManager = nullptr;
};
