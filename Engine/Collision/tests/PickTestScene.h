// Small scenes for the picking tests and the collision benchmark: triangle meshes built from arrays.
#pragma once

#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiVector2.h"

#include <cstring>
#include <vector>

template <class T> T* CopyToEngine(const std::vector<T>& kValues)
{
    if (kValues.empty())
        return nullptr;
    auto* pkCopy = static_cast<T*>(NiEngineAlloc(sizeof(T) * kValues.size()));
    std::memcpy(static_cast<void*>(pkCopy), kValues.data(), sizeof(T) * kValues.size());
    return pkCopy;
}

// A triangle list over the vertices; normals, colours and texture coordinates are optional (empty: none).
inline NiRefPtr<NiTriShape> MakeMesh(const std::vector<NiVector3>& kVertices,
                                     const std::vector<std::uint16_t>& kIndices,
                                     const std::vector<NiVector3>& kNormals = {},
                                     const std::vector<NiColorA>& kColors = {},
                                     const std::vector<NiVector2>& kTexCoords = {})
{
    return new NiTriShape(static_cast<std::uint16_t>(kVertices.size()), CopyToEngine(kVertices), CopyToEngine(kNormals),
                          CopyToEngine(kColors), CopyToEngine(kTexCoords), kTexCoords.empty() ? 0 : 1, 0,
                          static_cast<std::uint16_t>(kIndices.size() / 3), CopyToEngine(kIndices));
}

// One triangle in the plane z = fZ facing +z (its front face is seen from above), at (x, y).
inline NiRefPtr<NiTriShape> MakeFloorTriangle(float fX, float fY, float fZ)
{
    return MakeMesh({NiVector3(fX - 1, fY - 1, fZ), NiVector3(fX + 1, fY - 1, fZ), NiVector3(fX, fY + 1, fZ)},
                    {0, 1, 2});
}
