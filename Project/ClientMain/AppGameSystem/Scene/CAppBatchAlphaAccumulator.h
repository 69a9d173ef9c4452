// CAppBatchAlphaAccumulator: an alpha accumulator that draws its sorted geometry in runs sharing one texturing
// property, each run as one renderer batch, so that many small pieces with one texture cost one draw.
//
// A geometry with a morph controller is always a run of its own; geometry without a texturing property starts a
// run that collects nothing else. Reports the alpha accumulator's type record. Main thread.
#pragma once

#include "NiAlphaAccumulator.h"
#include "NiVisibleArray.h"

class NiRenderer;

class CAppBatchAlphaAccumulator : public NiAlphaAccumulator
{
public:
    CAppBatchAlphaAccumulator();
    ~CAppBatchAlphaAccumulator() override;

    // Sorts and draws through FinishAccumulating; without a current renderer everything stays listed.
    void EndAccumulation() override;
    // Draws the sorted entries in texture runs (nearest run last), each through RenderList.
    virtual void FinishAccumulating(NiRenderer* pkRenderer);
    // One renderer batch of the list's shapes or strips with the first geometry's states; nothing outside a
    // frame's drawing or for an empty list.
    virtual void RenderList(NiRenderer* pkRenderer, NiVisibleArray& kList);

protected:
    NiVisibleArray m_kRun;
};
