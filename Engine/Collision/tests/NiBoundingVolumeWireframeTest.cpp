/*
 * Checks the line mesh that CreateBoundingVolumeWireframe makes for a box volume: its edges,
 * colours and properties, the conversion into a parent's space, and the null case. ExpectedCorners
 * works out the eight corners independently, in an order whose index bits are the axis signs.
 * ExpectBoxEdges relies on that order to recognise an edge from two corner indices, so any corner
 * list given to it must keep it.
 */
#include "NiBoundingVolumeWireframe.h"

#include "NiBoxVolume.h"
#include "NiColor.h"
#include "NiColorA.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiNode.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace
{
NiBoxVolume MakeBox(const NiVector3& kCenter, const NiVector3& kAxis0, const NiVector3& kAxis1, const NiVector3& kAxis2,
                    float fExtent0, float fExtent1, float fExtent2)
{
    const float afExtent[3] = {fExtent0, fExtent1, fExtent2};
    return NiBoxVolume(afExtent, kCenter, kAxis0, kAxis1, kAxis2);
}

// The eight corners of a box, worked out from its parts with the scale applied to the half extents.
std::vector<NiVector3> ExpectedCorners(const NiBoxVolume& kBox, float fScale)
{
    // The loops put the sign of axis 0 in bit 2 of the index, axis 1 in bit 1 and axis 2 in bit 0,
    // with a set bit for plus. Corner 5, binary 101, has signs +, -, +.
    std::vector<NiVector3> kCorners;
    for (float fSign0 : {-1.0f, 1.0f})
        for (float fSign1 : {-1.0f, 1.0f})
            for (float fSign2 : {-1.0f, 1.0f})
                kCorners.push_back(kBox.GetCenter() + kBox.GetAxis(0) * (fSign0 * kBox.GetExtent(0) * fScale) +
                                   kBox.GetAxis(1) * (fSign1 * kBox.GetExtent(1) * fScale) +
                                   kBox.GetAxis(2) * (fSign2 * kBox.GetExtent(2) * fScale));
    return kCorners;
}

bool Near(const NiVector3& kA, const NiVector3& kB)
{
    // Absolute tolerance per component, far smaller than the distance between corners in these
    // tests, so a point can match one corner at most.
    return std::fabs(kA.x - kB.x) < 1e-4f && std::fabs(kA.y - kB.y) < 1e-4f && std::fabs(kA.z - kB.z) < 1e-4f;
}

// The index of the corner the point lies on, or -1.
int CornerIndexOf(const std::vector<NiVector3>& kCorners, const NiVector3& kPoint)
{
    for (std::size_t i = 0; i < kCorners.size(); i++)
    {
        if (Near(kCorners[i], kPoint))
            return static_cast<int>(i);
    }
    return -1;
}

// Checks that the geometry's segments (vertex pairs) are exactly the twelve edges between the corners: each
// segment joins two corners that differ in one sign only, and no edge appears twice.
void ExpectBoxEdges(const NiGeometry* pkGeometry, const std::vector<NiVector3>& kCorners)
{
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_NE(NiCastTo<NiLines>(pkGeometry), nullptr);
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    ASSERT_NE(pkData, nullptr);
    // Twelve segments with two vertices each; nothing is shared between segments.
    ASSERT_EQ(pkData->GetVertexCount(), 24u);

    std::set<std::pair<int, int>> kEdges;
    for (std::uint16_t i = 0; i < 24; i += 2)
    {
        const int iA = CornerIndexOf(kCorners, pkData->GetVertices()[i]);
        const int iB = CornerIndexOf(kCorners, pkData->GetVertices()[i + 1]);
        ASSERT_GE(iA, 0) << "vertex " << i;
        ASSERT_GE(iB, 0) << "vertex " << i + 1;
        // The exclusive or keeps the bits in which the corners differ, and one set bit means an
        // edge. Corners 3 and 7 give 4, an edge along axis 0; corners 0 and 3 give 3, a diagonal
        // across a face.
        const int iDiffer = iA ^ iB;
        EXPECT_TRUE(iDiffer == 1 || iDiffer == 2 || iDiffer == 4) << "segment " << i / 2 << " is no edge";
        // Ordering the pair makes A-B and B-A the same entry, so a repeated edge leaves the set
        // short of twelve.
        kEdges.insert(std::minmax(iA, iB));
    }
    EXPECT_EQ(kEdges.size(), 12u);
}

NiVector3 ApplyTransform(const NiSpatialTransform& kTransform, const NiVector3& kPoint)
{
    // Rotation comes first, then scale, then translation. The inverse held in an
    // NiSpatialTransform is applied by the same formula.
    return kTransform.m_fScale * (kTransform.m_kRotate * kPoint) + kTransform.m_kTranslate;
}
} // namespace

TEST(NiBoundingVolumeWireframeTest, BoxBecomesItsTwelveEdgesInTheColour)
{
    NiMatrix3x3 kTurn;
    // The vector (1, 2, 2) has length 3, so the factor of a third makes it a unit axis.
    kTurn.MakeRotation(0.7f, NiVector3(1.0f, 2.0f, 2.0f) * (1.0f / 3.0f));
    struct Case
    {
        NiBoxVolume kBox;
        float fScale;
        NiColor kColor;
    };
    // The second case uses a turned, off-centre box with unequal extents and a scale other than 1,
    // so that mixed-up axes or a scaled centre would show. Its half extents 1, 2, 3 become 2, 4,
    // 6.
    const Case akCases[] = {
        {MakeBox(NiVector3::ZERO, NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z, 5.0f, 5.0f, 5.0f), 1.0f,
         NiColor(0.0f, 0.0f, 0.8f)},
        {MakeBox(NiVector3(3.0f, -2.0f, 1.0f), kTurn * NiVector3::UNIT_X, kTurn * NiVector3::UNIT_Y,
                 kTurn * NiVector3::UNIT_Z, 1.0f, 2.0f, 3.0f),
         2.0f, NiColor(1.0f, 0.5f, 0.25f)},
    };

    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiGeometry> spMesh = CreateBoundingVolumeWireframe(&kCase.kBox, kCase.kColor, kCase.fScale, nullptr);
        ASSERT_NE(spMesh, nullptr);
        ExpectBoxEdges(spMesh, ExpectedCorners(kCase.kBox, kCase.fScale));

        const NiColorA* pkColors = spMesh->GetModelData()->GetColors();
        ASSERT_NE(pkColors, nullptr);
        // The colour is given without alpha, and each vertex is expected to carry it with alpha 1.
        for (std::uint16_t i = 0; i < 24; i++)
            EXPECT_EQ(pkColors[i], NiColorA(kCase.kColor.r, kCase.kColor.g, kCase.kColor.b, 1.0f)) << i;

        const auto* pkWireframe = NiCastTo<NiWireframeProperty>(spMesh->FindProperty(NiProperty::WIREFRAME));
        ASSERT_NE(pkWireframe, nullptr);
        EXPECT_TRUE(pkWireframe->GetWireframe());
        const auto* pkVertexColor = NiCastTo<NiVertexColorProperty>(spMesh->FindProperty(NiProperty::VERTEX_COLOR));
        ASSERT_NE(pkVertexColor, nullptr);
        // The colour lives in the vertices, so the property has to take emission from them and
        // light by emission alone.
        EXPECT_EQ(pkVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
        EXPECT_EQ(pkVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
        EXPECT_EQ(spMesh->GetParent(), nullptr);
    }
}

TEST(NiBoundingVolumeWireframeTest, ParentWorldTransformIsUndone)
{
    const NiBoxVolume kBox = MakeBox(NiVector3(10.0f, 0.0f, -4.0f), NiVector3::UNIT_X, NiVector3::UNIT_Y,
                                     NiVector3::UNIT_Z, 1.0f, 2.0f, 3.0f);
    const std::vector<NiVector3> kWorldCorners = ExpectedCorners(kBox, 1.0f);

    NiRefPtr<NiNode> spParent = new NiNode;
    NiMatrix3x3 kRotate;
    kRotate.MakeZRotation(1.2f);
    // The world transform is set directly, so the test needs no scene update. Its scale of 2 means
    // the mesh must come out at half size in the parent's space: the half extent 1 becomes 0.5.
    spParent->SetWorldTransform(NiSpatialTransform(kRotate, NiVector3(-3.0f, 7.0f, 2.0f), 2.0f));

    // The mesh in the parent's model space, carried back out by the parent's world transform, lies on the box.
    NiRefPtr<NiGeometry> spMesh = CreateBoundingVolumeWireframe(&kBox, NiColor(1.0f, 1.0f, 1.0f), 1.0f, spParent);
    ASSERT_NE(spMesh, nullptr);
    std::vector<NiVector3> kModelCorners;
    NiSpatialTransform kToModel;
    spParent->GetWorldTransform().Invert(kToModel);
    // Converting the corners one by one keeps their order, which ExpectBoxEdges needs for its
    // index bits.
    for (const NiVector3& kCorner : kWorldCorners)
        kModelCorners.push_back(ApplyTransform(kToModel, kCorner));
    ExpectBoxEdges(spMesh, kModelCorners);
    // This second check goes the other way and uses only the forward transform, so it does not
    // depend on the result of Invert.
    for (std::uint16_t i = 0; i < 24; i++)
    {
        const NiVector3 kWorld =
            ApplyTransform(spParent->GetWorldTransform(), spMesh->GetModelData()->GetVertices()[i]);
        EXPECT_GE(CornerIndexOf(kWorldCorners, kWorld), 0) << i;
    }

    // A parent of scale 0 has no inverse: the vertices stay as the volume gives them.
    spParent->SetWorldTransform(NiSpatialTransform(kRotate, NiVector3(-3.0f, 7.0f, 2.0f), 0.0f));
    // Scale 0 sends every point to the translation, so no model-space position could reproduce the
    // box.
    NiRefPtr<NiGeometry> spFlat = CreateBoundingVolumeWireframe(&kBox, NiColor(1.0f, 1.0f, 1.0f), 1.0f, spParent);
    ASSERT_NE(spFlat, nullptr);
    ExpectBoxEdges(spFlat, kWorldCorners);
}

TEST(NiBoundingVolumeWireframeTest, NoVolumeGivesNoMesh)
{
    // A missing volume is an accepted input that yields null, even with a valid colour and scale.
    EXPECT_EQ(CreateBoundingVolumeWireframe(nullptr, NiColor(0.0f, 0.0f, 0.8f), 1.0f, nullptr), nullptr);
}
