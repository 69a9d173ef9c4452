/*
 * Defines a triangle shape with no state of its own: cloning, comparison and debug output build on
 * NiTriShape and add just the class identity.
 */
#include "NiScreenGeometry.h"

#include "NiDebugLines.h"
#include "NiTArray.h"
#include "NiTriShapeData.h"

NiScreenGeometry::NiScreenGeometry() = default;

NiScreenGeometry::NiScreenGeometry(NiTriShapeData* pkData) : NiTriShape(pkData) {}

NiScreenGeometry::~NiScreenGeometry() = default;

NiObject* NiScreenGeometry::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiScreenGeometry;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiScreenGeometry::EqualsObject(const NiObject* pkObject) const
{
    // The cast is tested first, so a plain NiTriShape with equal contents still compares unequal.
    return NiCastTo<NiScreenGeometry>(pkObject) && NiTriShape::EqualsObject(pkObject);
}

void NiScreenGeometry::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTriShape::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenGeometry"));
}
