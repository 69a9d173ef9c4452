/*
 * Adds the geometry met in one portal cull to the caller's visible set, with a map keyed by object
 * address to keep out repeats.
 */
#include "NiPortalCuller.h"

#include "NiVisibleArray.h"

NiPortalCuller::NiPortalCuller() : NiFrustumCuller(nullptr, true), m_kAppended(APPENDED_HASH_SIZE) {}

NiPortalCuller::~NiPortalCuller() = default;

void NiPortalCuller::CullScene(NiCamera* pkCamera, NiAVObject* pkRoot, NiVisibleArray* pkVisibleSet)
{
    m_kAppended.RemoveAll();
    NiFrustumCuller::CullScene(pkCamera, pkRoot, pkVisibleSet);
}

void NiPortalCuller::AppendVisible(NiGeometry& kGeometry)
{
    bool bSeen = false;
    if (m_kAppended.GetAt(&kGeometry, bSeen))
        return;
    NiVisibleArray* pkVisibleSet = GetVisibleSet();
    if (!pkVisibleSet)
        return;
    // Marked only when a visible set exists, so geometry turned away without one can still be
    // added later.
    m_kAppended.SetAt(&kGeometry, true);
    pkVisibleSet->Add(&kGeometry);
}
