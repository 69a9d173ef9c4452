/*
 * Gives the root class its base behaviour: cloning in two passes over one process, copying through
 * an in-memory stream, equality by class name, and hooks that mostly do nothing until a derived
 * class overrides them. The first clone pass fills the clone map; the second runs on the original
 * object, not on its clone, and so must start only after the first is complete.
 */
#include "NiObject.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

NiObject::~NiObject() = default;

NiObject* NiObject::Clone()
{
    NiCloningProcess kCloning;
    NiObject* pkClone = MakeCloneCopy(kCloning);
    FinishClone(kCloning);
    return pkClone;
}

NiObject* NiObject::CloneUsing(NiCloningProcess& kCloning)
{
    NiObject* pkClone = MakeCloneCopy(kCloning);
    FinishClone(kCloning);
    return pkClone;
}

// CopyMembers records each new clone in the map, so a later call for the same object in this
// process finds it there.
NiObject* NiObject::CloneOnce(NiCloningProcess& kCloning)
{
    NiObject* pkClone = nullptr;
    if (kCloning.GetCloneMap().GetAt(this, pkClone))
        return pkClone;
    return MakeCloneCopy(kCloning);
}

NiObject* NiObject::MakeCloneCopy(NiCloningProcess&)
{
    return this;
}

void NiObject::CopyMembers(NiObject* pkClone, NiCloningProcess& kCloning)
{
    kCloning.GetCloneMap().SetAt(this, pkClone);
}

void NiObject::FinishClone(NiCloningProcess& kCloning)
{
    kCloning.GetProcessMap().SetAt(this, true);
}

NiRefPtr<NiObject> NiObject::CreateDeepCopy()
{
    NiObjectStream kStream;
    kStream.InsertTopObject(this);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    NiRefPtr<NiObject> spCopy;
    // Load is tried only after a successful Save; if either fails, spCopy stays null, and the
    // buffer is freed afterwards in each case.
    if (kStream.Save(pvData, uiSize) && kStream.Load(pvData, uiSize))
        spCopy = kStream.GetObjectAt(0);
    NiEngineFree(pvData);
    return spCopy;
}

void NiObject::ReadFromStream(NiObjectStream& kStream)
{
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= 0x05000006 && uiVersion <= 0x0A010071)
    {
        // The index has to be read even though the base SetObjectGroup ignores the group, or the
        // fields after it would be read four bytes early.
        std::uint32_t uiGroup = 0;
        kStream.ReadValue(uiGroup);
        SetObjectGroup(kStream.GetGroupAt(uiGroup));
    }
}

void NiObject::ResolveLinks(NiObjectStream&) {}

bool NiObject::RegisterWithStream(NiObjectStream& kStream)
{
    return kStream.RegisterSaveObject(this);
}

void NiObject::WriteToStream(NiObjectStream&) {}

bool NiObject::EqualsObject(const NiObject* pkObject) const
{
    if (!pkObject)
        return false;
    return std::strcmp(GetTypeRecord()->GetName(), pkObject->GetTypeRecord()->GetName()) == 0;
}

void NiObject::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugHeaderLine("NiObject"));
    pkStrings->Add(NiDebugPointerLine("this", this));
    pkStrings->Add(NiDebugUIntLine("m_uiRefCount", GetRefCount()));
}

void NiObject::AddMemberDebugStrings(NiTArray<char*>*) const {}

void NiObject::AfterResolveLinks(NiObjectStream&) {}

void NiObject::VisitHeldLinks(NiHeldLinkVisitor&) const {}

void NiObject::DropHeldLinks() {}

bool NiObject::CanSkipOnLoad() const
{
    return false;
}

const NiTypeRecord* NiObject::GetStreamTypeRecord() const
{
    return GetTypeRecord();
}

std::uint32_t NiObject::GetBlockAllocSize() const
{
    return 0;
}

NiObjectGroup* NiObject::GetObjectGroup() const
{
    return nullptr;
}

void NiObject::SetObjectGroup(NiObjectGroup*) {}
