/*
 * Checks skinning by two bones: deforming vertices, computing the bound, cloning the instance that
 * ties bones to skin data, and saving and loading both. Tests on NiSkinTest start from a shared
 * fixture whose instance, data, root and bones they alter freely. Expected positions are worked
 * out by hand from the bone transforms, with the root's offset removed at the end. The
 * NiSkinFileTest cases instead load bytes from OldSkinFile, which writes an older layout and can
 * make its bone counts disagree.
 */
#include "NiCloningProcess.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The two-bone skin of SkinFixture.h, made afresh for every test.
class NiSkinTest : public ::testing::Test, protected TwoBoneSkin
{
};

// Compares each component separately, so a failure names the axis. A tolerance of 0 demands exact
// equality.
void ExpectNear(const NiVector3& kActual, const NiVector3& kExpected, float fTolerance)
{
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

TEST_F(NiSkinTest, DeformVerticesMatchesHandComputedTwoBoneResult)
{
    const NiVector3 akPositions[] = {{1, 2, 3}, {0, 0, 0}};
    // Three runs of two vectors: normals for both vertices, then binormals, then tangents. The
    // function finds the later runs from the vertex count, so the count passed must match this
    // layout.
    const NiVector3 akNormalBlock[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    // Interleaved output, 24 bytes per vertex: position, then normal. Filled with rubbish first.
    NiVector3 akOut[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // The stride of 24 is two vectors of 12 bytes, so positions land in elements 0 and 2 and
    // normals in 1 and 3. Null streams are left out.
    m_spInstance->DeformVertices(akPositions, akNormalBlock, 2, &akOut[0], &akOut[1], nullptr, nullptr, 24);
    // 0.25 * (11, 2, 3) + 0.75 * (-4, 9, 6) = (-0.25, 7.25, 5.25), then z - 1.
    ExpectNear(akOut[0], NiVector3(-0.25f, 7.25f, 4.25f), 1e-5f);
    // 2 * R * (1, 0, 0) + (0, 5, 0) = (0, 7, 0), then z - 1.
    ExpectNear(akOut[2], NiVector3(0, 7, -1), 1e-5f);
    // Normals: 0.25 * (1, 0, 0) + 0.75 * (0, 1, 0), made unit length (fast square root).
    ExpectNear(akOut[1], NiVector3(0.31623f, 0.94868f, 0), 0.01f);
    // Vertex 1 follows bone 1 alone, and its normal lies on the rotation axis, so it is unchanged.
    // Neither the scale of 2 nor the translation may show up in a normal.
    ExpectNear(akOut[3], NiVector3(0, 0, 1), 0.01f);

    // Four streams, packed: binormals and tangents follow the normals in the source block.
    NiVector3 akPos[2], akNrm[2], akBin[2], akTan[2];
    m_spInstance->DeformVertices(akPositions, akNormalBlock, 2, akPos, akNrm, akBin, akTan, 12);
    ExpectNear(akPos[0], NiVector3(-0.25f, 7.25f, 4.25f), 1e-5f);
    ExpectNear(akBin[0], NiVector3(-0.94868f, 0.31623f, 0), 0.01f); // 0.25 (0,1,0) + 0.75 (-1,0,0)
    // Vertex 1's tangent is the last vector of the block, (0, 1, 0), which the quarter turn takes
    // to (-1, 0, 0).
    ExpectNear(akTan[1], NiVector3(-1, 0, 0), 0.01f);
}

TEST_F(NiSkinTest, DeformVerticesSkipsMissingBonesAndReleasedWeights)
{
    // A null bone keeps its slot, so bone indices in the skin data still match the array.
    NiAVObject* apkBones[] = {m_spBone0, nullptr};
    m_spInstance->SetBones(apkBones, 2);
    const NiVector3 akPositions[] = {{1, 2, 3}, {0, 0, 0}};
    NiVector3 akOut[2] = {{9, 9, 9}, {9, 9, 9}};
    m_spInstance->DeformVertices(akPositions, nullptr, 2, akOut, nullptr, nullptr, nullptr, 12);
    // The missing bone's 0.75 is not shared out again: the remaining 0.25 is used as it is, so the
    // vertex is pulled towards the origin.
    ExpectNear(akOut[0], NiVector3(2.75f, 0.5f, 0.5f), 1e-5f); // 0.25 * ((11, 2, 3) - (0, 0, 1))
    // Vertex 1 depended only on the missing bone, so nothing is added and the cleared value
    // remains.
    ExpectNear(akOut[1], NiVector3(0, 0, 0), 0);
    m_spData->FreeVertexWeights();
    // With no weights left the output is still cleared, which replaces the position written by the
    // previous call.
    m_spInstance->DeformVertices(akPositions, nullptr, 2, akOut, nullptr, nullptr, nullptr, 12);
    ExpectNear(akOut[0], NiVector3(0, 0, 0), 0);
}

TEST_F(NiSkinTest, ModelBoundMergesOnlySelectivelyUpdatedBones)
{
    // Without the selective update flag, bone 1 must not enlarge the bound, so the result is bone
    // 0's sphere alone.
    m_spBone1->SetFlags(0);
    NiBoundSphere kBound;
    m_spInstance->ComputeModelBound(kBound);
    // Bone 0's bound in model space: (1, 0, 0) + (10, 0, 0), then z - 1.
    EXPECT_EQ(kBound, NiBoundSphere(NiVector3(11, 0, -1), 1.0f));

    m_spBone1->SetFlags(NiAVObject::SELECTIVE_UPDATE_MASK);
    m_spInstance->ComputeModelBound(kBound);
    NiBoundSphere kExpected(NiVector3(11, 0, 0), 1.0f);
    // The expected sphere is merged before the shift of -1 in z. The order does not matter for the
    // result, because moving both spheres equally leaves their relative positions and the merged
    // radius unchanged.
    kExpected.Merge(NiBoundSphere(NiVector3(0, 5, 0), 4.0f));
    kExpected.m_kCenter.z -= 1.0f;
    ExpectNear(kBound.m_kCenter, kExpected.m_kCenter, 1e-5f);
    EXPECT_NEAR(kBound.m_fRadius, kExpected.m_fRadius, 1e-5f);
}

TEST_F(NiSkinTest, CloningSharesTheInstanceUnlessBonesWereCloned)
{
    {
        // With an empty clone map no bone has a copy, so the same instance comes back and is
        // shared. The inner scope keeps this process apart from the one below.
        NiCloningProcess kCloning;
        EXPECT_EQ(m_spInstance->MakeCloneCopy(kCloning), m_spInstance.Get());
    }
    NiCloningProcess kCloning;
    NiRefPtr<NiNode> spBoneClone = new NiNode;
    NiRefPtr<NiNode> spRootClone = new NiNode;
    // Only bone 1 and the root get copies. The cloned instance must use those, yet keep pointing
    // at the original bone 0, which has no entry in the map.
    kCloning.GetCloneMap().SetAt(m_spBone1, spBoneClone);
    kCloning.GetCloneMap().SetAt(m_spRoot, spRootClone);
    NiRefPtr<NiObject> spClone = m_spInstance->MakeCloneCopy(kCloning);
    auto* pkClone = NiCastTo<NiSkinInstance>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    ASSERT_NE(pkClone, m_spInstance.Get());
    EXPECT_EQ(pkClone->GetSkinData(), m_spData.Get());
    EXPECT_EQ(pkClone->GetRootParent(), spRootClone.Get());
    ASSERT_EQ(pkClone->GetBoneCount(), 2u);
    EXPECT_EQ(pkClone->GetBones()[0], m_spBone0.Get());
    EXPECT_EQ(pkClone->GetBones()[1], spBoneClone.Get());
    NiObject* pkRecorded = nullptr;
    // The instance clone must be entered in the map too, so that another object using the same
    // skin in this cloning process can find it.
    EXPECT_TRUE(kCloning.GetCloneMap().GetAt(m_spInstance, pkRecorded));
    EXPECT_EQ(pkRecorded, pkClone);
}

TEST_F(NiSkinTest, RoundTripWithPartitionBonesAndRoot)
{
    auto* pkPartition = new NiSkinPartition;
    pkPartition->SetPartitionCount(1);
    NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[0];
    kPart.m_usBones = 2;
    // Four bytes hold two 16-bit bone numbers.
    kPart.m_pusBones = static_cast<std::uint16_t*>(NiEngineAlloc(4));
    kPart.m_pusBones[0] = 0;
    kPart.m_pusBones[1] = 1;
    m_spInstance->SetSkinPartition(pkPartition);

    // The bones and the root travel as top-level objects: the scene graph, not the instance, keeps them alive.
    NiObjectStream kOut;
    // Insertion order decides the index on loading: the instance is 0, the root 1, bone 0 is 2 and
    // bone 1 is 3. The pointer checks below depend on it.
    kOut.InsertTopObject(m_spInstance);
    kOut.InsertTopObject(m_spRoot);
    kOut.InsertTopObject(m_spBone0);
    kOut.InsertTopObject(m_spBone1);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    NiObjectStream kIn;
    // The result is stored so that the buffer can be freed before the assertion, which would leave
    // the test early on failure.
    const bool bLoaded = kIn.Load(pvData, uiSize);
    NiEngineFree(pvData);
    ASSERT_TRUE(bLoaded) << kIn.GetMessage();
    auto* pkLoaded = NiCastTo<NiSkinInstance>(kIn.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(m_spInstance));
    ASSERT_EQ(pkLoaded->GetBoneCount(), 2u);
    EXPECT_EQ(pkLoaded->GetRootParent(), kIn.GetObjectAt(1));
    EXPECT_EQ(pkLoaded->GetBones()[1], kIn.GetObjectAt(3));
    EXPECT_TRUE(pkLoaded->SuppliesVertexData(1));
    EXPECT_FALSE(pkLoaded->SuppliesVertexData(2));

    EXPECT_TRUE(HasViewerLine(pkLoaded, "Hardware partitions = 1"));

    // Viewer strings name the bones in byte order.
    const std::vector<std::string> kLines = ViewerLines(m_spInstance);
    const auto kAlpha = std::find(kLines.begin(), kLines.end(), "    0 = alpha");
    ASSERT_NE(kAlpha, kLines.end());
    EXPECT_EQ(*(kAlpha + 1), "    1 = zeta");
    EXPECT_TRUE(HasViewerLine(m_spInstance, "Root Parent = root"));
}

TEST_F(NiSkinTest, SkinDataWithReleasedWeightsStoresCountsOnly)
{
    m_spData->FreeVertexWeights();
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(m_spData);
    ASSERT_TRUE(spLoaded);
    auto* pkLoaded = static_cast<NiSkinData*>(spLoaded.Get());
    // The vertex count survives although the weights behind it are gone, so a count above zero
    // does not promise a weight array.
    EXPECT_EQ(pkLoaded->GetBoneData()[1].m_usVerts, 2);
    EXPECT_EQ(pkLoaded->GetBoneData()[1].m_pkBoneVertData, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(m_spData));
}

TEST_F(NiSkinTest, SavingWithoutSkinDataWritesTheInstancesOwnBoneCount)
{
    m_spInstance->SetSkinData(nullptr);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(m_spInstance);
    ASSERT_TRUE(spLoaded);
    auto* pkLoaded = static_cast<NiSkinInstance*>(spLoaded.Get());
    EXPECT_EQ(pkLoaded->GetSkinData(), nullptr);
    EXPECT_EQ(pkLoaded->GetBoneCount(), 2u);
    // The loaded root parent and bones belonged to the finished stream; only the instance is still held.
    pkLoaded->SetRootParent(nullptr);
    // The viewer prints no bone count line in this state, even though GetBoneCount still gives 2.
    EXPECT_FALSE(HasViewerLine(pkLoaded, "Bone Count = 2"));
}

// Version 10.1.0.100: the partition hangs off the skin data and moves to the instance after loading.
std::vector<std::uint8_t> OldSkinFile(std::uint32_t uiInstanceBones, std::uint16_t usPartitionBone)
{
    const std::uint32_t uiVersion = 0x0A010064;
    SceneBytes kInstance = SceneBody(uiVersion);
    WriteObjectPart(kInstance, uiVersion);
    // Links are positions in the block list passed to BuildSceneFile below: 1 is the skin data and
    // 2 the partition. 0xFFFFFFFF means no object. Reordering that list would break the links.
    kInstance.U32(1);          // skin data
    kInstance.U32(0xFFFFFFFF); // root parent
    kInstance.U32(uiInstanceBones);
    for (std::uint32_t i = 0; i < uiInstanceBones; i++)
        kInstance.U32(0xFFFFFFFF);

    SceneBytes kData = SceneBody(uiVersion);
    WriteObjectPart(kData, uiVersion);
    auto Transform = [&kData]()
    {
        // Thirteen floats: a 3 by 3 identity rotation, a zero translation and a scale of 1. It is
        // written once for the skin as a whole and once for its single bone.
        for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            kData.F32(f);
    };
    Transform();
    kData.U32(1); // bones
    kData.U32(2); // partition link
    kData.U8(1);
    Transform();
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})
        kData.F32(f);
    kData.U16(1);
    kData.U16(0);
    kData.F32(1.0f);

    SceneBytes kPartition = SceneBody(uiVersion);
    WriteObjectPart(kPartition, uiVersion);
    kPartition.U32(1);
    // Three vertices, one triangle, one bone, no strips and one bone per vertex. This version has
    // the presence bytes, and the final 0 says that no palette follows.
    for (std::uint16_t us : {3, 1, 1, 0, 1})
        kPartition.U16(us);
    kPartition.U16(usPartitionBone);
    kPartition.U8(1);
    for (std::uint16_t us : {0, 1, 2})
        kPartition.U16(us);
    kPartition.U8(1);
    for (float f : {1.0f, 1.0f, 1.0f})
        kPartition.F32(f);
    kPartition.U8(1);
    for (std::uint16_t us : {0, 1, 2})
        kPartition.U16(us);
    kPartition.U8(0);
    return BuildSceneFile(uiVersion,
                          {{"NiSkinInstance", kInstance.m_kBytes},
                           {"NiSkinData", kData.m_kBytes},
                           {"NiSkinPartition", kPartition.m_kBytes}},
                          {}, {0});
}

TEST(NiSkinFileTest, OldFilesMoveThePartitionToTheInstance)
{
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject = LoadSceneBytes(kStream, OldSkinFile(1, 0));
    ASSERT_TRUE(spObject) << kStream.GetMessage();
    auto* pkInstance = static_cast<NiSkinInstance*>(spObject.Get());
    ASSERT_NE(pkInstance->GetSkinPartition(), nullptr);
    EXPECT_EQ(pkInstance->GetSkinPartition()->GetPartitions()[0].m_usVertices, 3);
    ASSERT_NE(pkInstance->GetSkinData(), nullptr);
    // The partition is moved, not shared: the skin data must have let go of it once the instance
    // holds it.
    EXPECT_EQ(pkInstance->GetSkinData()->GetSkinPartition(), nullptr);
    EXPECT_EQ(pkInstance->GetBones()[0], nullptr);
}

TEST(NiSkinFileTest, BoneCountsThatDisagreeFailTheLoad)
{
    struct Case
    {
        const char* pcWhat;
        std::uint32_t uiInstanceBones;
        std::uint16_t usPartitionBone;
    };
    // Each case is complete and readable on its own terms, and only a comparison between objects
    // shows the error. The skin data has one bone, so an instance with two disagrees, and a
    // partition naming bone 1 goes past the only valid number, 0.
    for (const Case& kCase : {Case{"instance bones differ from the skin data's", 2, 0},
                              Case{"partition names a bone the skin lacks", 1, 1}})
    {
        NiObjectStream kStream;
        EXPECT_FALSE(LoadSceneBytes(kStream, OldSkinFile(kCase.uiInstanceBones, kCase.usPartitionBone)))
            << kCase.pcWhat;
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED) << kCase.pcWhat;
    }
}

} // namespace
