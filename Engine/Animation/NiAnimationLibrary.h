// NiAnimationLibrary: start-up and shut-down of the engine's animation library (NiAnimation).
//
// The program calls Register once before NiEngineStartup, after the main library and before the other engine
// libraries (further calls register nothing more). The engine's start-up then runs Init, which registers the
// scene-file class names of the animation classes (older names among them: "NiKeyframeData" creates an
// NiTransformData, "NiVisData" an NiBoolData), the post-load callback that converts objects of older files, and
// the interned names "end" and "start"; its shut-down runs Shutdown, which removes them again. Init and Shutdown
// run once each per start (a flag); both may run again after a shut-down. Main thread only.
#pragma once

#include "NiInternedString.h"

#include <cstdint>

class NiObject;
class NiObjectStream;

class NiAnimationLibrary
{
public:
    static void Register();
    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    // "start" and "end" while the library is initialised, null otherwise.
    static const NiInternedString& GetStartName() { return ms_kStartName; }
    static const NiInternedString& GetEndName() { return ms_kEndName; }

    // The class names in registration order, with whether this build creates an object for each.
    struct ClassName
    {
        const char* pcName;
        NiObject* (*pfnCreate)();
    };
    static const ClassName* GetClassNames(std::uint32_t& uiCount);

    // Converts the objects of files older than 10.1.0.104 after a load (the later parts of the library add their
    // conversions here).
    static void ConvertLegacyObjects(NiObjectStream& kStream, NiObject* pkTopObject);

    NiAnimationLibrary() = delete;

private:
    static std::uint32_t ms_uiRegisterCount;
    static bool ms_bInitialized;
    static NiInternedString ms_kEndName;
    static NiInternedString ms_kStartName;
};
