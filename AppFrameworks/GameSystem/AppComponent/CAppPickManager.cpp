/*
 * Casts rays into a scene through one shared picker and hands out its hits, nearest first.
 * PickFromWindow turns a window point into a ray and passes it to PickRay, while PickSegment also
 * limits the reach. All picks fill the same hit list, which a later pick changes, so results must
 * be used before then.
 */
#include "CAppPickManager.h"

#include "NiCamera.h"
#include "NiRayPicker.h"

CAppPickManager::CAppPickManager() : m_pkPicker(std::make_unique<NiRayPicker>())
{
    ms_pkInstance = this;
    m_pkPicker->m_eHitMode = NiRayPicker::ALL_HITS;
    m_pkPicker->m_eHitOrder = NiRayPicker::SORTED_HITS;
    m_pkPicker->m_eResultSpace = NiRayPicker::WORLD_SPACE;
}

CAppPickManager::~CAppPickManager() = default;

CAppPickManager* CAppPickManager::GetInstance()
{
    // The constructor stores the instance itself, so the result of new needs no assignment.
    if (!ms_pkInstance)
        new CAppPickManager();
    return ms_pkInstance;
}

void CAppPickManager::SetRoot(NiAVObject* pkRoot)
{
    m_pkPicker->m_spTarget = pkRoot;
}

NiAVObject* CAppPickManager::GetRoot() const
{
    return m_pkPicker->m_spTarget;
}

void CAppPickManager::ClearResults()
{
    m_pkPicker->ClearHits();
}

NiRayPickHitList& CAppPickManager::GetResults()
{
    return m_pkPicker->m_kHits;
}

NiRayPickHit* CAppPickManager::PickFromWindow(NiCamera* pkCamera, int iX, int iY, bool bAppend)
{
    NiVector3 kOrigin(0.0f, 0.0f, 0.0f);
    NiVector3 kDirection(0.0f, 0.0f, 0.0f);
    if (!pkCamera || !pkCamera->WindowPointToRay(iX, iY, kOrigin, kDirection))
        return nullptr;
    return PickRay(kOrigin, kDirection, bAppend);
}

NiRayPickHit* CAppPickManager::PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, bool bAppend)
{
    m_pkPicker->m_eHitOrder = NiRayPicker::SORTED_HITS;
    if (!m_pkPicker->PickObjects(&kOrigin, &kDirection, bAppend))
        return nullptr;
    NiRayPickHitList& kHits = m_pkPicker->m_kHits;
    // Appended hits are sorted together with the earlier ones.
    if (kHits.GetHitsInUse() > 1)
        kHits.SortByDistance();
    // When appending, the nearest hit may come from an earlier pick.
    return kHits.GetHitsInUse() > 0 ? kHits.GetAt(0) : nullptr;
}

NiRayPickHitList* CAppPickManager::PickSegment(const NiVector3& kStart, const NiVector3& kEnd, bool bAppend)
{
    m_pkPicker->m_eHitOrder = NiRayPicker::SORTED_HITS;
    NiVector3 kDirection = kEnd - kStart;
    // The length must be taken before the direction is made a unit vector; it is the limit for hit
    // distances below.
    const float fLength = kDirection.Length();
    kDirection.UnitizeFast();
    if (!bAppend)
        m_pkPicker->ClearHits();
    NiRayPickHitList& kHits = m_pkPicker->m_kHits;
    if (!m_pkPicker->PickObjects(&kStart, &kDirection, bAppend))
        return bAppend ? &kHits : nullptr;
    if (kHits.GetHitsInUse() > 1)
        kHits.SortByDistance();
    // Only the nearest hit is tested. For a length of 10, hits at 4 and 15 are both returned,
    // while a lone hit at 12 empties the list, appended hits included.
    if (kHits.GetHitsInUse() > 0 && kHits.GetAt(0)->m_fDistance > fLength)
    {
        m_pkPicker->ClearHits();
        return nullptr;
    }
    return &kHits;
}
