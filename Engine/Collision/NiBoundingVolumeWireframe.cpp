/*
 * Turns a collision volume into a debug line mesh. The entry point chooses a builder by the
 * volume's kind; the box builder computes eight world-space corners, moves them into the parent's
 * space when the parent has an inverse, and expands them into coloured vertex pairs. The vertices
 * are a snapshot, so a later change of the volume needs a new mesh.
 */
#include "NiBoundingVolumeWireframe.h"

#include "NiAVObject.h"
#include "NiBoxVolume.h"
#include "NiColor.h"
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiLines.h"
#include "NiSpatialTransform.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"

#include <cstdint>
#include <new>

namespace
{
constexpr std::uint16_t s_usBoxCorners = 8;
constexpr std::uint16_t s_usBoxEdges = 12;

// Corner i of the box takes the sign of axis k from bit k of i (set: +, clear: -).
void ComputeBoxCorners(const NiBoxVolume& kBox, float fScale, NiVector3* pkCorners)
{
    for (std::uint16_t i = 0; i < s_usBoxCorners; i++)
    {
        NiVector3 kCorner = kBox.GetCenter();
        for (unsigned int k = 0; k < NiBoxVolume::AXIS_COUNT; k++)
        {
            // Corner 5 is binary 101, so it lies on the plus side of axes 0 and 2 and on the minus
            // side of axis 1.
            const float fReach = kBox.GetExtent(k) * fScale;
            kCorner += kBox.GetAxis(k) * (((i >> k) & 1u) ? fReach : -fReach);
        }
        pkCorners[i] = kCorner;
    }
}

// Writes the twelve edges as vertex pairs: for each axis k, the four corner pairs that differ only in bit k.
NiRefPtr<NiGeometry> CreateBoxWireframe(const NiBoxVolume& kBox, const NiColor& kColor, float fScale,
                                        const NiAVObject* pkParent)
{
    NiVector3 akCorners[s_usBoxCorners];
    ComputeBoxCorners(kBox, fScale, akCorners);

    if (pkParent && pkParent->GetWorldScale() != 0.0f)
    {
        NiSpatialTransform kToParent;
        // Attaching the mesh applies the parent's transform again, so it is undone here. With a
        // parent at (10, 0, 0), scale 2 and no rotation, the world corner (12, 0, 0) becomes 0.5 *
        // 12 - 5 = 1 on x, and the parent later maps it back to 2 * 1 + 10 = 12.
        pkParent->GetWorldTransform().Invert(kToParent);
        for (NiVector3& kCorner : akCorners)
            kCorner = kToParent.m_fScale * (kToParent.m_kRotate * kCorner) + kToParent.m_kTranslate;
    }

    constexpr std::uint16_t usVertices = s_usBoxEdges * 2;
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
    auto* pkColor = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * usVertices));
    // Either allocation can fail alone, so both pointers are released before giving up; otherwise
    // the one that succeeded would leak.
    if (!pkVertex || !pkColor)
    {
        NiEngineFree(pkVertex);
        NiEngineFree(pkColor);
        return nullptr;
    }

    std::uint16_t usNext = 0;
    for (unsigned int k = 0; k < NiBoxVolume::AXIS_COUNT; k++)
    {
        const std::uint16_t usBit = static_cast<std::uint16_t>(1u << k);
        for (std::uint16_t i = 0; i < s_usBoxCorners; i++)
        {
            // Each edge starts at its corner with the bit clear. Without the skip, the loop would
            // write more than the 24 vertices allocated. Axis 0 gives the pairs 0-1, 2-3, 4-5 and
            // 6-7.
            if (i & usBit)
                continue;
            new (&pkVertex[usNext++]) NiVector3(akCorners[i]);
            new (&pkVertex[usNext++]) NiVector3(akCorners[i | usBit]);
        }
    }
    for (std::uint16_t i = 0; i < usVertices; i++)
        new (&pkColor[i]) NiColorA(kColor.r, kColor.g, kColor.b, 1.0f);

    // Without connection flags the lines data pairs the vertices into separate segments 0-1, 2-3, ...
    NiRefPtr<NiLines> spLines = new NiLines(usVertices, pkVertex, pkColor, nullptr, 0, 0, nullptr);

    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spLines->AddRenderProperty(spVertexColor);

    NiRefPtr<NiWireframeProperty> spWireframe = new NiWireframeProperty;
    spWireframe->SetWireframe(true);
    spLines->AddRenderProperty(spWireframe);

    return spLines;
}
} // namespace

NiRefPtr<NiGeometry> CreateBoundingVolumeWireframe(const NiCollisionVolume* pkVolume, const NiColor& kColor,
                                                   float fScale, const NiAVObject* pkParent)
{
    if (!pkVolume)
        return nullptr;
    if (pkVolume->GetKind() == NiCollisionVolume::BOX_BV)
        return CreateBoxWireframe(static_cast<const NiBoxVolume&>(*pkVolume), kColor, fScale, pkParent);
    return nullptr;
}
