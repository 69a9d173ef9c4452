// NiBoolInterpolator: a bool from the keys of an NiBoolData object, or its pose value without keys.
//
// The value is a byte: 0 false, 1 true, 2 invalid (the default pose). Clones share the data object. Main thread.
#pragma once

#include "NiBoolData.h"
#include "NiTKeyInterpolator.h"

class NiBoolInterpolator : public NiTKeyInterpolator<std::uint8_t, NiBoolData, PAYLOAD_BOOL>
{
    NiDeclareTypeRecord(NiBoolInterpolator, NiKeyBasedInterpolator)

public:
    NiBoolInterpolator();
    explicit NiBoolInterpolator(NiBoolData* pkData);
    explicit NiBoolInterpolator(bool bPose);

    // Hands the array to the data object (made when missing), freeing its previous array; a count of 0 empties the
    // existing data's keys.
    void SetKeys(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        SetKeyArray(pkKeys, uiCount, uiKind, true);
    }

    bool EvaluateBool(float fTime, NiObjectNET* pkTarget, bool& bOut) override;
    bool ProducesBool() const override { return true; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    // The last steps of a bool evaluation: false for an invalid value, else the value (and the time kept).
    bool FinishEvaluation(float fTime, bool bNewTime, bool& bOut);
};
