// NiColorInterpolator: an RGBA colour from the keys of an NiColorData object, or its pose value without keys.
//
// Every constructor leaves the pose invalid unless given one. Clones share the data object. Main thread.
#pragma once

#include "NiColorData.h"
#include "NiTKeyInterpolator.h"

class NiColorInterpolator : public NiTKeyInterpolator<NiColorA, NiColorData, PAYLOAD_COLOR>
{
    NiDeclareTypeRecord(NiColorInterpolator, NiKeyBasedInterpolator)

public:
    NiColorInterpolator();
    explicit NiColorInterpolator(NiColorData* pkData);
    explicit NiColorInterpolator(const NiColorA& kPose);

    bool EvaluateColor(float fTime, NiObjectNET* pkTarget, NiColorA& kOut) override;
    bool ProducesColor() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
