// NiParticleLibrary: start-up and shut-down of the engine's particle library (NiParticle).
//
// The program calls Register once before NiEngineStartup, after the animation library and before the collision
// library (further calls register nothing more). The engine's start-up then runs Init, which registers the
// scene-file class names of the particle classes; its shut-down runs Shutdown, which removes them again. Init and
// Shutdown run once each per start (a flag); both may run again after a shut-down. Main thread only.
#pragma once

#include <cstdint>

class NiObject;

class NiParticleLibrary
{
public:
    static void Register();
    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    // The class names in registration order, with whether this build creates an object for each.
    struct ClassName
    {
        const char* pcName;
        NiObject* (*pfnCreate)();
    };
    static const ClassName* GetClassNames(std::uint32_t& uiCount);

    NiParticleLibrary() = delete;

private:
    static std::uint32_t ms_uiRegisterCount;
    static bool ms_bInitialized;
};
