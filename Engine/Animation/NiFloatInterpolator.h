// NiFloatInterpolator: a float from the keys of an NiFloatData object, or its pose value without keys.
//
// Every constructor leaves the pose invalid unless given one. Clones share the data object. Main thread.
#pragma once

#include "NiFloatData.h"
#include "NiTKeyInterpolator.h"

class NiFloatInterpolator : public NiTKeyInterpolator<float, NiFloatData, PAYLOAD_FLOAT>
{
    NiDeclareTypeRecord(NiFloatInterpolator, NiKeyBasedInterpolator)

public:
    NiFloatInterpolator();
    explicit NiFloatInterpolator(NiFloatData* pkData);
    explicit NiFloatInterpolator(const float& kPose);
    // Hands the array to the data object (made when missing): SetKeys frees the data's previous array, AttachKeys
    // does not (its ownership went elsewhere). A count of 0 empties the existing data's keys.
    void SetKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        SetKeyArray(pkKeys, uiCount, uiKind, true);
    }
    void AttachKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        SetKeyArray(pkKeys, uiCount, uiKind, false);
    }

    bool EvaluateFloat(float fTime, NiObjectNET* pkTarget, float& kOut) override;
    bool ProducesFloat() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
