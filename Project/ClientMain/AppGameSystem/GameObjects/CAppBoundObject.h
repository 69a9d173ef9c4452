// CAppBoundObject and its kinds: the invisible pick box of a world object. The box is a wire geometry hung in the
// object's scene graph under a hidden root; its first shape carries a CAppBoundExtraData ("BOUND_EXTRADATA") with
// the owner's object id (not its address, which a 32-bit integer cannot hold), so a pick that hits the box leads back
// to the object through the object registry.
//
// Actors build the box from their model's "head", "center" and "damage" dummies, ground objects use a fixed cube,
// ships a box of given sizes. The registry's developer toggle shows and hides the boxes.
//
// Owned by its world object; destruction detaches the root. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppObjectBase.h"
#include "NiIntegerExtraData.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiAVObject;
class NiNode;

// The owner's object id on the first shape of a pick box. It keeps the engine type record of its base, so streams
// and casts see an integer extra data.
class CAppBoundExtraData : public NiIntegerExtraData
{
public:
    static constexpr const char* NAME = "BOUND_EXTRADATA";

    explicit CAppBoundExtraData(AppObjectID uiOwnerID) : NiIntegerExtraData(static_cast<int32_t>(uiOwnerID)) {}

    AppObjectID GetOwnerID() const { return static_cast<AppObjectID>(GetValue()); }
    // The registered object whose box the picked object belongs to (the picked shape, or one of its parents up to
    // the box root, carries the datum); null when none does or the owner is no longer registered.
    static CAppObjectBase* FindOwner(NiAVObject* pkPicked);
};

class CAppBoundObject
{
public:
    explicit CAppBoundObject(CAppObjectBase* pkOwner);
    virtual ~CAppBoundObject();
    CAppBoundObject(const CAppBoundObject&) = delete;
    CAppBoundObject& operator=(const CAppBoundObject&) = delete;

    // Builds the box from the owner (actors, ground objects); false when nothing was built.
    virtual bool Build() { return false; }
    // Builds the box with the given sizes (ships).
    virtual bool Build(float /*fX*/, float /*fY*/, float /*fZ*/) { return false; }

    NiNode* GetRoot() const { return m_spRoot; }
    CAppObjectBase* GetOwner() const { return m_pkOwner; }
    // The id the box leads back to; a pooled object that takes a new id hands it on here.
    AppObjectID GetOwnerID() const { return m_uiOwnerID; }
    void SetOwnerID(AppObjectID uiOwnerID);
    bool IsVisible() const;
    void SetVisible(bool bVisible);
    float GetSizeX() const { return m_fSizeX; }
    float GetSizeY() const { return m_fSizeY; }

protected:
    // The common completion: the root hidden and named, the box (half extents, centre on the unit axes) made its
    // child and tagged with the owner's id, the root attached under pkParent and both refreshed.
    bool Complete(NiNode* pkParent, const char* pcRootName, const NiVector3& kHalfExtents, const NiVector3& kCenter);

    CAppObjectBase* m_pkOwner;
    AppObjectID m_uiOwnerID;
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<CAppBoundExtraData> m_spData;
    float m_fSizeX = 0.0f;
    float m_fSizeY = 0.0f;
};

// An actor's box from its model root: size x = size y = the actor's bound size.
class CAppActorBoundObject : public CAppBoundObject
{
public:
    CAppActorBoundObject(CAppObjectBase* pkOwner, NiNode* pkModelRoot, float fBoundSize);
    using CAppBoundObject::Build;
    bool Build() override;

private:
    NiRefPtr<NiNode> m_spModelRoot;
};

// The fixed 25-unit cube of ground items and map objects, standing on the owner's scene node.
class CAppGroundBoundObject : public CAppBoundObject
{
public:
    using CAppBoundObject::Build;
    using CAppBoundObject::CAppBoundObject;
    bool Build() override;
};

// A ship's or sea monster's box of given sizes, standing on the owner's scene node.
class CAppShipBoundObject : public CAppBoundObject
{
public:
    using CAppBoundObject::Build;
    using CAppBoundObject::CAppBoundObject;
    bool Build(float fX, float fY, float fZ) override;
};
