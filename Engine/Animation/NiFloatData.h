// NiFloatData: a shared, streamable array of float keys (one channel), owned and freed by the object.
//
// Created empty by its class factory or by an interpolator's SetKeys; shared by interpolators and their clones.
// Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiFloatData : public NiSingleKeyData<PAYLOAD_FLOAT>
{
    NiDeclareTypeRecord(NiFloatData, NiObject)

public:
    NiFloatData() = default;
    // Takes the array like ReplaceKeyArray without freeing the current one (its ownership went elsewhere).
    void AttachKeyArray(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiKind)
    {
        GetChannel(0).Attach(pkKeys, uiCount, uiKind);
    }
};
