// NiBoolTimelineInterpolator: a bool interpolator that reports a toggle lying between two evaluations, so that a
// short on- or off-pulse is not skipped by a large time step. The two timeline fields are neither streamed nor
// compared, and start at 0 in a clone. Main thread.
#pragma once

#include "NiBoolInterpolator.h"

class NiBoolTimelineInterpolator : public NiBoolInterpolator
{
    NiDeclareTypeRecord(NiBoolTimelineInterpolator, NiBoolInterpolator)

public:
    NiBoolTimelineInterpolator() = default;
    explicit NiBoolTimelineInterpolator(NiBoolData* pkData) : NiBoolInterpolator(pkData) {}
    explicit NiBoolTimelineInterpolator(bool bPose) : NiBoolInterpolator(bPose) {}

    bool EvaluateBool(float fTime, NiObjectNET* pkTarget, bool& bOut) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_uiPrevKeyHint = 0;
    std::uint8_t m_bPrevKeyValue = 0;
};
