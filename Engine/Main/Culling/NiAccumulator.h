// NiAccumulator: collects visible geometry over a frame and draws it when the frame's other geometry is done.
//
// The renderer's render-list processor: BeginAccumulation stores the frame's camera (not referenced),
// AddVisibleSet receives whole visible sets, EndAccumulation draws what was collected and clears the camera.
// No streamed members of its own. Main thread.
#pragma once

#include "NiObject.h"

class NiCamera;
class NiVisibleArray;

class NiAccumulator : public NiObject
{
    NiDeclareTypeRecord(NiAccumulator, NiObject)

public:
    ~NiAccumulator() override;

    NiAccumulator(const NiAccumulator&) = delete;
    NiAccumulator& operator=(const NiAccumulator&) = delete;

    // Any other object counts as equal: an accumulator has no state worth comparing.
    bool EqualsObject(const NiObject* pkObject) const override;

    // Stores the camera of the frame.
    virtual void BeginAccumulation(NiCamera* pkCamera);
    // Clears the camera.
    virtual void EndAccumulation();
    virtual void AddVisibleSet(NiVisibleArray* pkVisibleSet) = 0;

    // The camera of the accumulation in progress, or null.
    NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    NiAccumulator();

    void CopyMembers(NiAccumulator* pkClone, NiCloningProcess& kCloning);

    NiCamera* m_pkCamera;
};

typedef NiRefPtr<NiAccumulator> NiAccumulatorPtr;
