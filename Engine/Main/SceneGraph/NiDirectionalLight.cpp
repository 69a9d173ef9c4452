/*
 * Caches the first column of the world rotation and raises the revision with it, so a changed
 * revision id signals a possibly new direction.
 */
#include "NiDirectionalLight.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiDirectionalLight::NiDirectionalLight() : NiLight(DIR_LIGHT), m_kWorldDir(1.0f, 0.0f, 0.0f) {}

NiDirectionalLight::~NiDirectionalLight() = default;

void NiDirectionalLight::UpdateWorldTransform()
{
    // The base call comes first: the column must be read from the updated m_kWorld.
    NiLight::UpdateWorldTransform();
    m_kWorldDir = m_kWorld.m_kRotate.GetColumn(0);
    IncRevisionID();
}

NiObject* NiDirectionalLight::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiDirectionalLight;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kWorldDir = m_kWorldDir;
    return pkClone;
}

void NiDirectionalLight::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiLight::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiDirectionalLight"));
}
