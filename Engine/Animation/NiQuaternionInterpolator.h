// NiQuaternionInterpolator: a rotation from the keys of an NiRotData object, or its pose value without keys.
//
// Every constructor leaves the pose invalid unless given one. Clones share the data object. Main thread.
#pragma once

#include "NiRotData.h"
#include "NiTKeyInterpolator.h"

class NiQuaternionInterpolator : public NiTKeyInterpolator<NiQuat, NiRotData, PAYLOAD_ROTATION>
{
    NiDeclareTypeRecord(NiQuaternionInterpolator, NiKeyBasedInterpolator)

public:
    // The invalid rotation of quaternion interpolators (every component -3.4028235e38).
    static constexpr NiQuat INVALID_ROTATION{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiQuaternionInterpolator();
    explicit NiQuaternionInterpolator(NiRotData* pkData);
    explicit NiQuaternionInterpolator(const NiQuat& kPose);

    bool EvaluateQuaternion(float fTime, NiObjectNET* pkTarget, NiQuat& kOut) override;
    bool ProducesQuaternion() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
