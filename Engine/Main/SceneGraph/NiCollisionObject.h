// NiCollisionObject: the collision object a scene object (NiAVObject) may carry.
//
// The scene object holds its collision object by reference; the collision object keeps a plain pointer back to
// its owner (the scene object), set by SetSceneObject. Scene objects call UpdateWorldData after every world
// transform update, geometry calls ModelDataChanging before its model data is replaced, and loading of old scene
// files hands the collision part of a scene object to LoadOldCollisionData and remaps the stored collision mode
// with ConvertCollisionMode. The collision library's concrete classes derive from this base. Main thread.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiAVObject;
class NiObjectStream;

class NiCollisionObject : public NiObject
{
    NiDeclareTypeRecord(NiCollisionObject, NiObject)

public:
    NiCollisionObject();
    ~NiCollisionObject() override;

    NiCollisionObject(const NiCollisionObject&) = delete;
    NiCollisionObject& operator=(const NiCollisionObject&) = delete;

    // The owning scene object (not referenced: the owner holds this object).
    NiAVObject* GetSceneObject() const { return m_pkSceneObject; }
    virtual void SetSceneObject(NiAVObject* pkSceneObject);

    // Refreshes the world-space data from the owner's world transform.
    virtual void UpdateWorldData() = 0;
    // Called before the owner's model data is replaced.
    virtual void ModelDataChanging() = 0;
    // The collision part of a scene object of a file below 5.0.0.19: takes the owner and the collision mode and,
    // when bHasBoundingVolume is set, reads the bounding volume that follows. False (with the stream marked as
    // failed) when the data cannot be read.
    virtual bool LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                                      std::uint16_t usCollisionMode) = 0;
    // Remaps the collision mode of files up to 10.0.1.5 to the present numbering; the second value is unused.
    virtual void ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t uiUnused) = 0;

protected:
    // The NiObject part of a clone; the clone's owner is set when it is attached (NiAVObject::SetCollisionObject).
    void CopyMembers(NiCollisionObject* pkClone, NiCloningProcess& kCloning);

    NiAVObject* m_pkSceneObject;
};
