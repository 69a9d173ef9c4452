/*
 * Turns the target towards the looked-at object by computing a world-space rotation and storing it
 * relative to the target's parent. The aiming itself is done by NiLookAtInterpolator::AimRotation,
 * which reads the same flag bits. The looked-at pointer is not owned: loading sets it in
 * ResolveLinks and checks it in AfterResolveLinks, while cloning copies it and then redirects it
 * in FinishClone.
 */
#include "NiLookAtController.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiLookAtInterpolator.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiLookAtController::NiLookAtController()
{
    SetFlagBits(0x0040, false);
}

bool NiLookAtController::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

// The time is ignored, because the result depends only on where the objects are now. The world
// transforms of the parent and of the looked-at object must be current before the call.
void NiLookAtController::Update(float)
{
    auto* pkTarget = NiCastTo<NiAVObject>(m_pkTarget);
    if (!m_pkLookAt || !pkTarget || !GetActive())
        return;
    NiMatrix3x3 kParentRotate = NiMatrix3x3::IDENTITY;
    NiVector3 kFrom = pkTarget->GetTranslate();
    if (const NiNode* pkParent = pkTarget->GetParent())
    {
        kParentRotate = pkParent->GetWorldRotate();
        // Builds the world position from the local translation, so the target's own world
        // transform need not be up to date. Local (1, 0, 0) under an unrotated parent with scale 2
        // at (5, 0, 0) gives (7, 0, 0).
        kFrom = kParentRotate * kFrom * pkParent->GetWorldScale() + pkParent->GetWorldTranslate();
    }
    NiMatrix3x3 kM;
    if (!NiLookAtInterpolator::AimRotation(kFrom, m_pkLookAt->GetWorldTranslate(), m_usLookAtFlags, kM))
    {
        // Too close to aim: the local rotation is reset instead of keeping the last one.
        pkTarget->SetRotate(NiMatrix3x3::IDENTITY);
        return;
    }
    pkTarget->SetRotate(kParentRotate.TransposeTimes(kM));
}

NiObject* NiLookAtController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLookAtController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usLookAtFlags = m_usLookAtFlags;
    // Provisional: still the original's object until FinishClone runs.
    pkClone->m_pkLookAt = m_pkLookAt;
    return pkClone;
}

void NiLookAtController::FinishClone(NiCloningProcess& kCloning)
{
    NiTimeController::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    NiObject* pkLookAtClone = nullptr;
    // Redirects the clone only if the looked-at object was cloned in the same process; otherwise
    // both controllers look at the same object.
    if (m_pkLookAt && kCloning.GetCloneMap().GetAt(this, pkClone) && pkClone &&
        kCloning.GetCloneMap().GetAt(m_pkLookAt, pkLookAtClone) && pkLookAtClone)
        static_cast<NiLookAtController*>(pkClone)->m_pkLookAt = static_cast<NiAVObject*>(pkLookAtClone);
}

void NiLookAtController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    // In older files the flags start at bit 5 of the legacy word: 0x00A0 >> 5 is 5, which means
    // flip set and axis 2.
    if (kStream.GetFileVersion() < LEGACY_FLAGS_END_VERSION)
        m_usLookAtFlags = std::uint16_t((kStream.m_usControllerLegacyFlags >> 5) & 0x00FF);
    else
        kStream.ReadValue(m_usLookAtFlags);
    kStream.ReadLinkId();
}

void NiLookAtController::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    m_pkLookAt = kStream.GetNextLinkedObjectAs<NiAVObject>();
}

void NiLookAtController::AfterResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::AfterResolveLinks(kStream);
    // Only an object inside one of the file's scenes stays alive after the load.
    if (!NiLookAtInterpolator::IsInLoadedScene(m_pkLookAt, kStream))
        m_pkLookAt = nullptr;
}

void NiLookAtController::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(m_usLookAtFlags);
    kStream.WriteLinkId(m_pkLookAt);
}

bool NiLookAtController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiLookAtController*>(pkObject);
    if (m_usLookAtFlags != pkOther->m_usLookAtFlags)
        return false;
    // Two missing objects match, one missing does not; two present ones are compared by content.
    if (!m_pkLookAt || !pkOther->m_pkLookAt)
        return !m_pkLookAt && !pkOther->m_pkLookAt;
    return m_pkLookAt->EqualsObject(pkOther->m_pkLookAt);
}

void NiLookAtController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLookAtController"));
}

void NiLookAtController::DropHeldLinks()
{
    NiTimeController::DropHeldLinks();
    m_pkLookAt = nullptr;
}
