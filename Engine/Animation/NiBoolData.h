// NiBoolData: a shared, streamable array of bool keys (one channel), owned and freed by the object. Files
// before 10.1.0.104 store no kind: their keys read as HOLDKEY, and are saved back with the kind.
//
// Created empty by its class factory or by an interpolator's SetKeys; shared by interpolators and their clones.
// Main thread.
#pragma once

#include "NiKeyChannelData.h"

class NiBoolData : public NiSingleKeyData<PAYLOAD_BOOL>
{
    NiDeclareTypeRecord(NiBoolData, NiObject)

public:
    NiBoolData() = default;
};
