/*
 * Turns a collision volume into triangle shapes gathered under one node for viewing.
 * NiCreateVolumeGeometry picks a builder by the volume's kind and puts the render properties on
 * the top node, not on the shapes. Unions go through NiAddUnionGeometry, which calls itself for
 * nested unions; spheres, boxes and capsules share CreateSolidGeometry on both paths. A shape
 * builder sizes a ShapeArrays, returns null if allocation failed, fills vertices and triangles,
 * and ends with Build. Counts are fixed per builder, so array sizes, index tables and loops must
 * change together.
 */
#include "NiVolumeGeometry.h"

#include "NiBoxVolume.h"
#include "NiCollisionData.h"
#include "NiCollisionPairsDetail.h"
#include "NiColor.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"

#include <cmath>
#include <new>

namespace
{
using NiCollisionPairsDetail::Unit;

// Applied on top of the caller's scale for spheres and capsules only: a sphere of radius 2 at
// scale 1 gets its vertices at 2.1.
constexpr float s_fRoundScale = 1.05f;
constexpr float s_fInvSqrt2 = 0.70710678f;

// A shape over freshly allocated arrays the caller fills: positions only and a triangle list.
class ShapeArrays
{
public:
    // The object is constructed even when an allocation yields null, so callers must test IsValid
    // before writing. The memory is raw, hence the placement new for the vertices. The triangle
    // list stays unset, so every triangle must be written before Build.
    ShapeArrays(std::uint16_t usVertices, std::uint16_t usTriangles)
        : m_usVertices(usVertices), m_usTriangles(usTriangles),
          m_pkVertex(static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices))),
          m_pusList(static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3u * usTriangles)))
    {
        for (std::uint16_t i = 0; m_pkVertex && i < usVertices; i++)
            new (&m_pkVertex[i]) NiVector3(NiVector3::ZERO);
    }
    ~ShapeArrays()
    {
        NiEngineFree(m_pkVertex);
        NiEngineFree(m_pusList);
    }
    // A copy would hold the same two pointers, and both destructors would free them.
    ShapeArrays(const ShapeArrays&) = delete;
    ShapeArrays& operator=(const ShapeArrays&) = delete;

    bool IsValid() const { return m_pkVertex && m_pusList; }
    NiVector3& Vertex(std::uint32_t i) { return m_pkVertex[i]; }
    // Triangle t fills entries 3t to 3t + 2, so triangle 2 writes 6, 7 and 8. Neither t nor the
    // indices are checked against the counts.
    void Triangle(std::uint32_t t, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2)
    {
        m_pusList[3 * t] = static_cast<std::uint16_t>(i0);
        m_pusList[3 * t + 1] = static_cast<std::uint16_t>(i1);
        m_pusList[3 * t + 2] = static_cast<std::uint16_t>(i2);
    }
    // The shape takes the arrays.
    NiRefPtr<NiTriShape> Build()
    {
        if (!IsValid())
            return nullptr;
        NiRefPtr<NiTriShape> spShape =
            new NiTriShape(m_usVertices, m_pkVertex, nullptr, nullptr, nullptr, 0, 0, m_usTriangles, m_pusList);
        // Without the reset the destructor would free arrays the shape now owns. It also makes a
        // second Build return null.
        m_pkVertex = nullptr;
        m_pusList = nullptr;
        return spShape;
    }

private:
    std::uint16_t m_usVertices;
    std::uint16_t m_usTriangles;
    NiVector3* m_pkVertex;
    std::uint16_t* m_pusList;
};

// A unit vector at right angles to the unit vector kAxis: its cross product with the coordinate axis least
// aligned with it.
NiVector3 PerpendicularTo(const NiVector3& kAxis)
{
    const float fX = std::fabs(kAxis.x), fY = std::fabs(kAxis.y), fZ = std::fabs(kAxis.z);
    // The smallest component of a unit vector is at most 0.577 in size, so this cross product is
    // at least 0.816 long and normalises well; a nearly parallel axis would give almost zero. Ties
    // go to x, then y: (0, 0, 1) picks the x axis.
    const NiVector3& kLeast =
        fX <= fY && fX <= fZ ? NiVector3::UNIT_X : (fY <= fZ ? NiVector3::UNIT_Y : NiVector3::UNIT_Z);
    return Unit(NiVector3::Cross(kAxis, kLeast));
}

// Builds the drawing of a sphere, box or capsule; null for any other kind.
NiRefPtr<NiTriShape> CreateSolidGeometry(const NiCollisionVolume& kVolume, float fScale)
{
    // The casts rely on the kind matching the object's real class. Half-spaces fall to the
    // default, as their builder also needs a reference object; inside a union that null drops
    // them.
    switch (kVolume.GetKind())
    {
    case NiCollisionVolume::SPHERE_BV:
    {
        const auto& kSphere = static_cast<const NiSphereVolume&>(kVolume);
        return NiCreateSphereGeometry(kSphere.m_kCenter, kSphere.m_fRadius, fScale);
    }
    case NiCollisionVolume::BOX_BV:
        return NiCreateBoxGeometry(static_cast<const NiBoxVolume&>(kVolume).GetBox(), fScale);
    case NiCollisionVolume::CAPSULE_BV:
    {
        const auto& kCapsule = static_cast<const NiCapsuleVolume&>(kVolume);
        return NiCreateCapsuleGeometry(kCapsule.m_kSegmentOrigin, kCapsule.m_kSegmentDirection, kCapsule.m_fRadius,
                                       fScale);
    }
    default:
        return nullptr;
    }
}
} // namespace

NiRefPtr<NiTriShape> NiCreateBoxGeometry(const NiOrientedBox& kBox, float fScale)
{
    static constexpr float s_aafSign[8][3] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1},
                                              {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}};
    // Two triangles per face, counter-clockwise seen from outside when the box axes are
    // right-handed. The indices follow the corner order of s_aafSign, so neither table can be
    // reordered alone.
    static constexpr std::uint16_t s_aausTriangle[12][3] = {{3, 2, 1}, {3, 1, 0}, {0, 1, 5}, {0, 5, 4},
                                                            {4, 5, 6}, {4, 6, 7}, {7, 6, 2}, {7, 2, 3},
                                                            {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};
    ShapeArrays kArrays(8, 12);
    if (!kArrays.IsValid())
        return nullptr;
    for (std::uint32_t i = 0; i < 8; i++)
    {
        NiVector3& kVertex = kArrays.Vertex(i);
        // With half extents 1, 2, 3 and scale 2, corner 1 (signs +, +, -) lands at centre + 2 a0 +
        // 4 a1 - 6 a2.
        kVertex = kBox.m_kCenter;
        for (int k = 0; k < 3; k++)
            kVertex += kBox.m_akAxis[k] * (s_aafSign[i][k] * (fScale * kBox.m_afExtent[k]));
    }
    for (std::uint32_t t = 0; t < 12; t++)
        kArrays.Triangle(t, s_aausTriangle[t][0], s_aausTriangle[t][1], s_aausTriangle[t][2]);
    return kArrays.Build();
}

NiRefPtr<NiTriShape> NiCreateSphereGeometry(const NiVector3& kCenter, float fRadius, float fScale)
{
    // The golden ratio, about 1.618: (±phi, ±1, 0) and its cyclic shifts are the corners of a
    // regular icosahedron, not yet of unit length.
    const float fPhi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const NiVector3 akBase[12] = {{fPhi, 1, 0}, {-fPhi, 1, 0}, {fPhi, -1, 0}, {-fPhi, -1, 0},
                                  {1, 0, fPhi}, {1, 0, -fPhi}, {-1, 0, fPhi}, {-1, 0, -fPhi},
                                  {0, fPhi, 1}, {0, -fPhi, 1}, {0, fPhi, -1}, {0, -fPhi, -1}};
    static constexpr std::uint16_t s_aausFace[20][3] = {{0, 8, 4},  {0, 5, 10}, {2, 4, 9},  {2, 11, 5}, {1, 6, 8},
                                                        {1, 10, 7}, {3, 9, 6},  {3, 7, 11}, {0, 10, 8}, {1, 8, 10},
                                                        {2, 9, 11}, {3, 11, 9}, {4, 2, 0},  {5, 0, 2},  {6, 1, 3},
                                                        {7, 3, 1},  {8, 6, 4},  {9, 4, 6},  {10, 5, 7}, {11, 7, 5}};
    // 12 corners plus 3 midpoints for each of 20 faces. Neighbouring faces store their own copies
    // of a shared edge's midpoint, so no edge lookup is needed.
    ShapeArrays kArrays(72, 80);
    if (!kArrays.IsValid())
        return nullptr;
    for (std::uint32_t i = 0; i < 12; i++)
        kArrays.Vertex(i) = Unit(akBase[i]);
    for (std::uint32_t f = 0; f < 20; f++)
    {
        const std::uint32_t i0 = s_aausFace[f][0], i1 = s_aausFace[f][1], i2 = s_aausFace[f][2];
        // Face f owns vertices 12 + 3f to 14 + 3f; face 19 ends at 71. They are the midpoints of
        // i0-i1, i1-i2 and i0-i2, pushed out to the unit sphere. All four triangles keep the
        // face's winding.
        const std::uint32_t m = 12 + 3 * f;
        kArrays.Vertex(m) = Unit(kArrays.Vertex(i0) + kArrays.Vertex(i1));
        kArrays.Vertex(m + 1) = Unit(kArrays.Vertex(i2) + kArrays.Vertex(i1));
        kArrays.Vertex(m + 2) = Unit(kArrays.Vertex(i0) + kArrays.Vertex(i2));
        kArrays.Triangle(4 * f, i0, m, m + 2);
        kArrays.Triangle(4 * f + 1, i1, m + 1, m);
        kArrays.Triangle(4 * f + 2, i2, m + 2, m + 1);
        kArrays.Triangle(4 * f + 3, m, m + 1, m + 2);
    }
    // Scaling and moving wait until here because the midpoints are normalised about the origin;
    // around kCenter, Unit would not put them on the sphere.
    const float fReach = s_fRoundScale * fScale * fRadius;
    for (std::uint32_t i = 0; i < 72; i++)
        kArrays.Vertex(i) = kCenter + kArrays.Vertex(i) * fReach;
    return kArrays.Build();
}

NiRefPtr<NiTriShape> NiCreateCapsuleGeometry(const NiVector3& kOrigin, const NiVector3& kDirection, float fRadius,
                                             float fScale)
{
    // A zero segment has no axis to build rings around, and Unit below needs a direction.
    if (kDirection == NiVector3::ZERO)
        return NiCreateSphereGeometry(kOrigin, fRadius, fScale);
    const float fB = s_fRoundScale * fScale;
    const float fF = fB * fRadius;
    const NiVector3 kA = Unit(kDirection);
    const NiVector3 kP0 = kOrigin - (kDirection + kA * fF) * (fB - 1.0f);
    const NiVector3 kP1 = kOrigin + kDirection * fB;
    const NiVector3 kSide = PerpendicularTo(kA);
    // kU and kW are perpendicular to the axis and to each other, and as long as the drawn radius,
    // so kU sin t + kW cos t runs round a circle of that radius.
    const NiVector3 kU = kSide * fF;
    const NiVector3 kW = Unit(NiVector3::Cross(kSide, kA)) * fF;

    ShapeArrays kArrays(66, 128);
    if (!kArrays.IsValid())
        return nullptr;
    for (std::uint32_t i = 0; i < 16; i++)
    {
        // A sixteenth of a full turn, 22.5 degrees, per step: i = 0 points along kW, i = 4 along
        // kU.
        const float fT = static_cast<float>(i) * 0.3926991f;
        const NiVector3 kD = kU * std::sin(fT) + kW * std::cos(fT);
        // Vertices 0 to 15 and 48 to 63 are the cap rings, halfway between equator and tip. Offset
        // along the axis and ring radius are both 0.707 fF, so the points stay at distance fF from
        // the segment's end.
        kArrays.Vertex(i) = kP0 - kA * (fF * s_fInvSqrt2) + kD * s_fInvSqrt2;
        kArrays.Vertex(16 + i) = kP0 + kD;
        kArrays.Vertex(32 + i) = kP1 + kD;
        kArrays.Vertex(48 + i) = kP1 + kA * (fF * s_fInvSqrt2) + kD * s_fInvSqrt2;
    }
    kArrays.Vertex(64) = kP0 - kA * fF;
    kArrays.Vertex(65) = kP1 + kA * fF;
    for (std::uint32_t i = 0; i < 16; i++)
    {
        const std::uint32_t j = (i + 1) % 16;
        // Eight triangles per step: two for each of the three bands between rings and one for each
        // tip. The first tip takes j before i so that it faces outward like the rest.
        const std::uint32_t t = 8 * i;
        kArrays.Triangle(t, i, j, 16 + j);
        kArrays.Triangle(t + 1, i, 16 + j, 16 + i);
        kArrays.Triangle(t + 2, 16 + i, 16 + j, 32 + j);
        kArrays.Triangle(t + 3, 16 + i, 32 + j, 32 + i);
        kArrays.Triangle(t + 4, 32 + i, 32 + j, 48 + j);
        kArrays.Triangle(t + 5, 32 + i, 48 + j, 48 + i);
        kArrays.Triangle(t + 6, j, i, 64);
        kArrays.Triangle(t + 7, 48 + i, 48 + j, 65);
    }
    return kArrays.Build();
}

NiRefPtr<NiTriShape> NiCreateHalfSpaceGeometry(const NiHalfSpaceVolume& kHalfSpace, float fScale,
                                               const NiAVObject* pkReference)
{
    const float fL = pkReference ? pkReference->GetWorldBound().m_fRadius : 1.0f;
    const NiVector3& kN = kHalfSpace.GetPlane().m_kNormal;
    const NiVector3& kP = kHalfSpace.m_kPoint;
    const NiVector3 kSide = PerpendicularTo(kN);
    const NiVector3 kU = kSide * fL;
    const NiVector3 kW = Unit(NiVector3::Cross(kSide, kN)) * fL;
    // Shifts the square while the far ends of the fins stay at fL / 2, so the fins are fScale * fL
    // / 2 long. With fL 10 and scale 1.2 the square moves 1 against the normal and the fins
    // measure 6. The square's side is 2 fL at any scale.
    const NiVector3 kQ = kN * ((1.0f - fScale) * (fL * 0.5f));
    const NiVector3 kH = kN * (fL * 0.5f);

    ShapeArrays kArrays(12, 6);
    if (!kArrays.IsValid())
        return nullptr;
    kArrays.Vertex(0) = kP + kW + kU + kQ;
    kArrays.Vertex(1) = kP + kW - kU + kQ;
    kArrays.Vertex(2) = kP - kW - kU + kQ;
    kArrays.Vertex(3) = kP - kW + kU + kQ;
    const NiVector3 akSmall[4] = {kW * 0.05f + kU * 0.05f, kW * 0.05f - kU * 0.05f, -(kW * 0.05f) - kU * 0.05f,
                                  -(kW * 0.05f) + kU * 0.05f};
    for (std::uint32_t i = 0; i < 4; i++)
    {
        kArrays.Vertex(4 + i) = kP + akSmall[i] + kQ;
        kArrays.Vertex(8 + i) = kP + kH + akSmall[i];
    }
    // The first two triangles are the square. The rest join opposite small corners, 4 with 6 and 5
    // with 7, to their copies at the far end, so the fins stand on the diagonals and cross along
    // the normal.
    static constexpr std::uint16_t s_aausTriangle[6][3] = {{0, 3, 1},  {3, 2, 1},  {8, 10, 4},
                                                           {10, 6, 4}, {9, 11, 5}, {11, 7, 5}};
    for (std::uint32_t t = 0; t < 6; t++)
        kArrays.Triangle(t, s_aausTriangle[t][0], s_aausTriangle[t][1], s_aausTriangle[t][2]);
    return kArrays.Build();
}

// The returned count includes children that were not drawn: a union of a sphere, a half-space and
// a nested union adds two children to the node and returns 3.
std::uint16_t NiAddUnionGeometry(const NiUnionVolume& kUnion, NiNode* pkNode, float fScale)
{
    for (std::uint16_t i = 0; i < kUnion.GetChildCount(); i++)
    {
        const NiCollisionVolume* pkChild = kUnion.GetChild(i);
        if (pkChild->GetKind() == NiCollisionVolume::UNION_BV)
        {
            // The nested node is attached even when nothing under it could be drawn.
            NiRefPtr<NiNode> spChildNode = new NiNode;
            NiAddUnionGeometry(static_cast<const NiUnionVolume&>(*pkChild), spChildNode, fScale);
            pkNode->AddChildNode(spChildNode);
        }
        else if (NiRefPtr<NiTriShape> spShape = CreateSolidGeometry(*pkChild, fScale))
            pkNode->AddChildNode(spShape);
    }
    return kUnion.GetChildCount();
}

NiRefPtr<NiNode> NiCreateVolumeGeometry(const NiCollisionVolume* pkVolume, const NiColor* pkColor, float fScale,
                                        const NiAVObject* pkReference)
{
    if (!pkVolume)
        return nullptr;
    const std::int32_t iKind = pkVolume->GetKind();
    NiRefPtr<NiNode> spNode = new NiNode;
    // Not deleted here: the data is constructed on the node and goes when the node does, which the
    // early return below relies on.
    auto* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::NOTEST);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);

    // A union gives a node even if none of its children can be drawn; only a single volume without
    // a shape leads to null.
    if (iKind == NiCollisionVolume::UNION_BV)
        NiAddUnionGeometry(static_cast<const NiUnionVolume&>(*pkVolume), spNode, fScale);
    else
    {
        NiRefPtr<NiTriShape> spShape =
            iKind == NiCollisionVolume::HALFSPACE_BV
                ? NiCreateHalfSpaceGeometry(static_cast<const NiHalfSpaceVolume&>(*pkVolume), fScale, pkReference)
                : CreateSolidGeometry(*pkVolume, fScale);
        if (!spShape)
            return nullptr; // kind 3 or unknown: the node and its collision data go
        spNode->AddChildNode(spShape);
    }

    NiRefPtr<NiWireframeProperty> spWireframe = new NiWireframeProperty;
    spWireframe->SetWireframe(true);
    spNode->AddRenderProperty(spWireframe);
    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spNode->AddRenderProperty(spVertexColor);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // Without a colour the emission is black.
    spMaterial->SetEmittance(pkColor ? *pkColor : NiColor(0.0f, 0.0f, 0.0f));
    spNode->AddRenderProperty(spMaterial);
    return spNode;
}
