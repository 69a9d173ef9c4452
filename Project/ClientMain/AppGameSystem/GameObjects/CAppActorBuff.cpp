/*
 * Fills a buff or condition record from the data tables and keeps its effects on the owner's model
 * in step with it. SetBuff or SetCondition has to succeed first, because attaching, comparing and
 * building the icon all read the m_kData they fill. AttachEffects then fills the effect slots, the
 * periodic update advances them and DetachEffects empties them again. The destructor detaches too,
 * so deleting a record is enough to release its effects.
 */
#include "CAppActorBuff.h"

#include <cstring>

#include "CAppActorBase.h"
#include "CAppIconData.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"

CAppActorBuff::~CAppActorBuff()
{
    DetachEffects();
}

int32_t CAppActorBuff::SetOfActType(int32_t iActType)
{
    switch (iActType)
    {
    case 2:
    case 3:
    case 6:
    case 9:
    case 10:
        return SET_CHARACTER;
    case 4:
    case 5:
        return SET_SHIP;
    case 7:
        return SET_CHARACTER_ITEM;
    case 8:
        return SET_SHIP_ITEM;
    default:
        return SET_NONE;
    }
}

bool CAppActorBuff::SetBuff(int32_t iCasterID, int32_t iBuffID, int32_t iPolarity, uint8_t ucSingleSlot,
                            float fDuration, int32_t iActType, uint16_t usIndex)
{
    // A failed lookup returns before any of the fields below change.
    if (!CAppObjectResourceServices::Get().FindBuffData(iActType, usIndex, false, m_kData))
        return false;
    m_iCasterID = iCasterID;
    m_iBuffID = iBuffID;
    m_iPolarity = iPolarity;
    m_ucSingleSlot = ucSingleSlot;
    m_fDuration = fDuration;
    m_iActType = iActType;
    m_usActionIndex = usIndex;
    m_iSet = SetOfActType(iActType);
    // Update counts down from this time: with a start of 100 and a duration of 30, an fTime of 112
    // leaves 30 - (112 - 100) = 18.
    m_fStartTime = CAppObjectWorldServices::Get().GetGlobalTime();
    m_fRemaining = fDuration;
    return true;
}

// Sets no duration or start time, so on a fresh record both stay 0 and Update does not count a
// condition down.
bool CAppActorBuff::SetCondition(int32_t iActType, uint16_t usIndex)
{
    if (!CAppObjectResourceServices::Get().FindBuffData(iActType, usIndex, true, m_kData))
        return false;
    m_bCondition = true;
    m_iActType = iActType;
    m_usActionIndex = usIndex;
    // Conditions of act type 10 belong to no set.
    m_iSet = iActType == 10 ? SET_NONE : SetOfActType(iActType);
    return true;
}

void CAppActorBuff::AttachEffects()
{
    if (!m_pkOwner || m_iSet == SET_CHARACTER_ITEM || m_iSet == SET_SHIP_ITEM)
        return;
    NiNode* pkRoot = m_pkOwner->GetNode();
    for (int32_t i = 0; i < EFFECTS; i++)
    {
        const char* pcFile = m_kData.m_aacEffectFiles[i];
        if (m_apkEffects[i] || !pcFile[0] || std::strcmp(pcFile, "temp") == 0 || !pkRoot)
            continue;
        // An entry without a node name, or whose node the model lacks, is skipped; the remaining
        // entries are still tried.
        NiAVObject* pkNode =
            m_kData.m_aacEffectNodes[i][0] ? pkRoot->FindObjectNamed(m_kData.m_aacEffectNodes[i]) : nullptr;
        if (!pkNode)
            continue;
        m_apkEffects[i] =
            CAppObjectEffectServices::Get().CreateActorEffect(pcFile, pkNode, m_pkOwner->GetObjectID(), 1, 1.0f);
        if (!m_apkEffects[i])
            continue;
        // A new effect takes over the model's current culled state, else it would show on a hidden
        // owner.
        CAppObjectEffectServices::Get().SetActorEffectHidden(m_apkEffects[i], pkRoot->GetAppCulled());
        ++m_iAttachedCount;
    }
    // Set even when no slot was filled: the flag tells that attaching ran, while m_iAttachedCount
    // counts the effects really made.
    m_ucAttached = 1;
}

void CAppActorBuff::DetachEffects()
{
    for (CAppEffectBase*& pkEffect : m_apkEffects)
    {
        if (pkEffect)
            CAppObjectEffectServices::Get().ReleaseActorEffect(pkEffect);
        pkEffect = nullptr;
    }
    m_iAttachedCount = 0;
    m_ucAttached = 0;
}

void CAppActorBuff::UpdateEffects(float fTime)
{
    // Effects of a hidden owner stand still; the remaining time in Update goes on regardless.
    if (m_pkOwner && m_pkOwner->GetNode() && m_pkOwner->GetNode()->GetAppCulled())
        return;
    for (CAppEffectBase* pkEffect : m_apkEffects)
        if (pkEffect)
            CAppObjectEffectServices::Get().UpdateActorEffect(pkEffect, fTime, 0.0f);
}

void CAppActorBuff::SetEffectsHidden(bool bHidden)
{
    for (CAppEffectBase* pkEffect : m_apkEffects)
        if (pkEffect)
            CAppObjectEffectServices::Get().SetActorEffectHidden(pkEffect, bHidden);
}

bool CAppActorBuff::IsSameAction(const char* pcCode) const
{
    return pcCode && std::strcmp(m_kData.m_acCode, pcCode) == 0;
}

bool CAppActorBuff::HasName(const char* pcName) const
{
    return pcName && std::strcmp(m_kData.m_acName, pcName) == 0;
}

CAppIconData* CAppActorBuff::CreateIconData() const
{
    auto* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(m_kData.m_acIconSet, 1, -1, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 4;
    kInfo.m_iID = -1;
    // The cast keeps the low 16 bits, so -1 would be stored as 65535.
    kInfo.m_ausWords[0] = uint16_t(m_kData.m_iIconValue);
    kInfo.m_ausWords[1] = uint16_t(m_kData.m_iIconActType);
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}
