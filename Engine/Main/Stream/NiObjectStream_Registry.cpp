// NiObjectStream: the process-wide class-factory registry and the post-load callbacks.
#include "NiObjectStream.h"

#include "NiObject.h"
#include "NiTStringMap.h"

namespace
{
// Both pointers are null until CreateRegistry runs and again after DestroyRegistry. In that state
// the functions below store nothing and answer null or 0.
NiTStringMap<NiObjectStream::CreateFunction>* s_pkStreamClassFactories = nullptr;
NiTArray<NiObjectStream::PostLoadCallback>* s_pkStreamPostLoadCallbacks = nullptr;
} // namespace

void NiObjectStream::CreateRegistry()
{
    // Each container is created only if it is missing, so a second call keeps what is already
    // registered.
    if (!s_pkStreamClassFactories)
        s_pkStreamClassFactories = new NiTStringMap<CreateFunction>(59, false);
    if (!s_pkStreamPostLoadCallbacks)
        s_pkStreamPostLoadCallbacks = new NiTArray<PostLoadCallback>(0, 3);
}

void NiObjectStream::DestroyRegistry()
{
    delete s_pkStreamClassFactories;
    // Back to null, so that later calls see no registry and CreateRegistry can build a fresh one.
    s_pkStreamClassFactories = nullptr;
    delete s_pkStreamPostLoadCallbacks;
    s_pkStreamPostLoadCallbacks = nullptr;
}

void NiObjectStream::RegisterClassFactory(const char* pcClassName, CreateFunction pfnCreate)
{
    if (s_pkStreamClassFactories && pcClassName)
        s_pkStreamClassFactories->SetAt(pcClassName, pfnCreate);
}

void NiObjectStream::UnregisterClassFactory(const char* pcClassName)
{
    if (s_pkStreamClassFactories && pcClassName)
        s_pkStreamClassFactories->RemoveAt(pcClassName);
}

NiObjectStream::CreateFunction NiObjectStream::GetClassFactory(const char* pcClassName)
{
    CreateFunction pfnCreate = nullptr;
    if (s_pkStreamClassFactories && pcClassName)
        s_pkStreamClassFactories->GetAt(pcClassName, pfnCreate);
    return pfnCreate;
}

// Counts every registered name but stores at most uiMax of them: with 5 factories and uiMax 3,
// three names are stored and 5 is returned. A null ppcNames gives just the count, to size the
// array for a second call.
std::uint32_t NiObjectStream::GetClassFactoryNames(const char** ppcNames, std::uint32_t uiMax)
{
    if (!s_pkStreamClassFactories)
        return 0;
    std::uint32_t uiCount = 0;
    for (auto kPos = s_pkStreamClassFactories->GetFirstPos(); kPos; uiCount++)
    {
        const char* pcName = nullptr;
        CreateFunction pfnCreate = nullptr;
        // GetNext also moves kPos on, which is what ends the loop.
        s_pkStreamClassFactories->GetNext(kPos, pcName, pfnCreate);
        if (ppcNames && uiCount < uiMax)
            ppcNames[uiCount] = pcName;
    }
    return uiCount;
}

NiObject* NiObjectStream::CreateObjectByName(const char* pcClassName)
{
    CreateFunction pfnCreate = GetClassFactory(pcClassName);
    return pfnCreate ? pfnCreate() : nullptr;
}

void NiObjectStream::AddPostLoadCallback(PostLoadCallback pfnCallback)
{
    if (s_pkStreamPostLoadCallbacks && pfnCallback)
        s_pkStreamPostLoadCallbacks->AddFirstFree(pfnCallback);
}

void NiObjectStream::RemovePostLoadCallback(PostLoadCallback pfnCallback)
{
    if (!s_pkStreamPostLoadCallbacks)
        return;
    for (std::uint16_t i = 0; i < s_pkStreamPostLoadCallbacks->GetSize(); i++)
    {
        if (s_pkStreamPostLoadCallbacks->GetAt(i) == pfnCallback)
        {
            // Only the first match goes: a callback added twice needs two removals.
            s_pkStreamPostLoadCallbacks->RemoveAt(i);
            return;
        }
    }
}

std::uint32_t NiObjectStream::GetPostLoadCallbackCount()
{
    return s_pkStreamPostLoadCallbacks ? s_pkStreamPostLoadCallbacks->GetSize() : 0;
}

NiObjectStream::PostLoadCallback NiObjectStream::GetPostLoadCallbackAt(std::uint32_t uiIndex)
{
    // The full 32-bit index is tested before it is narrowed below; otherwise 65536 would turn into
    // 0 and answer the first callback.
    if (!s_pkStreamPostLoadCallbacks || uiIndex >= s_pkStreamPostLoadCallbacks->GetSize())
        return nullptr;
    return s_pkStreamPostLoadCallbacks->GetAt(static_cast<std::uint16_t>(uiIndex));
}
