// NiColorData: a shared, streamable array of colour keys (one channel), owned and freed by the object.
//
// Created empty by its class factory or by an interpolator's SetKeys; shared by interpolators and their clones.
// Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiColorData : public NiSingleKeyData<PAYLOAD_COLOR>
{
    NiDeclareTypeRecord(NiColorData, NiObject)

public:
    NiColorData() = default;
};
