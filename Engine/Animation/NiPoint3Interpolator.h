// NiPoint3Interpolator: a position from the keys of an NiPosData object, or its pose value without keys.
//
// Every constructor leaves the pose invalid unless given one. Clones share the data object. Main thread.
#pragma once

#include "NiPosData.h"
#include "NiTKeyInterpolator.h"

class NiPoint3Interpolator : public NiTKeyInterpolator<NiVector3, NiPosData, PAYLOAD_POINT3>
{
    NiDeclareTypeRecord(NiPoint3Interpolator, NiKeyBasedInterpolator)

public:
    NiPoint3Interpolator();
    explicit NiPoint3Interpolator(NiPosData* pkData);
    explicit NiPoint3Interpolator(const NiVector3& kPose);
    // Hands the array to the data object (made when missing) without freeing its previous array; a count of 0
    // empties the existing data's keys.
    void SetKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        SetKeyArray(pkKeys, uiCount, uiKind, false);
    }

    bool EvaluatePoint3(float fTime, NiObjectNET* pkTarget, NiVector3& kOut) override;
    bool ProducesPoint3() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
