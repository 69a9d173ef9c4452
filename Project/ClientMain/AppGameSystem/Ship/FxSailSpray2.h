// FxSailSpray2: the sail wake of kind 2, heavier spray of the second kind. Its shared data exists between the ocean
// stage's CreateSharedData and ReleaseSharedData calls (both may be called again; a second create keeps the data). Main
// thread only.
#pragma once

#include "FxSailWake.h"

class FxSailSpray2 : public FxSailWake
{
public:
    static constexpr int32_t KIND = 2;

    FxSailSpray2(NiNode* pkAttachNode, int32_t iCount) : FxSailWake(pkAttachNode, 1.0f, iCount) {}
    int32_t GetKind() const override { return KIND; }

    static void CreateSharedData() { ms_bSharedData = true; }
    static void ReleaseSharedData() { ms_bSharedData = false; }
    static bool HasSharedData() { return ms_bSharedData; }

private:
    static inline bool ms_bSharedData = false;
};
