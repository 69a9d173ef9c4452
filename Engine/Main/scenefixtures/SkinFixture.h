// A skinned setup of two bones under a root parent, built with the engine's classes, for the skinning tests and the
// scene fuzzer's skin seed:
//   root parent  world translation (0, 0, 2); skin transform translation (0, 0, 1): T moves z by -1
//   bone 0       "zeta", world translation (10, 0, 0); skin-to-bone identity; bound centre (1, 0, 0) radius 1
//   bone 1       "alpha", world rotation x -> y, scale 2, translation (0, 5, 0); skin-to-bone translation
//                (1, 0, 0); bound centre (0, 0, 0) radius 2
// Vertex 0 = (1, 2, 3): bone 0 weight 0.25, bone 1 weight 0.75. Vertex 1 = (0, 0, 0): bone 1 weight 1. Bone 0 also
// names vertex 5, which a two-vertex mesh lacks. The engine must be started before one is made.
#pragma once

#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"

struct TwoBoneSkin
{
    TwoBoneSkin();

    NiRefPtr<NiNode> m_spRoot, m_spBone0, m_spBone1;
    NiRefPtr<NiSkinData> m_spData;
    NiRefPtr<NiSkinInstance> m_spInstance;
};
