// Pick targets for the mouse-picking tests and benchmark: a 400-wide triangle standing across the x axis, pickable
// from either side, under an object node placed at the distance along x (moved sideways by fSide).
#pragma once

#include <cstdint>
#include <cstring>

#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiTriShape.h"

namespace PickFixtures
{
inline NiTriShape* MakeWall()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(0.0f, -200.0f, -200.0f);
    pkVertices[1] = NiVector3(0.0f, 200.0f, -200.0f);
    pkVertices[2] = NiVector3(0.0f, 0.0f, 200.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 6));
    const std::uint16_t ausList[] = {0, 1, 2, 0, 2, 1};
    std::memcpy(pusList, ausList, sizeof(ausList));
    return new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
}

// A node holding a wall at (fDistance, fSide, 0), updated.
inline NiNode* MakeWallNode(float fDistance, float fSide)
{
    NiNode* pkNode = new NiNode;
    pkNode->AddChildNode(MakeWall());
    pkNode->SetTranslate(NiVector3(fDistance, fSide, 0.0f));
    pkNode->Update(0.0f);
    return pkNode;
}
} // namespace PickFixtures
