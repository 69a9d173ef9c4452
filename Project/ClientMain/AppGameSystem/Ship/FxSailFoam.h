// FxSailFoam: the sail wake of kind 0, foam that spreads behind the hull. Its shared data exists between the ocean
// stage's CreateSharedData and ReleaseSharedData calls (both may be called again; a second create keeps the data). Main
// thread only.
#pragma once

#include "FxSailWake.h"

class FxSailFoam : public FxSailWake
{
public:
    static constexpr int32_t KIND = 0;

    using FxSailWake::FxSailWake;
    int32_t GetKind() const override { return KIND; }

    static void CreateSharedData() { ms_bSharedData = true; }
    static void ReleaseSharedData() { ms_bSharedData = false; }
    static bool HasSharedData() { return ms_bSharedData; }

private:
    static inline bool ms_bSharedData = false;
};
