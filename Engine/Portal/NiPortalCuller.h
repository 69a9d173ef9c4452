// NiPortalCuller: the culler a room group uses inside its rooms.
//
// Geometry hands itself to AppendVisible (the culler is built with the append hook on and no visible set of its
// own); geometry already appended in the current cull is passed over, so what is seen through several portals
// is drawn once. CullScene forgets the appended set before it culls. Owned by its room group; main thread.
#pragma once

#include "NiFrustumCuller.h"
#include "NiTPointerMap.h"

class NiCamera;
class NiGeometry;
class NiVisibleArray;

class NiPortalCuller : public NiFrustumCuller
{
public:
    // Buckets of the set of appended geometry.
    static constexpr std::uint32_t APPENDED_HASH_SIZE = 37;

    NiPortalCuller();
    ~NiPortalCuller() override;

    void CullScene(NiCamera* pkCamera, NiAVObject* pkRoot, NiVisibleArray* pkVisibleSet) override;
    void AppendVisible(NiGeometry& kGeometry) override;

    // Number of geometry appended in the current (or last) cull.
    std::uint32_t GetAppendedCount() const { return m_kAppended.GetCount(); }

private:
    NiTPointerMap<const NiGeometry*, bool> m_kAppended;
};
