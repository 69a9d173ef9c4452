// Fuzzes the scene file loader: each input is loaded from memory by NiObjectStream with the demo classes
// registered (a node with names, links and an array; a skippable class; a class using object groups) beside the
// engine libraries' classes (main, portal and audio). A bad
// input must fail with a result code, never read outside its data or allocate what it cannot back. The links
// between loaded objects are cut afterwards so that rings of references do not count as leaks.
#include "../tools/SceneDemo.h"

#include "NiAudioLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiObjectStream.h"
#include "NiPortalLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void StopEngine()
{
    NiEngineShutdown();
}

void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiPortalLibrary::Register();
    NiAudioLibrary::Register();
    NiEngineStartup();
    RegisterSceneDemoClasses();
    std::atexit(&StopEngine);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    StartEngineOnce();
    if (uiSize > 0xFFFFFFFFu)
        return 0;

    NiObjectStream kStream;
    kStream.SetInspection(true);
    const bool bLoaded = kStream.Load(pucData, static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetResultCode() == NiObjectStream::RESULT_OK)
        std::abort(); // a failure must say why

    for (std::uint32_t i = 0; i < kStream.GetInspectedObjectCount(); i++)
    {
        if (auto* pkNode = NiCastTo<StreamTestNode>(kStream.GetLoadedObjectAt(i)))
        {
            pkNode->m_kChildren.clear();
            pkNode->m_spLink = nullptr;
        }
    }
    return 0;
}
