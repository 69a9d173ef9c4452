// CAppNodeEffect: an effect that follows a scene node, normally a node of an actor. With an owner it ends as soon
// as no object of the owner's id is registered any more (the node goes with its owner); without an owner it
// follows the node until it is removed. The followed node is held by reference, so an effect that outlives the
// node's scene never reaches freed memory. Main thread.
#pragma once

#include <cstdint>

#include "CAppEffectObject.h"
#include "NiRefPtr.h"

class NiAVObject;

class CAppNodeEffect : public CAppEffectObject
{
public:
    static constexpr uint32_t NO_OWNER = 0xFFFFFFFFu;

    // Owned: the node's owner is looked up by id on every update.
    CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode, uint32_t uiOwnerID, bool bCheckOwner);
    // Without owner.
    CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode);
    // Owned, taking the node's scale once when bCopyScale is set.
    CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode, bool bCopyScale, uint32_t uiOwnerID, bool bCheckOwner);
    ~CAppNodeEffect() override;

    bool Update(float fTime, float fDeltaTime) override;

    NiAVObject* GetNode() const { return m_spNode; }
    const NiAVObject* GetFollowedNode() const override { return m_spNode; }
    uint32_t GetOwnerID() const { return m_uiOwnerID; }
    bool HasNoOwner() const { return m_bNoOwner; }

private:
    static bool IsOwnerRegistered(uint32_t uiOwnerID);

    NiRefPtr<NiAVObject> m_spNode;
    uint32_t m_uiOwnerID = NO_OWNER;
    bool m_bCheckOwner = false;
    bool m_bNoOwner = false;
};
