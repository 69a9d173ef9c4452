// NiAudioLibrary: start-up and shut-down of the engine's audio library (NiAudio).
//
// The program calls Register once before NiEngineStartup (further calls register nothing more); the engine's
// start-up then runs Init, which registers the scene-file class names of the audio classes and creates the one
// NiMilesAudioSystem; its shut-down runs Shutdown, which unregisters them and destroys the system. A scene
// file's "NiAudioSystem", "NiMilesAudioSystem", "NiAudioListener" and "NiMilesListener" objects read into the
// existing system and listener; "NiMilesSource" creates a positional source; "NiAudioSource" creates nothing.
// Main thread only.
#pragma once

#include <cstdint>

class NiAudioLibrary
{
public:
    static void Register();
    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    NiAudioLibrary() = delete;

private:
    static std::uint32_t ms_uiRegisterCount;
    static bool ms_bInitialized;
};
