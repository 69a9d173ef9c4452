// NiBackToFrontAccumulator: an accumulator that sorts what it collects by depth along the camera's view
// direction and draws it back to front (farthest first) at the end of the accumulation.
//
// Depths are the dot products of the view direction with the geometry's world-bound centres (only the order
// matters, so the camera position is not subtracted); equal depths may come out in either order. The sort
// arrays are kept between frames and only grow. Without a current renderer EndAccumulation leaves everything
// as it is. Main thread.
#pragma once

#include "NiAccumulator.h"
#include "NiTPointerList.h"

#include <cstdint>

class NiGeometry;

class NiBackToFrontAccumulator : public NiAccumulator
{
    NiDeclareTypeRecord(NiBackToFrontAccumulator, NiAccumulator)

public:
    ~NiBackToFrontAccumulator() override;

    NiBackToFrontAccumulator(const NiBackToFrontAccumulator&) = delete;
    NiBackToFrontAccumulator& operator=(const NiBackToFrontAccumulator&) = delete;

    bool EqualsObject(const NiObject* pkObject) const override;

    // Sorts, draws every listed geometry farthest first (DrawNow), empties the list and clears the camera.
    void EndAccumulation() override;
    // Lists every geometry of the set, in set order.
    void AddVisibleSet(NiVisibleArray* pkVisibleSet) override;

    // The number of geometries waiting to be drawn.
    std::uint32_t GetListedCount() const { return m_kItems.GetCount(); }

protected:
    NiBackToFrontAccumulator();

    // Fills the sort arrays from the list and sorts them by ascending depth.
    virtual void SortByDepth();
    // The sort of SortByDepth, by the depth of each bound's centre or, with bNearestPoint, of its nearest point
    // (the centre's depth less the radius).
    void SortListedByDepth(bool bNearestPoint);
    // Quicksort of the sort arrays over [iFirst, iLast] by ascending depth (median-of-three pivot).
    void SortObjectsByDepth(std::int32_t iFirst, std::int32_t iLast);
    // Makes the sort arrays hold at least uiCount entries.
    void ReserveSortArrays(std::uint32_t uiCount);

    NiTPointerList<NiGeometry*> m_kItems;
    std::uint32_t m_uiNumItems;
    std::uint32_t m_uiMaxItems;
    NiGeometry** m_ppkItems;
    float* m_pfDepths;
    std::uint32_t m_uiCurrItem;
};
