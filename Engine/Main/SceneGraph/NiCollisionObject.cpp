/*
 * Keeps the plain back pointer to the owner, which starts null and is left out of what CopyMembers
 * passes on.
 */
#include "NiCollisionObject.h"

NiCollisionObject::NiCollisionObject() : m_pkSceneObject(nullptr) {}

NiCollisionObject::~NiCollisionObject() = default;

void NiCollisionObject::SetSceneObject(NiAVObject* pkSceneObject)
{
    m_pkSceneObject = pkSceneObject;
}

void NiCollisionObject::CopyMembers(NiCollisionObject* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
}
