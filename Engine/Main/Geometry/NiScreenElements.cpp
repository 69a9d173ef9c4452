/*
 * Gives NiTriShape a class of its own for screen polygons: cloning creates this class, comparison
 * asks for it, and streaming passes straight to the base class.
 */
#include "NiScreenElements.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiScreenElementsData.h"
#include "NiTArray.h"

NiScreenElements::NiScreenElements() = default;

NiScreenElements::NiScreenElements(NiScreenElementsData* pkData) : NiTriShape(pkData) {}

NiScreenElements::~NiScreenElements() = default;

NiObject* NiScreenElements::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone is created empty; CopyMembers then fills it through the cloning process.
    auto* pkClone = new NiScreenElements;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenElements::ReadFromStream(NiObjectStream& kStream)
{
    NiTriShape::ReadFromStream(kStream);
}

void NiScreenElements::ResolveLinks(NiObjectStream& kStream)
{
    NiTriShape::ResolveLinks(kStream);
}

bool NiScreenElements::RegisterWithStream(NiObjectStream& kStream)
{
    return NiTriShape::RegisterWithStream(kStream);
}

void NiScreenElements::WriteToStream(NiObjectStream& kStream)
{
    NiTriShape::WriteToStream(kStream);
}

bool NiScreenElements::EqualsObject(const NiObject* pkObject) const
{
    // The cast rejects null and plain triangle shapes before the base class compares the contents.
    return NiCastTo<NiScreenElements>(pkObject) && NiTriShape::EqualsObject(pkObject);
}

void NiScreenElements::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriShape::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenElements"));
}
