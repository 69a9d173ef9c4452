/*
 * Checks the collision volume classes through their common interface: reading and writing,
 * transforming, copying, comparing and printing. The stream tests pack a kind id and body by hand
 * or save a holder object; a trailer value behind the volume shows whether the reader consumed
 * exactly the right number of bytes. The transform test compares world volumes with numbers worked
 * out by hand. Unions need extra cases because they contain other volumes, so these operations
 * recurse through them.
 */
#include "NiCollisionVolume.h"
#include "NiBoxVolume.h"
#include "NiCollisionLibrary.h"
#include "NiDebugLines.h"
#include "NiObjectNETTestFiles.h"
#include "NiSpatialTransform.h"
#include "VolumeStreamHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The text is copied before the lines are freed; a null slot becomes "(null)" and shows up as a
// mismatch.
std::vector<std::string> DebugLines(const NiCollisionVolume& kVolume, const char* pcLabel = "volume")
{
    NiTArray<char*> kLines;
    kVolume.AddVolumeDebugStrings(pcLabel, &kLines);
    std::vector<std::string> kTexts;
    for (std::uint16_t i = 0; i < kLines.GetSize(); i++)
        kTexts.emplace_back(kLines.GetAt(i) ? kLines.GetAt(i) : "(null)");
    NiFreeDebugLines(kLines);
    return kTexts;
}

std::vector<std::uint8_t> Bytes(const VolumeBytes& kBytes)
{
    return kBytes.m_kBytes;
}

NiSpatialTransform Transform(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, float fScale)
{
    return NiSpatialTransform(kRotate, kTranslate, fScale);
}
} // namespace

TEST(NiCollisionVolumeTest, RetiredKindLoadsAsASphereAndUnknownKindsReadOnlyTheirId)
{
    VolumeStreamHolderClass kClass;
    // The body of kind 3 is twelve floats. The first three become the centre and the last the
    // radius; the eight between them are read and dropped.
    NiRefPtr<VolumeStreamHolder> spHolder =
        LoadVolumeFile(Bytes(VolumeBytes().I32(3).Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})));
    ASSERT_TRUE(spHolder);
    ASSERT_NE(spHolder->m_pkVolume, nullptr);
    EXPECT_EQ(spHolder->m_uiTrailer, VOLUME_TEST_TRAILER); // exactly 48 bytes after the kind id
    ASSERT_EQ(spHolder->m_pkVolume->GetKind(), NiCollisionVolume::SPHERE_BV);
    const auto& kSphere = static_cast<const NiSphereVolume&>(*spHolder->m_pkVolume);
    EXPECT_EQ(kSphere.m_kCenter, NiVector3(1, 2, 3));
    EXPECT_EQ(kSphere.m_fRadius, 12.0f);
    // Saving does not bring the retired kind back: the sphere is written under id 0.
    EXPECT_TRUE(SavesAs(kSphere, Bytes(VolumeBytes().I32(0).Floats({1, 2, 3, 12}))));

    // Kind 7: null, and only the id is read (the trailer follows it).
    spHolder = LoadVolumeFile(Bytes(VolumeBytes().I32(7)));
    ASSERT_TRUE(spHolder);
    // The block still loads, so code that uses a holder has to expect a null volume here.
    EXPECT_EQ(spHolder->m_pkVolume, nullptr);
    EXPECT_EQ(spHolder->m_uiTrailer, VOLUME_TEST_TRAILER);
}

TEST(NiCollisionVolumeTest, EveryKindRoundTripsThroughTheStream)
{
    VolumeStreamHolderClass kClass;
    // The negative zero checks the saved bytes further down; IsEqual could not tell it from +0.
    const float afExtent[3] = {1.5f, -0.0f, 3.0f};
    auto* pkUnion = new NiUnionVolume;
    pkUnion->AddChild(new NiSphereVolume(NiVector3(1, 1, 1), 2.0f));
    pkUnion->AddChild(new NiCapsuleVolume(0.5f, 2.0f, NiVector3(0, 1, 0), NiVector3::UNIT_Z));
    auto* pkInner = new NiUnionVolume;
    pkInner->AddChild(new NiHalfSpaceVolume(NiVector3(0, 2, 0), NiVector3(0, 5, 0)));
    pkUnion->AddChild(pkInner);
    std::unique_ptr<NiCollisionVolume> apkVolumes[] = {
        std::make_unique<NiSphereVolume>(NiVector3(1, -2, 3), 4.0f),
        std::make_unique<NiBoxVolume>(afExtent, NiVector3(1, 2, 3), NiVector3::UNIT_Y, NiVector3::UNIT_Z,
                                      NiVector3::UNIT_X),
        std::make_unique<NiCapsuleVolume>(1.0f, 3.0f, NiVector3(0, 0, 1), NiVector3::UNIT_X),
        std::unique_ptr<NiCollisionVolume>(pkUnion),
        std::make_unique<NiHalfSpaceVolume>(NiVector3(1, 2, 3), NiVector3(0, 0, 2)),
    };
    for (const auto& pkVolume : apkVolumes)
    {
        NiRefPtr<VolumeStreamHolder> spHolder = new VolumeStreamHolder;
        // The holder gets its own copy, because the original belongs to the unique_ptr and is
        // compared later.
        spHolder->m_pkVolume = pkVolume->Duplicate();
        spHolder->m_uiTrailer = VOLUME_TEST_TRAILER;
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spHolder);
        ASSERT_NE(spLoaded, nullptr);
        const auto* pkLoaded = static_cast<VolumeStreamHolder*>(spLoaded.Get());
        ASSERT_NE(pkLoaded->m_pkVolume, nullptr);
        EXPECT_EQ(pkLoaded->m_uiTrailer, VOLUME_TEST_TRAILER);
        EXPECT_TRUE(pkLoaded->m_pkVolume->IsEqual(*pkVolume)) << NiCollisionVolume::GetKindName(pkVolume->GetKind());
        EXPECT_FALSE(pkLoaded->m_pkVolume->IsNotEqual(*pkVolume));
    }
    // The box body is its 60 bytes: centre, three axes, three half extents.
    EXPECT_TRUE(SavesAs(*apkVolumes[1],
                        Bytes(VolumeBytes().I32(1).Floats({1, 2, 3, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1.5f, -0.0f, 3}))));
}

TEST(NiCollisionVolumeTest, HostileUnionsFailTheBlock)
{
    VolumeStreamHolderClass kClass;
    // Nested 10,000 deep: refused past the depth bound, without exhausting the call stack.
    VolumeBytes kDeep;
    // Each level takes only 8 bytes, a union id and a child count of 1, so a small file can demand
    // very deep recursion.
    for (int i = 0; i < 10000; i++)
        kDeep.I32(4).I32(1);
    kDeep.I32(0).Floats({0, 0, 0, 1});
    EXPECT_FALSE(LoadVolumeFile(Bytes(kDeep)));
    // Within the bound it loads.
    VolumeBytes kNested;
    // The same shape with 10 levels shows that depth is refused, not nesting itself.
    for (int i = 0; i < 10; i++)
        kNested.I32(4).I32(1);
    kNested.I32(0).Floats({0, 0, 0, 1});
    NiRefPtr<VolumeStreamHolder> spHolder = LoadVolumeFile(Bytes(kNested));
    ASSERT_TRUE(spHolder);
    ASSERT_NE(spHolder->m_pkVolume, nullptr);
    EXPECT_EQ(spHolder->m_uiTrailer, VOLUME_TEST_TRAILER);
    // A child count past the bytes left, a negative count, an unknown kind inside a union.
    EXPECT_FALSE(LoadVolumeFile(Bytes(VolumeBytes().I32(4).I32(0x7FFFFFFF).I32(0))));
    // The count must not pass for an empty union or, read as unsigned, for some four billion
    // children.
    EXPECT_FALSE(LoadVolumeFile(Bytes(VolumeBytes().I32(4).I32(-1))));
    // The first child is valid and the second has kind 9. At top level an unknown kind merely
    // gives a null volume; inside a union it fails the whole block.
    EXPECT_FALSE(LoadVolumeFile(Bytes(VolumeBytes().I32(4).I32(2).I32(0).Floats({0, 0, 0, 1}).I32(9))));
    // A body cut short.
    EXPECT_FALSE(LoadVolumeFile(Bytes(VolumeBytes().I32(1).Floats({1, 2, 3}))));
}

TEST(NiCollisionVolumeTest, TransformsFollowRotationScaleAndTranslation)
{
    // The extent 3 runs from the centre to the tip and includes the radius 1. The inner segment
    // therefore reaches 2 to each side: it starts at -2 and its direction has the full length 4.
    const NiCapsuleVolume kCapsule(1.0f, 3.0f, NiVector3::ZERO, NiVector3::UNIT_X);
    EXPECT_EQ(kCapsule.m_kSegmentOrigin, NiVector3(-2, 0, 0));
    EXPECT_EQ(kCapsule.m_kSegmentDirection, NiVector3(4, 0, 0));
    NiCapsuleVolume kWorldCapsule;
    // Scale 2 gives extent 6 and radius 2, so half the segment is 4. Around the centre x = 1 it
    // starts at -3 and is 8 long.
    kWorldCapsule.TransformFrom(kCapsule, Transform(NiMatrix3x3::IDENTITY, NiVector3(1, 0, 0), 2.0f));
    EXPECT_EQ(kWorldCapsule.m_kCenter, NiVector3(1, 0, 0));
    EXPECT_EQ(kWorldCapsule.m_fExtent, 6.0f);
    EXPECT_EQ(kWorldCapsule.m_fRadius, 2.0f);
    EXPECT_EQ(kWorldCapsule.m_kSegmentOrigin, NiVector3(-3, 0, 0));
    EXPECT_EQ(kWorldCapsule.m_kSegmentDirection, NiVector3(8, 0, 0));

    // The normal is brought to unit length, and the constant is its dot product with the point, 2.
    const NiHalfSpaceVolume kHalfSpace(NiVector3(0, 2, 0), NiVector3(0, 5, 0));
    EXPECT_EQ(kHalfSpace.GetPlane().m_kNormal, NiVector3::UNIT_Y);
    EXPECT_EQ(kHalfSpace.GetPlane().m_fConstant, 2.0f);
    // 90 degrees about z, y to -x.
    const NiMatrix3x3 kTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    NiHalfSpaceVolume kWorldHalf(NiVector3(7, 7, 7));
    // The normal turns from y to -x. The plane point (0, 2, 0) turns to (-2, 0, 0) and moves to
    // (1, 0, 0); its dot product with the normal is -1.
    kWorldHalf.TransformFrom(kHalfSpace, Transform(kTurn, NiVector3(3, 0, 0), 1.0f));
    EXPECT_EQ(kWorldHalf.GetPlane().m_kNormal, NiVector3(-1, 0, 0));
    EXPECT_EQ(kWorldHalf.GetPlane().m_fConstant, -1.0f);
    // Only the plane is transformed. The target keeps its old m_kPoint, which need not lie on the
    // new plane.
    EXPECT_EQ(kWorldHalf.m_kPoint, NiVector3(7, 7, 7));

    const float afExtent[3] = {1, 2, 3};
    const NiBoxVolume kBox(afExtent, NiVector3(1, 0, 0), NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z);
    NiBoxVolume kWorldBox;
    // The centre (1, 0, 0) turns to (0, 1, 0), doubles to (0, 2, 0) and moves to (0, 2, 5);
    // translation comes last.
    kWorldBox.TransformFrom(kBox, Transform(kTurn, NiVector3(0, 0, 5), 2.0f));
    EXPECT_EQ(kWorldBox.GetCenter(), NiVector3(0, 2, 5));
    EXPECT_EQ(kWorldBox.GetAxis(0), NiVector3(0, 1, 0));
    // The scale goes into the half extents, 3 * 2 = 6, and leaves the axes at unit length.
    EXPECT_EQ(kWorldBox.GetAxis(0).Length(), 1.0f);
    EXPECT_EQ(kWorldBox.GetExtent(2), 6.0f);

    const NiSphereVolume kSphere(NiVector3(1, 0, 0), 2.0f);
    NiSphereVolume kWorldSphere;
    kWorldSphere.TransformFrom(kSphere, Transform(kTurn, NiVector3(0, 0, 1), 3.0f));
    EXPECT_EQ(kWorldSphere.m_kCenter, NiVector3(0, 3, 1));
    EXPECT_EQ(kWorldSphere.m_fRadius, 6.0f);

    // A union transforms each child from the model's child at the same index.
    NiUnionVolume kUnion;
    kUnion.AddChild(kSphere.Duplicate());
    kUnion.AddChild(kCapsule.Duplicate());
    // Starting from a duplicate gives the target a child of the matching kind at each index before
    // it is transformed.
    std::unique_ptr<NiCollisionVolume> pkWorldUnion(kUnion.Duplicate());
    pkWorldUnion->TransformFrom(kUnion, Transform(NiMatrix3x3::IDENTITY, NiVector3(1, 0, 0), 2.0f));
    const auto& kWorldUnion = static_cast<const NiUnionVolume&>(*pkWorldUnion);
    EXPECT_TRUE(kWorldUnion.GetChild(1)->IsEqual(kWorldCapsule));
}

TEST(NiCollisionVolumeTest, EqualityCopiesAndDebugLines)
{
    // Union equality depends on the children's order.
    NiUnionVolume kAB, kBA, kAB2;
    const NiSphereVolume kA(NiVector3(1, 0, 0), 1.0f);
    const NiCapsuleVolume kB;
    kAB.AddChild(kA.Duplicate());
    kAB.AddChild(kB.Duplicate());
    kAB2.AddChild(kA.Duplicate());
    kAB2.AddChild(kB.Duplicate());
    // Past the union's first allocation: copies and defaults size themselves.
    NiUnionVolume kThree;
    for (int i = 0; i < 3; i++)
        kThree.AddChild(kA.Duplicate());
    std::unique_ptr<NiCollisionVolume> pkThreeDefault(kThree.CreateDefault());
    pkThreeDefault->CopyFrom(kThree);
    EXPECT_TRUE(pkThreeDefault->IsEqual(kThree));
    kBA.AddChild(kB.Duplicate());
    kBA.AddChild(kA.Duplicate());
    EXPECT_TRUE(kAB.IsEqual(kAB2));
    EXPECT_FALSE(kAB.IsEqual(kBA));
    // CreateDefault does not yield a copy; only CopyFrom makes the two equal.
    std::unique_ptr<NiCollisionVolume> pkDefault(kAB.CreateDefault());
    EXPECT_FALSE(pkDefault->IsEqual(kAB));
    pkDefault->CopyFrom(kAB);
    EXPECT_TRUE(pkDefault->IsEqual(kAB));
    kAB.CopyFrom(kA); // not a union: nothing changes
    EXPECT_TRUE(kAB.IsEqual(kAB2));

    // Box equality: +0 equals -0, NaN makes a box unequal to itself, the kind is checked first.
    const float afPos[3] = {1, 0.0f, 1};
    const float afNeg[3] = {1, -0.0f, 1};
    const float afNaN[3] = {1, std::numeric_limits<float>::quiet_NaN(), 1};
    const NiBoxVolume kPos(afPos, NiVector3::ZERO, NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z);
    const NiBoxVolume kNeg(afNeg, NiVector3::ZERO, NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z);
    const NiBoxVolume kNaN(afNaN, NiVector3::ZERO, NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z);
    // Comparing raw bytes would give the opposite answer for both the zeros and the NaN, so the
    // extents must be compared as floats.
    EXPECT_TRUE(kPos.IsEqual(kNeg));
    EXPECT_FALSE(kNaN.IsEqual(kNaN));
    EXPECT_FALSE(NiSphereVolume(NiVector3::ZERO, 1.0f).IsEqual(NiBoxVolume()));

    // Half-space: CopyFrom keeps the point, Duplicate copies it.
    const NiHalfSpaceVolume kSource(NiVector3(1, 2, 3), NiVector3(0, 0, 4));
    NiHalfSpaceVolume kTarget(NiVector3(9, 9, 9));
    kTarget.CopyFrom(kSource);
    EXPECT_EQ(kTarget.m_kPoint, NiVector3(9, 9, 9));
    // The points still differ, yet the two are equal: IsEqual does not take m_kPoint into account.
    EXPECT_TRUE(kTarget.IsEqual(kSource));
    std::unique_ptr<NiCollisionVolume> pkDup(kSource.Duplicate());
    EXPECT_EQ(static_cast<NiHalfSpaceVolume&>(*pkDup).m_kPoint, NiVector3(1, 2, 3));

    // Debug lines: the sphere's radius cut toward zero to two decimals.
    EXPECT_EQ(DebugLines(NiSphereVolume(NiVector3(1, 2, 3), 1.239f)),
              (std::vector<std::string>{"volume = SPHERE_BV", "     center = (1,2,3)", "     radius = 1.23"}));
    // Rounding to the nearest would print 1.24 above, and rounding down would print -1.24 here;
    // cutting avoids both.
    EXPECT_EQ(DebugLines(NiSphereVolume(NiVector3::ZERO, -1.239f))[2], "     radius = -1.23");
    // Each child is labelled with its index. A sphere adds lines for its centre and radius, a
    // capsule adds none.
    EXPECT_EQ(DebugLines(kAB),
              (std::vector<std::string>{"volume = UNION_BV", "   child 0 = SPHERE_BV", "     center = (1,0,0)",
                                        "     radius = 1", "   child 1 = CAPSULE_BV"}));
    EXPECT_EQ(DebugLines(kPos, "world"), std::vector<std::string>{"world = BOX_BV"});
    EXPECT_EQ(DebugLines(kSource), std::vector<std::string>{"volume = HALFSPACE_BV"});
    // Kind 3 can be loaded but has no name, as loading turns it into a sphere.
    EXPECT_STREQ(NiCollisionVolume::GetKindName(3), "UNKNOWN!!!");
}
