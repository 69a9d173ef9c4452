/*
 * Builds a wire box, hangs it culled under a node of the owner's scene graph, and tags its first
 * shape with the owner's object id. The Build overrides differ only in the parent node and the box
 * measurements; they all finish in Complete, which attaches and tags. A pick runs the other way:
 * FindOwner climbs from the picked object to the tag and asks the registry for that id. The id is
 * held both in the box and in the tag, and SetOwnerID keeps the two equal.
 */
#include "CAppBoundObject.h"

#include "AppActorNames.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiBoxVolume.h"
#include "NiColor.h"
#include "NiNode.h"
#include "NiVolumeGeometry.h"

namespace
{
void Refresh(NiAVObject* pkObject, float fTime)
{
    pkObject->Update(fTime, true);
    pkObject->RebuildPropertyState();
    pkObject->RebuildEffectState();
    pkObject->UpdateBound();
}

// Null when the model has no such dummy or the named object is not a node.
NiNode* FindNode(NiNode* pkRoot, int32_t iDummy)
{
    return NiCastTo<NiNode>(pkRoot->FindObjectNamed(NiInternedString(GetDummyName(iDummy))));
}
} // namespace

CAppObjectBase* CAppBoundExtraData::FindOwner(NiAVObject* pkPicked)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The nearest tag on the way up decides, even when its id is no longer registered; without a
    // registry the loop never runs.
    for (NiAVObject* pkAt = pkPicked; pkAt && pkRegistry; pkAt = pkAt->GetParent())
    {
        if (auto* pkData = NiCastTo<NiIntegerExtraData>(pkAt->FindExtraData(NiInternedString(NAME))))
            return pkRegistry->GetObject(static_cast<AppObjectID>(pkData->GetValue()));
    }
    return nullptr;
}

CAppBoundObject::CAppBoundObject(CAppObjectBase* pkOwner)
    : m_pkOwner(pkOwner), m_uiOwnerID(pkOwner ? pkOwner->GetObjectID() : 0xFFFFFFFFu), m_spRoot(new NiNode(0))
{
    m_spRoot->SetName("BoundObject");
}

CAppBoundObject::~CAppBoundObject()
{
    // The parent node holds its own reference to the root, so releasing the member alone would
    // leave the box in the scene.
    if (NiNode* pkParent = m_spRoot->GetParent())
        pkParent->RemoveChildNode(m_spRoot);
}

void CAppBoundObject::SetOwnerID(AppObjectID uiOwnerID)
{
    m_uiOwnerID = uiOwnerID;
    // Before Complete there is no tag yet; it is then created from the stored id.
    if (m_spData)
        m_spData->SetValue(static_cast<int32_t>(uiOwnerID));
}

bool CAppBoundObject::IsVisible() const
{
    return !m_spRoot->GetAppCulled();
}

void CAppBoundObject::SetVisible(bool bVisible)
{
    m_spRoot->SetAppCulled(!bVisible);
}

bool CAppBoundObject::Complete(NiNode* pkParent, const char* pcRootName, const NiVector3& kHalfExtents,
                               const NiVector3& kCenter)
{
    if (!pkParent)
        return false;
    const float afExtent[3] = {kHalfExtents.x, kHalfExtents.y, kHalfExtents.z};
    const NiBoxVolume kBox(afExtent, kCenter, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f),
                           NiVector3(0.0f, 0.0f, 1.0f));
    const NiColor kColor(1.0f, 0.0f, 0.0f);
    NiRefPtr<NiNode> spGeometry = NiCreateVolumeGeometry(&kBox, &kColor, 1.0f, pkParent);
    // Both failure returns come before anything is attached, so the scene graph stays as it was.
    if (!spGeometry)
        return false;
    pkParent->AddChildNode(m_spRoot);
    // This overrides any earlier SetVisible(true): a freshly built box starts hidden.
    m_spRoot->SetAppCulled(true);
    m_spRoot->SetName(pcRootName);
    m_spRoot->AddChildNode(spGeometry);
    Refresh(m_spRoot, 0.0f);
    Refresh(pkParent, CAppObjectWorldServices::Get().GetGlobalTime());
    if (NiAVObject* pkShape = spGeometry->GetAt(0))
    {
        m_spData = new CAppBoundExtraData(m_uiOwnerID);
        pkShape->AddExtraData(NiInternedString(CAppBoundExtraData::NAME), m_spData);
    }
    return true;
}

CAppActorBoundObject::CAppActorBoundObject(CAppObjectBase* pkOwner, NiNode* pkModelRoot, float fBoundSize)
    : CAppBoundObject(pkOwner), m_spModelRoot(pkModelRoot)
{
    m_fSizeX = fBoundSize;
    m_fSizeY = fBoundSize;
}

bool CAppActorBoundObject::Build()
{
    if (!m_spModelRoot)
        return false;
    NiNode* pkHead = FindNode(m_spModelRoot, DUMMY_HEAD);
    NiNode* pkCenter = FindNode(m_spModelRoot, DUMMY_CENTER);
    NiNode* pkDamage = FindNode(m_spModelRoot, DUMMY_DAMAGE);
    // The sizes and dummy distances are world lengths, while the box is built in the frame of the node it hangs
    // under: a scaled model (the figures are drawn small and scaled up) would scale the box again, so each length
    // is divided by that node's world scale.
    NiNode* pkParent = pkHead && pkCenter && pkDamage ? pkDamage : m_spModelRoot.Get();
    const float fWorldScale = pkParent->GetWorldScale();
    // A zero or negative scale leaves the lengths undivided.
    const float fToLocal = fWorldScale > 0.0f ? 1.0f / fWorldScale : 1.0f;
    const float fHalfX = m_fSizeX / 2 * fToLocal;
    const float fHalfY = m_fSizeY / 2 * fToLocal;
    if (pkParent == pkDamage)
    {
        // The box spans from the center dummy to the head, expressed from the damage dummy. With
        // the head 180 and damage 100 above center at scale 1, the half height is 90 and the
        // centre offset 90 - 100 = -10, so it reaches from -100 to 80.
        const float fLength = (pkHead->GetWorldTranslate() - pkCenter->GetWorldTranslate()).Length() * fToLocal;
        const float fDamage = (pkDamage->GetWorldTranslate() - pkCenter->GetWorldTranslate()).Length() * fToLocal;
        return Complete(pkDamage, "BoundObjectRoot", NiVector3(fHalfX, fHalfY, fLength / 2),
                        NiVector3(0.0f, 0.0f, fLength / 2 - fDamage));
    }
    // Without all three dummies the box stands on the model root; if head or center is missing,
    // the bound size serves as height.
    const float fLength =
        (pkHead && pkCenter ? (pkHead->GetWorldTranslate() - pkCenter->GetWorldTranslate()).Length() : m_fSizeY) *
        fToLocal;
    return Complete(m_spModelRoot, "BoundObjectRoot", NiVector3(fHalfX, fHalfY, fLength / 2),
                    NiVector3(0.0f, 0.0f, fLength / 2));
}

bool CAppGroundBoundObject::Build()
{
    // Half extents of 25 raised by 25 give a box from 0 to 50 in height, in the node's own frame.
    return m_pkOwner && Complete(m_pkOwner->GetNode(), "BoundObjectRoot", NiVector3(25.0f, 25.0f, 25.0f),
                                 NiVector3(0.0f, 0.0f, 25.0f));
}

bool CAppShipBoundObject::Build(float fX, float fY, float fZ)
{
    m_fSizeX = fX;
    m_fSizeY = fY;
    // Raising the centre by half the height puts the bottom at the node's origin: a height of 40
    // spans 0 to 40.
    return m_pkOwner && Complete(m_pkOwner->GetNode(), "ShipBoundObjectRoot", NiVector3(fX / 2, fY / 2, fZ / 2),
                                 NiVector3(0.0f, 0.0f, fZ / 2));
}
