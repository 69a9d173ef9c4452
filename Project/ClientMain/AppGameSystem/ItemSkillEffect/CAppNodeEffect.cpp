/*
 * Keeps an effect at the position of a scene node. The constructors place it once, and Update
 * first checks the owner, then copies the node's world transform, then runs the base update, whose
 * result decides whether the effect goes on.
 */
#include "CAppNodeEffect.h"

#include "CAppObjectRegistry.h"
#include "NiAVObject.h"

CAppNodeEffect::CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode, uint32_t uiOwnerID, bool bCheckOwner)
    : CAppNodeEffect(pkModel, pkNode, false, uiOwnerID, bCheckOwner)
{
}

CAppNodeEffect::CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode)
    : CAppEffectObject(pkModel), m_spNode(pkNode), m_bNoOwner(true)
{
    // Neither rotation nor scale is taken here; rotation follows the node only after a later
    // placement asks for it.
    if (pkNode)
        SetTransform(pkNode->GetWorldTransform(), false, false);
}

CAppNodeEffect::CAppNodeEffect(NiAVObject* pkModel, NiAVObject* pkNode, bool bCopyScale, uint32_t uiOwnerID,
                               bool bCheckOwner)
    : CAppEffectObject(pkModel), m_spNode(pkNode), m_uiOwnerID(uiOwnerID), m_bCheckOwner(bCheckOwner)
{
    if (pkNode)
        SetTransform(pkNode->GetWorldTransform(), false, bCopyScale);
}

CAppNodeEffect::~CAppNodeEffect() = default;

bool CAppNodeEffect::IsOwnerRegistered(uint32_t uiOwnerID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // A missing registry counts as a missing owner, so owned effects end then too.
    return pkRegistry && pkRegistry->GetObject(uiOwnerID);
}

bool CAppNodeEffect::Update(float fTime, float fDeltaTime)
{
    if (!m_bNoOwner && !IsOwnerRegistered(m_uiOwnerID))
    {
        // Releases the node now instead of holding it until the effect is deleted.
        m_spNode = nullptr;
        return false;
    }
    // The effect moves with the node every frame; the rotation follows when the last placement asked for it, the
    // scale is never taken again.
    if (m_spNode)
        SetTransform(m_spNode->GetWorldTransform(), GetCopyRotation(), false);
    if (m_bCheckOwner && !IsOwnerRegistered(m_uiOwnerID))
        return false;
    return CAppEffectObject::Update(fTime, fDeltaTime);
}
