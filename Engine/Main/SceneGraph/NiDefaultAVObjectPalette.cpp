/*
 * Answers name lookups from a string map and falls back to a search of the scene tree, storing
 * what that finds. Entries and root are unreferenced pointers, so whatever takes one in registers
 * it with the watch and releases the one it replaces; ForgetLinkedObject clears those to a
 * destroyed object. Cloning takes two steps: MakeCloneCopy makes an empty palette, which
 * FinishClone fills through the clone map.
 */
#include "NiDefaultAVObjectPalette.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiInternedString.h"
#include "NiObjectStream.h"

#include <cstring>
#include <vector>

NiDefaultAVObjectPalette::NiDefaultAVObjectPalette(NiAVObject* pkSceneRoot)
    : m_kHash(DEFAULT_HASH_SIZE, true), m_pkScene(pkSceneRoot)
{
    NiLinkWatch::Watch(this, m_pkScene);
}

NiDefaultAVObjectPalette::~NiDefaultAVObjectPalette()
{
    RemoveAllEntries();
    NiLinkWatch::Unwatch(this, m_pkScene);
    m_pkScene = nullptr;
}

void NiDefaultAVObjectPalette::SetSceneRoot(NiAVObject* pkSceneRoot)
{
    // Rewatch needs the former root, so it runs before the member is overwritten. Cached names
    // stay as they are.
    NiLinkWatch::Rewatch(this, m_pkScene, pkSceneRoot);
    m_pkScene = pkSceneRoot;
}

void NiDefaultAVObjectPalette::RemoveAllEntries()
{
    for (auto kPos = m_kHash.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        // Each entry was watched once in StoreObject and is released once here, while the map
        // still holds the pointer.
        NiLinkWatch::Unwatch(this, pkObject);
    }
    m_kHash.RemoveAll();
}

void NiDefaultAVObjectPalette::ForgetLinkedObject(const NiAVObject* pkObject)
{
    if (m_pkScene == pkObject)
        m_pkScene = nullptr;
    // Names first, then removal: the map is not changed while it is walked.
    std::vector<const char*> kNames;
    for (auto kPos = m_kHash.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        NiAVObject* pkEntry = nullptr;
        m_kHash.GetNext(kPos, pcName, pkEntry);
        if (pkEntry == pkObject)
            kNames.push_back(pcName);
    }
    // The keys are the map's own copies: removing one frees it, so later names are copied out first.
    std::vector<std::vector<char>> kCopies;
    // The extra character is the terminating zero: "Arm" copies 4 characters, so data() serves as
    // a C string.
    for (const char* pcName : kNames)
        kCopies.emplace_back(pcName, pcName + std::strlen(pcName) + 1);
    for (const std::vector<char>& kName : kCopies)
        m_kHash.RemoveAt(kName.data());
}

NiAVObject* NiDefaultAVObjectPalette::FindObject(const char* pcName)
{
    if (!pcName)
        return nullptr;
    NiAVObject* pkObject = nullptr;
    if (m_kHash.GetAt(pcName, pkObject))
        return pkObject;
    if (!m_pkScene)
        return nullptr;
    const NiInternedString kName(pcName);
    pkObject = m_pkScene->FindObjectNamed(kName);
    // Failed searches are not stored, so an unknown name searches the tree again at each call and
    // is found once it has been added.
    if (pkObject)
        StoreObject(pcName, pkObject);
    return pkObject;
}

void NiDefaultAVObjectPalette::StoreObject(const char* pcName, NiAVObject* pkObject)
{
    if (!pcName)
        return;
    NiAVObject* pkOld = nullptr;
    // The former entry is fetched before the map changes, because Unwatch needs its pointer.
    // Storing B over A watches B, then unwatches A; storing null over A removes the name and
    // unwatches A.
    const bool bHad = m_kHash.GetAt(pcName, pkOld);
    if (pkObject)
    {
        m_kHash.SetAt(pcName, pkObject);
        NiLinkWatch::Watch(this, pkObject);
    }
    else
    {
        m_kHash.RemoveAt(pcName);
    }
    if (bHad)
        NiLinkWatch::Unwatch(this, pkOld);
}

// --- Cloning ---------------------------------------------------------------------------------------------------------

NiObject* NiDefaultAVObjectPalette::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiDefaultAVObjectPalette(nullptr);
    NiObject::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiDefaultAVObjectPalette::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    kCloning.GetCloneMap().GetAt(this, pkCloneObject);
    auto* pkClone = NiCastTo<NiDefaultAVObjectPalette>(pkCloneObject);
    // A missing map entry leaves the pointer null, and a palette mapped to itself must keep its
    // own root and entries.
    if (!pkClone || pkClone == this)
        return;

    NiObject* pkRootClone = nullptr;
    // A root outside the cloned set leaves the copy without one, so the copy does not search the
    // original's scene.
    if (m_pkScene && kCloning.GetCloneMap().GetAt(m_pkScene, pkRootClone))
        pkClone->SetSceneRoot(NiCastTo<NiAVObject>(pkRootClone));
    else
        pkClone->SetSceneRoot(nullptr);

    // Only entries whose objects were cloned in this process carry over, mapped to their copies.
    for (auto kPos = m_kHash.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        NiObject* pkObjectClone = nullptr;
        if (pkObject && kCloning.GetCloneMap().GetAt(pkObject, pkObjectClone))
            pkClone->StoreObject(pcName, NiCastTo<NiAVObject>(pkObjectClone));
    }
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiDefaultAVObjectPalette::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiObject* pkRoot = kStream.ReadObjectRefNow();
    SetSceneRoot(NiCastTo<NiAVObject>(pkRoot));
    // A null root is accepted; a link to another kind of object casts to null and fails the
    // stream.
    if (pkRoot && !m_pkScene)
        kStream.SetMalformed();

    std::uint32_t uiCount = 0;
    // The size is computed in 64 bits: a count of 0x20000000 times 8 is 2^32, which would wrap to
    // 0 in 32 bits and pass the check.
    kStream.ReadValue(uiCount);
    // Each entry takes at least a length word and a link id.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
        uiCount = 0;
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        char* pcName = kStream.ReadCString();
        NiObject* pkLinked = kStream.ReadObjectRefNow();
        NiAVObject* pkObject = NiCastTo<NiAVObject>(pkLinked);
        if (pkLinked && !pkObject)
            kStream.SetMalformed();
        // A pair lacking its name or object is skipped; a repeated name replaces the earlier
        // entry.
        if (pcName && pkObject)
            StoreObject(pcName, pkObject);
        // The map has its own copy of the key, so the text is freed on every pass, stored or not.
        NiEngineFree(pcName);
    }
}

void NiDefaultAVObjectPalette::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkScene);
    kStream.WriteValue(m_kHash.GetCount());
    for (auto kPos = m_kHash.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        NiAVObject* pkObject = nullptr;
        m_kHash.GetNext(kPos, pcName, pkObject);
        kStream.WriteCString(pcName);
        kStream.WriteLinkId(pkObject);
    }
}

// --- Equality, viewer strings --------------------------------------------------------------------------------------

bool NiDefaultAVObjectPalette::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // FindObject may cache on the other palette; that changes no answer it gives.
    auto* pkOther = const_cast<NiDefaultAVObjectPalette*>(NiCastTo<NiDefaultAVObjectPalette>(pkObject));
    // Counts are compared before the walk, because FindObject may add entries to the other
    // palette. After that only names matter: each must be findable there, whichever object it
    // leads to.
    if (!pkOther || m_kHash.GetCount() != pkOther->m_kHash.GetCount())
        return false;
    for (auto kPos = m_kHash.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        NiAVObject* pkMine = nullptr;
        m_kHash.GetNext(kPos, pcName, pkMine);
        if (!pkOther->FindObject(pcName))
            return false;
    }
    return true;
}

void NiDefaultAVObjectPalette::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiDefaultAVObjectPalette"));
}
