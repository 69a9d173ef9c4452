/*
 * Keeps the process-wide registry of material libraries and supplies the defaults for a library
 * that makes nothing. The constructor puts the object in a shared pointer array and the destructor
 * takes it out, so the list follows object lifetime without holding references. Pointer, count and
 * capacity start as constants, so a library built during static initialization already finds a
 * valid empty list.
 */
#include "NiMaterialLibraryBase.h"

#include "NiEngineAlloc.h"

#include <cstring>

NiMaterialLibraryBase** NiMaterialLibraryBase::ms_ppkLibraries = nullptr;
std::uint32_t NiMaterialLibraryBase::ms_uiLibraryCount = 0;
std::uint32_t NiMaterialLibraryBase::ms_uiLibraryCapacity = 0;

NiMaterialLibraryBase::NiMaterialLibraryBase(const NiInternedString& kName) : m_kName(kName)
{
    AddToList(this);
}

NiMaterialLibraryBase::~NiMaterialLibraryBase()
{
    // Derived parts are already destroyed here; the removal only compares addresses, so it needs
    // none of them.
    RemoveFromList(this);
}

NiMaterial* NiMaterialLibraryBase::CreateMaterial(const NiInternedString&)
{
    return nullptr;
}

const char* NiMaterialLibraryBase::GetMaterialName(std::uint32_t)
{
    return nullptr;
}

std::uint32_t NiMaterialLibraryBase::GetMaterialCount()
{
    return 0;
}

// Works through the two virtual getters, so a derived library that overrides those gets a working
// search. A null query matches nothing, and null names in the listing are skipped.
bool NiMaterialLibraryBase::ListsMaterialName(const char* pcName)
{
    if (!pcName)
        return false;
    const std::uint32_t uiCount = GetMaterialCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const char* pcListed = GetMaterialName(i);
        if (pcListed && std::strcmp(pcListed, pcName) == 0)
            return true;
    }
    return false;
}

NiMaterialLibraryBase* NiMaterialLibraryBase::GetLibraryAt(std::uint32_t uiIndex)
{
    return uiIndex < ms_uiLibraryCount ? ms_ppkLibraries[uiIndex] : nullptr;
}

void NiMaterialLibraryBase::ClearLibraryList()
{
    // Count and capacity must drop to zero with the pointer: GetLibraryAt trusts the count, and
    // AddToList allocates afresh only when count equals capacity.
    NiEngineFree(ms_ppkLibraries);
    ms_ppkLibraries = nullptr;
    ms_uiLibraryCount = 0;
    ms_uiLibraryCapacity = 0;
}

void NiMaterialLibraryBase::AddToList(NiMaterialLibraryBase* pkLibrary)
{
    if (ms_uiLibraryCount == ms_uiLibraryCapacity)
    {
        // Grows by doubling from one slot.
        const std::uint32_t uiNewCapacity = ms_uiLibraryCapacity ? ms_uiLibraryCapacity * 2 : 1;
        auto** ppkNew =
            static_cast<NiMaterialLibraryBase**>(NiEngineAlloc(uiNewCapacity * sizeof(NiMaterialLibraryBase*)));
        // On a failed allocation the old array stays in place and this library is simply not
        // listed; its later removal finds no match.
        if (!ppkNew)
            return;
        if (ms_uiLibraryCount)
            std::memcpy(ppkNew, ms_ppkLibraries, ms_uiLibraryCount * sizeof(NiMaterialLibraryBase*));
        NiEngineFree(ms_ppkLibraries);
        ms_ppkLibraries = ppkNew;
        ms_uiLibraryCapacity = uiNewCapacity;
    }
    ms_ppkLibraries[ms_uiLibraryCount++] = pkLibrary;
}

void NiMaterialLibraryBase::RemoveFromList(NiMaterialLibraryBase* pkLibrary)
{
    for (std::uint32_t i = 0; i < ms_uiLibraryCount; i++)
    {
        if (ms_ppkLibraries[i] == pkLibrary)
        {
            // Removing B from A, B, C, D leaves A, D, C, so indices are not stable across a
            // removal.
            ms_ppkLibraries[i] = ms_ppkLibraries[--ms_uiLibraryCount];
            return;
        }
    }
}
