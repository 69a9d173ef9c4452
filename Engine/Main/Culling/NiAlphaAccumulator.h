// NiAlphaAccumulator: the back-to-front accumulator for alpha-blended geometry.
//
// Geometry whose alpha property has blending off is drawn at once, as is geometry whose alpha property asks not
// to be sorted (while that request is observed) and geometry marked by a sort-adjust node; the rest is sorted
// and drawn farthest first at the end of the accumulation. Depths may be taken at the nearest point of each
// bound instead of its centre. Streamed under its own name and the legacy name "NiClusterAccumulator"; neither
// option is streamed. Main thread.
#pragma once

#include "NiBackToFrontAccumulator.h"

class NiAlphaAccumulator : public NiBackToFrontAccumulator
{
    NiDeclareTypeRecord(NiAlphaAccumulator, NiBackToFrontAccumulator)

public:
    NiAlphaAccumulator();
    ~NiAlphaAccumulator() override;

    NiAlphaAccumulator(const NiAlphaAccumulator&) = delete;
    NiAlphaAccumulator& operator=(const NiAlphaAccumulator&) = delete;

    // Draws opaque, no-sort and sort-marked geometry at once; lists the rest for sorting.
    void AddVisibleSet(NiVisibleArray* pkVisibleSet) override;

    // Whether the alpha property's no-sort flag is honoured (default true).
    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool bObserve) { m_bObserveNoSortHint = bObserve; }
    // Whether depths are taken at the nearest point of each bound (default false: the centre).
    bool GetSortByClosestPoint() const { return m_bSortByClosestPoint; }
    void SetSortByClosestPoint(bool bClosest) { m_bSortByClosestPoint = bClosest; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;

protected:
    void SortByDepth() override;
    void CopyMembers(NiAlphaAccumulator* pkClone, NiCloningProcess& kCloning);

    bool m_bObserveNoSortHint;
    bool m_bSortByClosestPoint;
};

typedef NiRefPtr<NiAlphaAccumulator> NiAlphaAccumulatorPtr;
