// NiRotData: a shared, streamable array of rotation keys (one channel), owned and freed by the object.
//
// Created empty by its class factory or by an interpolator's SetKeys; shared by interpolators and their clones.
// Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiRotData : public NiSingleKeyData<PAYLOAD_ROTATION>
{
    NiDeclareTypeRecord(NiRotData, NiObject)

public:
    NiRotData() = default;
};
