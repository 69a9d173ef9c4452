/*
 * Keeps pointers to effects that the effect services create and take back; the vector records what
 * still has to be released. Each removal takes the effect out of the vector before
 * ReleaseActorEffect runs, so a release that calls back into the list cannot find the same effect
 * again.
 */
#include "CAppAttachedEffectList.h"

#include <algorithm>
#include <cstring>

#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"

CAppEffectBase* CAppAttachedEffectList::AddEffect(const char* pcName, NiAVObject* pkParent, uint32_t uiOwnerID,
                                                  int32_t iFlag, float fScale)
{
    CAppEffectBase* pkEffect =
        CAppObjectEffectServices::Get().CreateActorEffect(pcName, pkParent, uiOwnerID, iFlag, fScale);
    if (pkEffect)
        m_kEffects.push_back(pkEffect);
    return pkEffect;
}

void CAppAttachedEffectList::RemoveEffect(CAppEffectBase* pkEffect)
{
    const auto kIt = std::find(m_kEffects.begin(), m_kEffects.end(), pkEffect);
    if (!pkEffect || kIt == m_kEffects.end())
        return;
    m_kEffects.erase(kIt);
    CAppObjectEffectServices::Get().ReleaseActorEffect(pkEffect);
}

void CAppAttachedEffectList::RemoveByName(const char* pcName)
{
    if (!pcName)
        return;
    for (auto kIt = m_kEffects.begin(); kIt != m_kEffects.end(); ++kIt)
    {
        const char* pcEffectName = CAppObjectEffectServices::Get().GetActorEffectName(*kIt);
        if (pcEffectName && std::strcmp(pcEffectName, pcName) == 0)
        {
            // The pointer is saved before erase invalidates the iterator. The search ends here, so
            // a second effect of the same name stays.
            CAppEffectBase* pkEffect = *kIt;
            m_kEffects.erase(kIt);
            CAppObjectEffectServices::Get().ReleaseActorEffect(pkEffect);
            return;
        }
    }
}

void CAppAttachedEffectList::RemoveAll()
{
    // The list is emptied first so a hand-back that reaches the owner finds nothing left to release.
    std::vector<CAppEffectBase*> kEffects;
    kEffects.swap(m_kEffects);
    for (CAppEffectBase* pkEffect : kEffects)
        CAppObjectEffectServices::Get().ReleaseActorEffect(pkEffect);
}

void CAppAttachedEffectList::SetHidden(bool bHidden)
{
    // Only effects held at this moment are reached; one added later is not hidden by this call.
    for (CAppEffectBase* pkEffect : m_kEffects)
        CAppObjectEffectServices::Get().SetActorEffectHidden(pkEffect, bHidden);
}

void CAppAttachedEffectList::Update(float fTime, float fDelta)
{
    // Finished effects are collected first, because RemoveEffect erases from the vector being
    // walked and would invalidate the loop's iterators.
    std::vector<CAppEffectBase*> kFinished;
    for (CAppEffectBase* pkEffect : m_kEffects)
        if (CAppObjectEffectServices::Get().UpdateActorEffect(pkEffect, fTime, fDelta))
            kFinished.push_back(pkEffect);
    for (CAppEffectBase* pkEffect : kFinished)
        RemoveEffect(pkEffect);
}
