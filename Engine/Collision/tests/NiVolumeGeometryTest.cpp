// Drawable geometry of collision volumes: shapes, counts, placement and the node's properties and collision data.
#include "NiVolumeGeometry.h"
#include "CollisionPairFixtures.h"
#include "NiCollisionData.h"
#include "NiColor.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The cast is unchecked, and the reference is into the shape's own data, so the shape has to
// outlive it.
const NiTriShapeData& DataOf(const NiTriShape& kShape)
{
    return static_cast<const NiTriShapeData&>(*kShape.GetModelData());
}

// Returns a copy, which stays usable after the shape is replaced or released.
std::vector<NiVector3> VerticesOf(const NiTriShape& kShape)
{
    const NiTriShapeData& kData = DataOf(kShape);
    return std::vector<NiVector3>(kData.GetVertices(), kData.GetVertices() + kData.GetVertexCount());
}

// Every triangle index inside the vertices and every triangle with three different corners.
void ExpectValidTriangles(const NiTriShape& kShape)
{
    const NiTriShapeData& kData = DataOf(kShape);
    for (std::uint16_t t = 0; t < kData.GetTriangleCount(); t++)
    {
        std::uint16_t i0, i1, i2;
        kData.GetTriangleIndices(t, i0, i1, i2);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_LT(i0, kData.GetVertexCount());
        ASSERT_LT(i1, kData.GetVertexCount());
        ASSERT_LT(i2, kData.GetVertexCount());
        EXPECT_TRUE(i0 != i1 && i1 != i2 && i0 != i2) << "triangle " << t;
    }
}
} // namespace

TEST(NiVolumeGeometryTest, BoxCorners)
{
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, NiVector3(1, 2, 3));
    NiRefPtr<NiTriShape> spShape = NiCreateBoxGeometry(kBox.GetBox(), 1.0f);
    ASSERT_TRUE(spShape);
    ASSERT_EQ(DataOf(*spShape).GetVertexCount(), 8u);
    EXPECT_EQ(DataOf(*spShape).GetTriangleCount(), 12u);
    const std::vector<NiVector3> kVertices = VerticesOf(*spShape);
    // These three corners pin the vertex order: 0 is (+, -, -), 5 is (+, +, +) and 3 is (-, -, -).
    EXPECT_EQ(kVertices[0], NiVector3(1, -2, -3));
    EXPECT_EQ(kVertices[5], NiVector3(1, 2, 3));
    EXPECT_EQ(kVertices[3], NiVector3(-1, -2, -3));
    ExpectValidTriangles(*spShape);
    // Every triangle faces outwards.
    const NiTriShapeData& kData = DataOf(*spShape);
    for (std::uint16_t t = 0; t < 12; t++)
    {
        std::uint16_t i0, i1, i2;
        kData.GetTriangleIndices(t, i0, i1, i2);
        // The cross product of the two edges gives the side from which the corners run
        // counter-clockwise. The box is centred on the origin, so a triangle's middle also points
        // outwards and the dot product must be positive. With a box placed elsewhere, the centre
        // would have to be subtracted first.
        const NiVector3 kNormal = NiVector3::Cross(kVertices[i1] - kVertices[i0], kVertices[i2] - kVertices[i0]);
        const NiVector3 kMiddle = (kVertices[i0] + kVertices[i1] + kVertices[i2]) * (1.0f / 3.0f);
        EXPECT_GT(NiVector3::Dot(kNormal, kMiddle), 0.0f) << "triangle " << t << " faces outwards";
    }
    // The scale applies to the half extents around the centre.
    spShape = NiCreateBoxGeometry(MakeBox({5, 0, 0}, ONE).GetBox(), 2.0f);
    // Vertex 5 is the all-positive corner: 5 + 2 * 1 = 7 along x and 2 along y and z. kData was
    // taken from the previous shape, which spShape no longer keeps alive, so the data is fetched
    // anew.
    EXPECT_EQ(VerticesOf(*spShape)[5], NiVector3(7, 2, 2));
}

TEST(NiVolumeGeometryTest, SpheresAndCapsules)
{
    NiRefPtr<NiTriShape> spSphere = NiCreateSphereGeometry(NiVector3(1, 0, 0), 2.0f, 1.0f);
    ASSERT_TRUE(spSphere);
    EXPECT_EQ(DataOf(*spSphere).GetVertexCount(), 72u);
    EXPECT_EQ(DataOf(*spSphere).GetTriangleCount(), 80u);
    // Shapes are drawn 5 per cent larger than their volume, so radius 2 gives 2 * 1.05 = 2.1.
    for (const NiVector3& kVertex : VerticesOf(*spSphere))
        EXPECT_NEAR((kVertex - NiVector3(1, 0, 0)).Length(), 2.1f, 1e-5f);
    ExpectValidTriangles(*spSphere);

    // A tilted capsule: rings at right angles to its axis, each at the drawn radius from the drawn core.
    const NiVector3 kOrigin(1, 2, 3), kDirection(2, 1, -2); // length 3
    NiRefPtr<NiTriShape> spCapsule = NiCreateCapsuleGeometry(kOrigin, kDirection, 0.5f, 1.0f);
    ASSERT_TRUE(spCapsule);
    EXPECT_EQ(DataOf(*spCapsule).GetVertexCount(), 66u);
    EXPECT_EQ(DataOf(*spCapsule).GetTriangleCount(), 128u);
    ExpectValidTriangles(*spCapsule);
    const std::vector<NiVector3> kVertices = VerticesOf(*spCapsule);
    const NiVector3 kAxis = kDirection * (1.0f / 3.0f);
    const float fF = 1.05f * 0.5f;
    // The drawn core grows differently at its two ends. The start moves back by 0.05 * (3 + 0.525)
    // = 0.17625, while the far end moves on by 0.05 * 3 = 0.15.
    const NiVector3 kP0 = kOrigin - (kDirection + kAxis * fF) * 0.05f;
    const NiVector3 kP1 = kOrigin + kDirection * 1.05f;
    for (int i = 0; i < 16; i++)
    {
        // Vertices 16 to 31 form the ring around the start of the core and 32 to 47 the ring
        // around its far end. A zero dot product with the axis puts a ring vertex in the plane
        // through that end.
        const NiVector3 kRing0 = kVertices[16 + i] - kP0;
        const NiVector3 kRing1 = kVertices[32 + i] - kP1;
        EXPECT_NEAR(NiVector3::Dot(kRing0, kAxis), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(kRing0.Length(), fF, 1e-5f) << i;
        EXPECT_NEAR(NiVector3::Dot(kRing1, kAxis), 0.0f, 1e-5f) << i;
    }
    // The last vertex is the tip of the far cap, one drawn radius beyond the end of the core.
    EXPECT_TRUE(VectorNear(kVertices[65], kP1 + kAxis * fF, 1e-5f));

    // A zero direction gives no axis to build rings around. The result has the sphere's 72
    // vertices, at 0.5 * 1.05 = 0.525 from the origin point.
    NiRefPtr<NiTriShape> spPoint = NiCreateCapsuleGeometry(kOrigin, NiVector3::ZERO, 0.5f, 1.0f);
    ASSERT_TRUE(spPoint);
    EXPECT_EQ(DataOf(*spPoint).GetVertexCount(), 72u);
    EXPECT_NEAR((VerticesOf(*spPoint)[0] - kOrigin).Length(), 0.525f, 1e-5f);
}

TEST(NiVolumeGeometryTest, HalfSpaceMarker)
{
    NiRefPtr<NiNode> spReference = new NiNode;
    // Dividing by 1.05 cancels the enlargement, so the drawn vertices lie 4 from the origin.
    spReference->AddChildNode(NiCreateSphereGeometry(NiVector3::ZERO, 4.0f / 1.05f, 1.0f));
    // The update has to come before the world bound is read, as it brings the bound up to date
    // with the new child.
    spReference->Update(0.0f);
    const float fL = spReference->GetWorldBound().m_fRadius;
    // With a zero radius the marker could shrink to a point and still meet the distance checks
    // below.
    ASSERT_GT(fL, 0.0f);
    NiVector3 kNormal(1, 1, 0);
    // The normal needs unit length for the dot products below to be distances from the plane.
    kNormal.Unitize();
    const NiHalfSpaceVolume kHalf(NiVector3(0, 0, 2), kNormal);
    NiRefPtr<NiTriShape> spShape = NiCreateHalfSpaceGeometry(kHalf, 1.0f, spReference);
    ASSERT_TRUE(spShape);
    EXPECT_EQ(DataOf(*spShape).GetVertexCount(), 12u);
    EXPECT_EQ(DataOf(*spShape).GetTriangleCount(), 6u);
    ExpectValidTriangles(*spShape);
    const std::vector<NiVector3> kVertices = VerticesOf(*spShape);
    // The square lies in the plane through the point (scale 1: no offset), its corners sqrt 2 L from the point;
    // the fin tips stand L / 2 above it.
    for (int i = 0; i < 4; i++)
    {
        // Vertices 0 to 3 are the square and 8 to 11 the fin tips. For L = 4 the corners are 5.657
        // from the point and the tips 2 above the plane.
        EXPECT_NEAR(NiVector3::Dot(kVertices[i] - kHalf.m_kPoint, kNormal), 0.0f, 1e-5f) << i;
        EXPECT_NEAR((kVertices[i] - kHalf.m_kPoint).Length(), std::sqrt(2.0f) * fL, 1e-4f) << i;
        EXPECT_NEAR(NiVector3::Dot(kVertices[8 + i] - kHalf.m_kPoint, kNormal), 0.5f * fL, 1e-5f) << i;
    }
}

TEST(NiVolumeGeometryTest, NodesCarryPropertiesAndStayOutOfCollisions)
{
    const NiColor kColor(1.0f, 0.5f, 0.0f);
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE);
    NiRefPtr<NiNode> spNode = NiCreateVolumeGeometry(&kBox, &kColor, 1.0f, nullptr);
    ASSERT_TRUE(spNode);
    ASSERT_EQ(spNode->GetArrayCount(), 1u);
    EXPECT_NE(NiCastTo<NiTriShape>(spNode->GetAt(0)), nullptr);
    // The node does carry collision data, but with testing switched off and propagation set to
    // never, so adding it to a scene does not make the drawing collide.
    auto* pkData = NiCastTo<NiCollisionData>(spNode->GetCollisionObject());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::NOTEST);
    EXPECT_EQ(pkData->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    EXPECT_EQ(pkData->GetSceneObject(), spNode.Get());

    // Added in the order wireframe, vertex colour, material (each new one goes to the head of the list).
    std::vector<NiProperty*> kProperties;
    const NiAVObject::PropertyList& kList = spNode->GetPropertyList();
    // GetNext returns the current property and also moves the position on, so the loop has no step
    // of its own. The position becomes null after the last one.
    for (NiAVObject::PropertyList::Pos kPos = kList.GetHeadPos(); kPos;)
        kProperties.push_back(kList.GetNext(kPos));
    ASSERT_EQ(kProperties.size(), 3u);
    auto* pkWireframe = NiCastTo<NiWireframeProperty>(kProperties[2]);
    auto* pkVertexColor = NiCastTo<NiVertexColorProperty>(kProperties[1]);
    auto* pkMaterial = NiCastTo<NiMaterialProperty>(kProperties[0]);
    ASSERT_TRUE(pkWireframe && pkVertexColor && pkMaterial);
    EXPECT_TRUE(pkWireframe->GetWireframe());
    // Vertex colours are ignored and lighting is emissive only, which leaves the material's
    // emittance as the colour seen.
    EXPECT_EQ(pkVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    EXPECT_EQ(pkMaterial->GetEmittance(), kColor);
    // One more than a fresh material's revision means a single counted change since construction.
    EXPECT_EQ(pkMaterial->GetRevision(), NiMaterialProperty().GetRevision() + 1);

    const NiSphereVolume kSphere;
    EXPECT_EQ(NiCreateVolumeGeometry(nullptr, &kColor, 1.0f, nullptr), nullptr);
    NiRefPtr<NiNode> spSphere = NiCreateVolumeGeometry(&kSphere, &kColor, 1.0f, nullptr);
    ASSERT_TRUE(spSphere);
    EXPECT_EQ(DataOf(*NiCastTo<NiTriShape>(spSphere->GetAt(0))).GetVertexCount(), 72u);
}

TEST(NiVolumeGeometryTest, UnionsDrawTheirChildrenButNotHalfSpaces)
{
    NiUnionVolume kUnion;
    kUnion.AddChild(new NiSphereVolume);
    kUnion.AddChild(new NiHalfSpaceVolume);
    auto* pkInner = new NiUnionVolume;
    pkInner->AddChild(new NiBoxVolume);
    kUnion.AddChild(pkInner);
    const NiColor kColor(0.0f, 1.0f, 0.0f);
    NiRefPtr<NiNode> spNode = NiCreateVolumeGeometry(&kUnion, &kColor, 1.0f, nullptr);
    ASSERT_TRUE(spNode);
    // Three children give two entries: the half-space is left out without an empty slot, so the
    // inner union's node is at index 1, not 2.
    ASSERT_EQ(spNode->GetArrayCount(), 2u);
    EXPECT_NE(NiCastTo<NiTriShape>(spNode->GetAt(0)), nullptr);
    auto* pkChildNode = NiCastTo<NiNode>(spNode->GetAt(1));
    ASSERT_NE(pkChildNode, nullptr);
    ASSERT_EQ(pkChildNode->GetArrayCount(), 1u);
    auto* pkBoxShape = NiCastTo<NiTriShape>(pkChildNode->GetAt(0));
    ASSERT_NE(pkBoxShape, nullptr);
    EXPECT_EQ(DataOf(*pkBoxShape).GetVertexCount(), 8u);
    // Only the outermost node holds the collision data and properties. Nested nodes inherit the
    // properties from it through the scene graph.
    EXPECT_EQ(pkChildNode->GetCollisionObject(), nullptr);
    EXPECT_TRUE(pkChildNode->GetPropertyList().IsEmpty());
}
