/*
 * Supplies the default behaviour beneath the object classes: cloning, type comparison, debug text
 * and streaming hooks that do nothing. A clone takes two passes sharing one NiCloningProcess:
 * MakeCloneCopy produces the copy, then FinishClone marks the original in the process map.
 * CopyMembers enters original and copy in the clone map, which CloneOnce consults.
 */
#include "NiObject.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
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

NiObject* NiObject::CloneOnce(NiCloningProcess& kCloning)
{
    NiObject* pkClone = nullptr;
    // An object that CopyMembers has already entered yields that same copy, so two holders of one
    // object still share one object after cloning.
    if (kCloning.GetCloneMap().GetAt(this, pkClone))
        return pkClone;
    return MakeCloneCopy(kCloning);
}

// The base copies nothing: it returns the object itself and makes no clone map entry.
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

void NiObject::ResolveLinks(NiObjectStream&) {}

void NiObject::WriteToStream(NiObjectStream&) {}

bool NiObject::EqualsObject(const NiObject* pkObject) const
{
    // Null never compares equal; types are matched by name text, not by record address.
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
