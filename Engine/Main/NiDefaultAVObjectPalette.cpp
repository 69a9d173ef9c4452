#include "NiDefaultAVObjectPalette.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiInternedString.h"
#include "NiObjectStream.h"

NiDefaultAVObjectPalette::NiDefaultAVObjectPalette(NiAVObject* pkSceneRoot)
    : m_kHash(DEFAULT_HASH_SIZE, true), m_pkScene(pkSceneRoot)
{
}

NiDefaultAVObjectPalette::~NiDefaultAVObjectPalette() = default;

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
    if (pkObject)
        StoreObject(pcName, pkObject);
    return pkObject;
}

void NiDefaultAVObjectPalette::StoreObject(const char* pcName, NiAVObject* pkObject)
{
    if (!pcName)
        return;
    if (pkObject)
        m_kHash.SetAt(pcName, pkObject);
    else
        m_kHash.RemoveAt(pcName);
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
    if (!pkClone || pkClone == this)
        return;

    NiObject* pkRootClone = nullptr;
    if (m_pkScene && kCloning.GetCloneMap().GetAt(m_pkScene, pkRootClone))
        pkClone->m_pkScene = NiCastTo<NiAVObject>(pkRootClone);
    else
        pkClone->m_pkScene = nullptr;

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
    m_pkScene = NiCastTo<NiAVObject>(pkRoot);
    if (pkRoot && !m_pkScene)
        kStream.SetMalformed();

    std::uint32_t uiCount = 0;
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
        if (pcName && pkObject)
            StoreObject(pcName, pkObject);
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
