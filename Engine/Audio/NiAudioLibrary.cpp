/*
 * Ties the audio classes to the engine's start-up and shut-down. One table pairs class names with
 * create functions; Init expands it to register the names and Shutdown expands it again to
 * unregister them, so both cover the same set. The two share the initialized flag and the global
 * system pointer.
 */
#include "NiAudioLibrary.h"

#include "NiAudioListener.h"
#include "NiLibraryRegistry.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesSource.h"
#include "NiObjectStream.h"

namespace
{
NiObject* NiAudioAnswerListener()
{
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    return pkSystem ? pkSystem->GetListener() : nullptr;
}

NiObject* NiAudioAnswerSystem()
{
    return NiAudioSystem::GetAudioSystem();
}

// NiAudioSource has pure virtual methods, so no object of that exact class can be built; its name
// gets null.
NiObject* NiAudioAnswerNothing()
{
    return nullptr;
}

// SOURCE_3D is only the starting kind: NiAudioSource::ReadFromStream replaces it with the kind
// stored in the record.
NiObject* NiAudioCreateMilesSource()
{
    return new NiMilesSource(NiAudioSource::SOURCE_3D);
}

// The library's scene-file classes, FACTORY("file class name", create function).
#define NI_AUDIO_CLASSES(FACTORY)                                                                                      \
    FACTORY("NiAudioListener", NiAudioAnswerListener)                                                                  \
    FACTORY("NiMilesListener", NiAudioAnswerListener)                                                                  \
    FACTORY("NiAudioSource", NiAudioAnswerNothing)                                                                     \
    FACTORY("NiAudioSystem", NiAudioAnswerSystem)                                                                      \
    FACTORY("NiMilesAudioSystem", NiAudioAnswerSystem)                                                                 \
    FACTORY("NiMilesSource", NiAudioCreateMilesSource)
} // namespace

std::uint32_t NiAudioLibrary::ms_uiRegisterCount = 0;
bool NiAudioLibrary::ms_bInitialized = false;

void NiAudioLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiAudioLibrary::Init, &NiAudioLibrary::Shutdown);
}

void NiAudioLibrary::Init()
{
    // Without this guard a second Init would create another system and overwrite the only pointer
    // to the first.
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
#define NI_AUDIO_REGISTER(name, create) NiObjectStream::RegisterClassFactory(name, &create);
    NI_AUDIO_CLASSES(NI_AUDIO_REGISTER)
#undef NI_AUDIO_REGISTER
    NiAudioSystem* pkSystem = new NiMilesAudioSystem;
    pkSystem->AddRef();
    NiAudioSystem::ms_pkAudioSystem = pkSystem;
}

void NiAudioLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
#define NI_AUDIO_UNREGISTER(name, create) NiObjectStream::UnregisterClassFactory(name);
    NI_AUDIO_CLASSES(NI_AUDIO_UNREGISTER)
#undef NI_AUDIO_UNREGISTER
    if (NiAudioSystem* pkSystem = NiAudioSystem::ms_pkAudioSystem)
    {
        // The pointer is cleared first, so code that runs during destruction finds null there, not
        // a dying system. Release then gives back the reference Init took.
        NiAudioSystem::ms_pkAudioSystem = nullptr;
        pkSystem->Release();
    }
}
