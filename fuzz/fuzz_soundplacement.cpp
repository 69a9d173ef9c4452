// Fuzzes the map sound placement files: each input is parsed by the sound manager into placed environment sounds
// (a small installation holds two of the named sounds), which then live through a few frames of the sound update
// with the listener walking up to each and away again, and are dropped with the factory's prototypes.
#include "CAppEnvironmentSound.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppSoundManager.h"
#include "CAppCameraManager.h"
#include "CAppPathManager.h"
#include "MilesTestTones.h"
#include "NiAudioLibrary.h"
#include "NiAudioListener.h"
#include "NiCamera.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
struct Installation
{
    milestest::TempDir kDir;
    NiRefPtr<NiCamera> spCamera;
    CAppSoundManager* pkManager = nullptr;

    Installation()
    {
        setenv("TALUVESTA_SOUND", "loopback", 1);
        NiMainLibrary::Register();
        NiAudioLibrary::Register();
        NiEngineStartup();
        milestest::WriteFile(kDir.Child("Data/Sound/wave01.wav"),
                             milestest::ToneBytes(milestest::ToneFormat::Pcm16, 0.02, 22050));
        milestest::WriteFile(kDir.Child("Data/Sound/bird.mp3"),
                             milestest::ToneBytes(milestest::ToneFormat::Mp3, 0.02, 22050));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName((kDir.Path() + "\\Bin\\gameclient.bin").c_str());
        spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        CAppEnvironmentSoundManager::GetInstance();
        pkManager = CAppSoundManager::GetInstance();
        if (!pkManager->InitAudio(nullptr))
            std::abort(); // nothing would be placed
    }
};

Installation* s_pkInstallation = nullptr;

void Shutdown()
{
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    CAppPathManager::Destroy();
    delete s_pkInstallation;
    NiEngineShutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (!s_pkInstallation)
    {
        s_pkInstallation = new Installation;
        std::atexit(&Shutdown);
    }
    if (uiSize > (1u << 20))
        return 0;
    CAppSoundManager* pkManager = s_pkInstallation->pkManager;
    pkManager->ParseSoundPlacement(reinterpret_cast<const char*>(pucData), static_cast<std::uint32_t>(uiSize));

    NiAudioListener* pkListener = pkManager->GetListener();
    NiNode* pkPlaced = pkManager->GetPlacedGroup();
    float fTime = 0.0f;
    for (std::uint32_t i = 0; i < pkPlaced->GetArrayCount() && i < 8; i++)
    {
        NiAVObject* pkSound = pkPlaced->GetAt(i);
        if (!pkSound)
            continue;
        // Next to the sound, then far away: it starts, then gives its handle back.
        for (float fOffset : {1.0f, 1.0e6f})
        {
            pkListener->SetTranslate(pkSound->GetTranslate() + NiVector3(fOffset, 0.0f, 0.0f));
            pkListener->Update(0.0f);
            fTime += 0.05f;
            pkManager->Update(fTime, 0.05f);
        }
    }
    CAppSoundManager::EmptyGroup(pkPlaced);
    CAppEnvironmentSoundManager::GetInstance()->ClearPrototypes();
    return 0;
}
