// NiFrontToBackAccumulator: an accumulator that draws what it collects nearest first, so that opaque geometry
// fills the depth buffer early and hidden pixels are rejected before shading.
//
// Sorts the listed geometry by the depth of its world-bound centre along the camera's view direction, largest
// first; the base's end step draws the sorted array from its last entry to its first, so the nearest geometry is
// drawn first. Equal depths may come out in either order. The sort arrays live between frames and only grow.
// Main thread.
#pragma once

#include "NiBackToFrontAccumulator.h"

class NiFrontToBackAccumulator : public NiBackToFrontAccumulator
{
    NiDeclareTypeRecord(NiFrontToBackAccumulator, NiBackToFrontAccumulator)

public:
    NiFrontToBackAccumulator();
    ~NiFrontToBackAccumulator() override;

    NiFrontToBackAccumulator(const NiFrontToBackAccumulator&) = delete;
    NiFrontToBackAccumulator& operator=(const NiFrontToBackAccumulator&) = delete;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;

    // The sorted order of the last accumulation, as drawn (the entry drawn first at index 0); for tests.
    std::uint32_t GetSortedCount() const { return m_uiNumItems; }

protected:
    void SortByDepth() override;
};

typedef NiRefPtr<NiFrontToBackAccumulator> NiFrontToBackAccumulatorPtr;
