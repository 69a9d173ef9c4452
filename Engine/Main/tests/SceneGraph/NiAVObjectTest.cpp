/*
 * Checks how a scene object derives its world transform and bound, keeps properties, controllers
 * and a collision object, chooses its update flags, and comes through streaming, cloning and
 * comparison. The tests build small trees of leaves and nodes, run an update, cull, load or clone
 * on them, and read the outcome from getters and counters. A collision class defined here is
 * registered under the stream name that old files lead to, so its recorded mode and position show
 * what the owner passed on. Files in old layouts are assembled value by value and then loaded
 * through the normal stream.
 */
#include "NiAVObject.h"

#include "NiAlphaProperty.h"
#include "NiCollisionObject.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiZBufferProperty.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A collision object that records what its owner hands it: the hooks of the scene object are tested with it,
// the collision library's own class is tested there. Old combined codes are remapped as files up to 10.0.1.5
// store them; a stored bounding volume cannot be read and fails the load.
class TestCollisionObject : public NiCollisionObject
{
    NiDeclareTypeRecord(TestCollisionObject, NiCollisionObject)

public:
    static NiObject* Create() { return new TestCollisionObject; }
    std::uint32_t GetCollisionMode() const { return m_uiCollisionMode; }
    void SetCollisionMode(std::uint32_t uiMode) { m_uiCollisionMode = uiMode; }
    const NiVector3& GetWorldPosition() const { return m_kWorldPosition; }
    bool GetWorldDataCurrent() const { return m_bWorldDataCurrent; }

    // Copies the owner's world translation at the moment of the call, so a test can tell whether
    // the owner had computed its world transform by then. Without an owner the last position
    // stays, yet the data still counts as current.
    void UpdateWorldData() override
    {
        if (m_pkSceneObject)
            m_kWorldPosition = m_pkSceneObject->GetWorldTranslate();
        m_bWorldDataCurrent = true;
    }
    void ModelDataChanging() override {}
    bool LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                              std::uint16_t usCollisionMode) override
    {
        // The owner is linked before the volume is looked at, so this step happens on the failing
        // path too.
        SetSceneObject(pkSceneObject);
        // Kept as stored. The remapping is a separate call to ConvertCollisionMode, so a stored 1
        // is still 1 here and turns into 3 later.
        m_uiCollisionMode = usCollisionMode;
        if (!bHasBoundingVolume)
            return true;
        // The length of the volume is not known here, so reading could not go on at the right
        // place. The mark gives the stream its malformed result code, and the false return reports
        // the failure to the caller.
        kStream.SetMalformed();
        return false;
    }
    void ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t) override
    {
        // Version 0x0A000105 itself is still remapped; 0x0A000106 is the first one left alone. The
        // call must run once per load: a second one would turn 1 into 3 and then 3 into 2.
        if (uiFileVersion > 0x0A000105)
            return;
        static constexpr std::uint32_t s_auiMap[] = {3, 3, 0, 2, 2};
        // The limit equals the number of table entries, so a larger mode such as 7 is kept instead
        // of indexing past the end.
        if (m_uiCollisionMode < 5)
            m_uiCollisionMode = s_auiMap[m_uiCollisionMode];
    }
    // The base members go through CopyMembers; the mode is added by hand. World position and the
    // current mark keep their initial values, so a clone reports no world data until its own owner
    // updates it.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        auto* pkClone = new TestCollisionObject;
        CopyMembers(pkClone, kCloning);
        pkClone->m_uiCollisionMode = m_uiCollisionMode;
        return pkClone;
    }
    bool EqualsObject(const NiObject* pkObject) const override
    {
        // The cast gives null for an object of another class, so pkOther is tested before its mode
        // is read. World position and the current mark do not take part in the comparison.
        const auto* pkOther = NiCastTo<TestCollisionObject>(pkObject);
        return NiCollisionObject::EqualsObject(pkObject) && pkOther && m_uiCollisionMode == pkOther->m_uiCollisionMode;
    }

private:
    std::uint32_t m_uiCollisionMode = 0;
    NiVector3 m_kWorldPosition = NiVector3::ZERO;
    // Set by UpdateWorldData and not cleared again, so it tells whether that hook has run at least
    // once.
    bool m_bWorldDataCurrent = false;
};

// The factory table is reached through static calls and is therefore shared by the whole test
// program. Each test adds its two entries in SetUp and takes them out in TearDown.
class NiAVObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create);
        // The loader looks this name up when an old file calls for collision data, which makes it
        // create the recording class above.
        NiObjectStream::RegisterClassFactory("NiCollisionData", &TestCollisionObject::Create);
    }
    void TearDown() override
    {
        // If the entries stayed, streams in later tests of the same process would still create the
        // test classes.
        NiObjectStream::UnregisterClassFactory("SceneTestLeaf");
        NiObjectStream::UnregisterClassFactory("NiCollisionData");
    }

    // A leaf body of an old file (below 5.0.0.19): flags, identity transform, legacy vector, no properties and
    // the has-bounding-volume value.
    static std::vector<std::uint8_t> OldLeafFile(std::uint32_t uiVersion, std::uint16_t usFlags, bool bHasVolume,
                                                 float fLegacyX, const char* pcClass = "SceneTestLeaf")
    {
        SceneBytes kBody = SceneBody(uiVersion);
        WriteNamedPart(kBody, uiVersion, "Old");
        kBody.U16(usFlags);
        // Translation, rotation and scale follow in stream order. The values carry no tags, so one
        // written out of place would shift the meaning of all that come after it.
        for (int i = 0; i < 3; i++)
            kBody.F32(0.0f);
        // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix, which makes this the identity.
        for (int i = 0; i < 9; i++)
            kBody.F32(i % 4 == 0 ? 1.0f : 0.0f);
        kBody.F32(1.0f);
        kBody.F32(fLegacyX);
        kBody.F32(0.0f);
        kBody.F32(0.0f);
        kBody.U32(0);
        if (uiVersion < 0x04010000)
            kBody.U32(bHasVolume ? 1 : 0);
        else
            kBody.U8(bHasVolume ? 1 : 0);
        // A collision switch is read as a node, so its body has to go on with the node's lists,
        // left empty here.
        if (std::string(pcClass) == "NiCollisionSwitch")
            WriteNodeLists(kBody, {});
        return BuildSceneFile(uiVersion, {{pcClass, kBody.m_kBytes}}, {}, {0});
    }
};

// The flag value 0x0010 is bit 4 alone, the rigid-update bit. Both transforms start as the
// identity, so an object is usable before its first update.
TEST_F(NiAVObjectTest, NewObjectDefaults)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    EXPECT_EQ(spLeaf->GetFlags(), 0x0010);
    EXPECT_EQ(spLeaf->GetWorldBound().m_fRadius, 0.0f);
    EXPECT_EQ(spLeaf->GetLocalTransform(), NiSpatialTransform());
    EXPECT_EQ(spLeaf->GetWorldTransform(), NiSpatialTransform());
    EXPECT_EQ(spLeaf->GetParent(), nullptr);
    EXPECT_EQ(spLeaf->GetCollisionObject(), nullptr);
    EXPECT_TRUE(spLeaf->GetPropertyList().IsEmpty());
}

// Gives parent and child different scales and only the parent a rotation, so that a missing factor
// or a wrong order of rotation and translation shows up in the numbers.
TEST_F(NiAVObjectTest, WorldTransformComposesWithTheParent)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiMatrix3x3 kRootRotate;
    kRootRotate.MakeZRotation(1.5707963f);
    spRoot->SetRotate(kRootRotate);
    spRoot->SetTranslate(NiVector3(10.0f, 0.0f, 0.0f));
    spRoot->SetScale(2.0f);
    SceneTestLeaf* pkLeaf = new SceneTestLeaf(1.0f);
    pkLeaf->SetTranslate(NiVector3(1.0f, 0.0f, 0.0f));
    pkLeaf->SetScale(3.0f);
    spRoot->AddChildNode(pkLeaf);

    spRoot->Update(0.0f);
    // A root's world transform is its local one.
    EXPECT_EQ(spRoot->GetWorldTransform(), spRoot->GetLocalTransform());
    // Tp + sp * (Rp * Tl): the x axis turns into y.
    EXPECT_NEAR(pkLeaf->GetWorldTranslate().x, 10.0f, 1e-5f);
    // The offset of 1 is scaled by the parent's 2. The absolute value leaves open which way
    // MakeZRotation turns.
    EXPECT_NEAR(std::fabs(pkLeaf->GetWorldTranslate().y), 2.0f, 1e-5f);
    // Scales multiply, 2 * 3 = 6, and the leaf's model radius of 1 grows by the same factor. The
    // root has no other child, so its bound has the same radius.
    EXPECT_FLOAT_EQ(pkLeaf->GetWorldScale(), 6.0f);
    EXPECT_EQ(pkLeaf->GetWorldRotate(), kRootRotate);
    EXPECT_FLOAT_EQ(pkLeaf->GetWorldBound().m_fRadius, 6.0f);
    EXPECT_FLOAT_EQ(spRoot->GetWorldBound().m_fRadius, 6.0f);
}

// Setting the collision object also sets its back pointer, and an update of the owner reaches it
// through UpdateWorldData.
TEST_F(NiAVObjectTest, CollisionObjectFollowsItsOwner)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    NiRefPtr<TestCollisionObject> spData = new TestCollisionObject;
    spLeaf->SetCollisionObject(spData);
    EXPECT_EQ(spData->GetSceneObject(), spLeaf.Get());
    EXPECT_FALSE(spData->GetWorldDataCurrent());

    spLeaf->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    spLeaf->Update(0.0f);
    EXPECT_TRUE(spData->GetWorldDataCurrent());
    // The new translation can arrive here only if the owner computes its world transform before it
    // calls the collision object; in the other order the position would still be zero.
    EXPECT_EQ(spData->GetWorldPosition(), NiVector3(1.0f, 2.0f, 3.0f));

    spLeaf->SetCollisionObject(nullptr);
    EXPECT_EQ(spLeaf->GetCollisionObject(), nullptr);
}

// Runs each mode at the last remapped version and at the one right after it. Mode 7 lies outside
// the table and must stay as it is in both.
TEST_F(NiAVObjectTest, ConvertCollisionModeRemapsOnlyOldFiles)
{
    const struct
    {
        std::uint32_t uiMode;
        std::uint32_t uiOld;
    } akCases[] = {{0, 3}, {1, 3}, {2, 0}, {3, 2}, {4, 2}, {7, 7}};
    for (const auto& kCase : akCases)
    {
        NiRefPtr<TestCollisionObject> spData = new TestCollisionObject;
        spData->SetCollisionMode(kCase.uiMode);
        spData->ConvertCollisionMode(0x0A000105, 0);
        EXPECT_EQ(spData->GetCollisionMode(), kCase.uiOld) << kCase.uiMode;
        // The first conversion has overwritten the mode, so it is set again before the newer
        // version is tried.
        spData->SetCollisionMode(kCase.uiMode);
        spData->ConvertCollisionMode(0x0A000106, 0);
        EXPECT_EQ(spData->GetCollisionMode(), kCase.uiMode);
    }
}

// Two alpha properties in one list make the search order visible, since both the lookup and the
// removal by type start at the head.
TEST_F(NiAVObjectTest, PropertyListOperations)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    NiRefPtr<NiAlphaProperty> spAlpha1 = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spAlpha2 = new NiAlphaProperty;
    NiRefPtr<NiZBufferProperty> spZ = new NiZBufferProperty;
    spLeaf->AddRenderProperty(spAlpha1);
    spLeaf->AddRenderProperty(spZ);
    spLeaf->AddRenderProperty(spAlpha2);
    spLeaf->AddRenderProperty(nullptr);
    // Four calls but three entries: adding null leaves the list unchanged.
    EXPECT_EQ(spLeaf->GetPropertyList().GetCount(), 3u);

    // From the head: the last one added.
    EXPECT_EQ(spLeaf->FindProperty(NiProperty::ALPHA), spAlpha2.Get());
    EXPECT_EQ(spLeaf->FindProperty(NiProperty::MATERIAL), nullptr);

    // Removal by type takes out the first match and hands it back. The older alpha property then
    // becomes the one that is found; a type with no match gives null.
    NiRefPtr<NiProperty> spRemoved = spLeaf->RemoveRenderPropertyOfType(NiProperty::ALPHA);
    EXPECT_EQ(spRemoved.Get(), spAlpha2.Get());
    EXPECT_EQ(spLeaf->FindProperty(NiProperty::ALPHA), spAlpha1.Get());
    EXPECT_EQ(spLeaf->RemoveRenderPropertyOfType(NiProperty::STENCIL), nullptr);

    spLeaf->RemoveRenderProperty(spZ);
    // Removing a property that is no longer in the list does nothing, so one entry is left and not
    // zero.
    spLeaf->RemoveRenderProperty(spZ);
    EXPECT_EQ(spLeaf->GetPropertyList().GetCount(), 1u);
}

// The effective state of a leaf is gathered from the root down: a nearer object overrides a
// farther one, and a type that nobody sets falls back to its default.
TEST_F(NiAVObjectTest, EffectivePropertiesComeFromTheAncestors)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMiddle = new NiNode;
    SceneTestLeaf* pkLeaf = new SceneTestLeaf;
    spRoot->AddChildNode(pkMiddle);
    pkMiddle->AddChildNode(pkLeaf);

    NiRefPtr<NiAlphaProperty> spRootAlpha = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spHead = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spTail = new NiAlphaProperty;
    NiRefPtr<NiMaterialProperty> spLeafMaterial = new NiMaterialProperty;
    spRoot->AddRenderProperty(spRootAlpha);
    // Two of one type on the middle node: the one nearer the tail wins.
    pkMiddle->AddRenderProperty(spTail);
    // Each property is added at the head, so spTail, added first, ends up behind spHead.
    // FindProperty would return spHead here, while the effective state takes spTail.
    pkMiddle->AddRenderProperty(spHead);
    pkLeaf->AddRenderProperty(spLeafMaterial);

    // Started at the leaf, the rebuild still has to collect what the ancestors contribute; the
    // alpha property comes from the middle node.
    pkLeaf->RebuildPropertyState();
    ASSERT_NE(pkLeaf->m_spProperties, nullptr);
    EXPECT_EQ(pkLeaf->m_spProperties->GetProperty(NiProperty::ALPHA), spTail.Get());
    EXPECT_EQ(pkLeaf->m_spProperties->GetProperty(NiProperty::MATERIAL), spLeafMaterial.Get());
    EXPECT_EQ(pkLeaf->m_spProperties->GetProperty(NiProperty::ZBUFFER), NiZBufferProperty::GetDefault());

    // Rebuilding from the root gives the same state and leaves the ancestors' properties alone.
    spRoot->RebuildPropertyState();
    EXPECT_EQ(pkLeaf->m_spProperties->GetProperty(NiProperty::ALPHA), spTail.Get());
    EXPECT_EQ(spRoot->GetPropertyList().GetCount(), 1u);

    // A root leaf starts from the defaults.
    NiRefPtr<SceneTestLeaf> spAlone = new SceneTestLeaf;
    spAlone->RebuildPropertyState();
    EXPECT_EQ(spAlone->m_spProperties->GetProperty(NiProperty::MATERIAL), NiMaterialProperty::GetDefault());
    // An index outside the property types gives null rather than a default.
    EXPECT_EQ(spAlone->m_spProperties->GetProperty(-1), nullptr);
}

// Controllers sit in chains on the object and on its properties. The second argument of
// RunControllers decides whether the property chains run as well.
TEST_F(NiAVObjectTest, RunControllersRunsPropertyAndOwnChains)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    NiRefPtr<SceneTestController> spPropertyControl = new SceneTestController;
    NiRefPtr<SceneTestController> spFirst = new SceneTestController;
    NiRefPtr<SceneTestController> spSecond = new SceneTestController;
    spAlpha->PrependController(spPropertyControl);
    spLeaf->AddRenderProperty(spAlpha);
    spLeaf->PrependController(spSecond);
    spLeaf->PrependController(spFirst);

    // With false the property's controller stays at zero, while both controllers of the object's
    // own chain run with the given time.
    spLeaf->RunControllers(2.5f, false);
    EXPECT_EQ(spPropertyControl->m_iUpdates, 0);
    EXPECT_EQ(spFirst->m_iUpdates, 1);
    EXPECT_EQ(spSecond->m_iUpdates, 1);
    EXPECT_FLOAT_EQ(spSecond->m_fLastTime, 2.5f);

    // A plain update includes the property controllers, so the first count goes from 0 to 1 and
    // the object's own from 1 to 2.
    spLeaf->Update(3.0f);
    EXPECT_EQ(spPropertyControl->m_iUpdates, 1);
    EXPECT_EQ(spFirst->m_iUpdates, 2);
    // With false as second argument the update runs no controllers of the object, so the count
    // stays at 2.
    spLeaf->Update(4.0f, false);
    EXPECT_EQ(spFirst->m_iUpdates, 2);
}

// Bit 1 marks a selective update, bit 2 its transforms, bit 3 property controllers and bit 4 a
// rigid update. Each row gives one cause and expects both the values handed back to the parent and
// the leaf's own bits.
TEST_F(NiAVObjectTest, LeafSelectionFlags)
{
    const struct
    {
        const char* pcCase;
        int iController; // 0 none, 1 plain, 2 transform
        bool bPropertyController;
        bool bForce;
        bool bTransformsIn;
        bool bSelective;
        bool bRigid;
        std::uint16_t usBits; // bits 1-4
    } akCases[] = {
        {"nothing", 0, false, false, false, false, true, 0x0010},
        {"inherited transforms", 0, false, false, true, true, true, 0x0016},
        {"plain controller", 1, false, false, false, true, true, 0x0012},
        {"transform controller", 2, false, false, false, true, false, 0x0016},
        {"forced transforms", 0, false, true, false, true, false, 0x0016},
        {"property controller", 0, true, false, false, true, true, 0x001A},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcCase);
        NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
        spLeaf->SetFlags(0x0007); // bits 1-2 set beforehand, bit 0 kept
        if (kCase.iController)
            spLeaf->PrependController(new SceneTestController(kCase.iController == 2));
        if (kCase.bPropertyController)
        {
            NiAlphaProperty* pkAlpha = new NiAlphaProperty;
            pkAlpha->PrependController(new SceneTestController);
            spLeaf->AddRenderProperty(pkAlpha);
        }
        spLeaf->SetSelectiveUpdateForceTransforms(kCase.bForce);
        // Both variables start as the opposite of the expected result, so a row passes only if the
        // call really writes them.
        bool bSelective = !kCase.bSelective;
        bool bRigid = !kCase.bRigid;
        spLeaf->SetUpdateSelectionFlags(bSelective, kCase.bTransformsIn, bRigid);
        EXPECT_EQ(bSelective, kCase.bSelective);
        // A transform controller or forced transforms report false to the parent, yet the leaf
        // keeps bit 4 in its own flags, as the expected 0x0016 shows.
        EXPECT_EQ(bRigid, kCase.bRigid);
        // The mask 0x001E covers bits 1 to 4. Bits 1 and 2 were set beforehand, so the row that
        // expects 0x0010 also proves that stale bits are cleared.
        EXPECT_EQ(spLeaf->GetFlags() & 0x001E, kCase.usBits);
        // Bit 0 is the app-culled flag and must survive the selection.
        EXPECT_TRUE(spLeaf->GetAppCulled());
    }
}

// A controller without the transform role moves the leaf, but the selection then leaves the
// transform bit clear. The world data must stay untouched until that bit is set.
TEST_F(NiAVObjectTest, SelectiveUpdateOfALeafHonoursTheTransformBit)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    NiRefPtr<SceneTestController> spControl = new SceneTestController(false, spLeaf);
    spLeaf->PrependController(spControl);
    bool bSelective = false;
    bool bRigid = true;
    spLeaf->SetUpdateSelectionFlags(bSelective, false, bRigid);
    ASSERT_FALSE(spLeaf->GetSelectiveUpdateTransforms());

    spLeaf->PropagateSelectedUpdateDown(5.0f);
    // The controller runs although the world transform is not recomputed, so the world translation
    // is still zero.
    EXPECT_EQ(spControl->m_iUpdates, 1);
    EXPECT_EQ(spLeaf->m_iWorldUpdates, 0);
    EXPECT_EQ(spLeaf->GetWorldTranslate(), NiVector3::ZERO);

    spLeaf->SetSelectiveUpdateTransforms(true);
    spLeaf->PropagateRigidUpdateDown(6.0f);
    EXPECT_EQ(spLeaf->m_iWorldUpdates, 1);
    // The controller writes the time into x, so time 6 gives a world x of 6 once the bit allows
    // the world update.
    EXPECT_EQ(spLeaf->GetWorldTranslate(), NiVector3(6.0f, 0.0f, 0.0f));
}

// The culler records the objects it is given. The same culler serves both calls, so its single
// entry must come from the second one.
TEST_F(NiAVObjectTest, CullSkipsAppCulledObjects)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    SceneTestCuller kCuller;
    spLeaf->SetAppCulled(true);
    spLeaf->Cull(kCuller);
    EXPECT_TRUE(kCuller.m_kVisited.empty());
    spLeaf->SetAppCulled(false);
    spLeaf->Cull(kCuller);
    ASSERT_EQ(kCuller.m_kVisited.size(), 1u);
    EXPECT_EQ(kCuller.m_kVisited[0], spLeaf.Get());
}

// An unnamed object must not match an empty search name, although the two names are equal;
// otherwise such a search would return the first unnamed object.
TEST_F(NiAVObjectTest, FindObjectNamedNeedsAName)
{
    NiRefPtr<SceneTestLeaf> spUnnamed = new SceneTestLeaf;
    EXPECT_EQ(spUnnamed->FindObjectNamed(NiInternedString()), nullptr);
    NiRefPtr<SceneTestLeaf> spNamed = new SceneTestLeaf;
    spNamed->SetName("Mast");
    EXPECT_EQ(spNamed->FindObjectNamed("Mast"), spNamed.Get());
    EXPECT_EQ(spNamed->FindObjectNamed("Sail"), nullptr);
}

// Saves and reloads a leaf whose values would reveal a lost flag bit, a changed rotation or a
// reversed property list.
TEST_F(NiAVObjectTest, RoundTripKeepsFlagsTransformAndPropertyOrder)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    spLeaf->SetName("Hull");
    spLeaf->SetFlags(0xA041);
    spLeaf->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    NiMatrix3x3 kRotate;
    kRotate.MakeXRotation(0.5f);
    spLeaf->SetRotate(kRotate);
    spLeaf->SetScale(1e-9f); // snapped to zero when written
    NiRefPtr<NiAlphaProperty> spA = new NiAlphaProperty;
    NiRefPtr<NiMaterialProperty> spB = new NiMaterialProperty;
    NiRefPtr<NiZBufferProperty> spC = new NiZBufferProperty;
    spA->SetName("A");
    spB->SetName("B");
    spC->SetName("C");
    // Added in the order C, B, A, each at the head, the list reads A, B, C. A loader that added
    // them the same way in file order would turn it round.
    spLeaf->AddRenderProperty(spC);
    spLeaf->AddRenderProperty(spB);
    spLeaf->AddRenderProperty(spA);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spLeaf);
    auto* pkLoaded = NiCastTo<SceneTestLeaf>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetFlags(), 0xA041);
    EXPECT_EQ(pkLoaded->GetTranslate(), NiVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkLoaded->GetRotate(), kRotate);
    EXPECT_EQ(pkLoaded->GetScale(), 0.0f);
    std::vector<std::string> kOrder;
    for (auto kPos = pkLoaded->GetPropertyList().GetHeadPos(); kPos;)
        kOrder.emplace_back(pkLoaded->GetPropertyList().GetNext(kPos)->GetName().GetString());
    EXPECT_EQ(kOrder, (std::vector<std::string>{"A", "B", "C"}));
    // Writing snapped the scale only in the file; the original still holds 1e-9. It is set to zero
    // so that the comparison does not fail on this one value.
    spLeaf->SetScale(0.0f);
    EXPECT_TRUE(spLeaf->EqualsObject(pkLoaded));
}

// Checks the flag conversion first by direct calls and then through whole files, where the
// collision mode is also taken out of the flags.
TEST_F(NiAVObjectTest, OldFlagLayoutsAreConverted)
{
    // Below 4.1.0.11, 4.1.0.12 and 5.0.0.1 bits are inserted, in this order.
    EXPECT_EQ(NiAVObject::ConvertLegacyFlags(0x0401000A, 0x0005), 0x0075);
    EXPECT_EQ(NiAVObject::ConvertLegacyFlags(0x0401000A, 0x0009), 0x0271);
    EXPECT_EQ(NiAVObject::ConvertLegacyFlags(0x04020100, 0x0109), 0x0209);
    EXPECT_EQ(NiAVObject::ConvertLegacyFlags(0x05000001, 0x0109), 0x0109);

    const struct
    {
        std::uint32_t uiVersion;
        std::uint16_t usStored;
        std::uint16_t usLoaded;
    } akCases[] = {
        // Collision mode 2 from bits 1-3, the rest shifted down; below 10.0.1.2 only bits 0-5 stay.
        {0x04020100, 0x0005, 0x0001},
        {0x04020100, 0x7FF4, 0x001E},
        {0x0A000100, 0xFFC4, 0x0004},
        // Bit 6 is cleared below 20.0.0.4 only.
        {0x14000003, 0x0051, 0x0011},
        {0x14000004, 0x0051, 0x0051},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiVersion);
        std::vector<std::uint8_t> kFile;
        if (kCase.uiVersion < 0x05000013)
        {
            kFile = OldLeafFile(kCase.uiVersion, kCase.usStored, false, 0.0f);
        }
        else
        {
            SceneBytes kBody = SceneBody(kCase.uiVersion);
            WriteSceneObjectPart(kBody, kCase.uiVersion, "New", kCase.usStored);
            kFile = BuildSceneFile(kCase.uiVersion, {{"SceneTestLeaf", kBody.m_kBytes}}, {}, {0});
        }
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, kFile);
        auto* pkLeaf = NiCastTo<SceneTestLeaf>(spLoaded.Get());
        ASSERT_NE(pkLeaf, nullptr) << kStream.GetMessage();
        EXPECT_EQ(pkLeaf->GetFlags(), kCase.usLoaded);
        // Mode 2 with a zero legacy vector and no volume creates no collision object; the newer
        // files carry none either.
        EXPECT_EQ(pkLeaf->GetCollisionObject(), nullptr);
    }
}

// Each row departs in one way from the plain leaf with mode 2, which gets no collision object, and
// so makes the loader create one.
TEST_F(NiAVObjectTest, OldCollisionDataIsCreatedAndConverted)
{
    const struct
    {
        const char* pcCase;
        std::uint16_t usFlags;
        float fLegacyX;
        const char* pcClass;
        std::uint32_t uiMode;
    } akCases[] = {
        {"stored mode 1", 0x0003, 0.0f, "SceneTestLeaf", 3},
        {"mode 2 with a legacy vector", 0x0005, 1.0f, "SceneTestLeaf", 0},
        {"collision switch with bit 3 clear", 0x0005, 0.0f, "NiCollisionSwitch", 2},
    };
    // Flags 0x0003 store mode 1, which the table turns into 3. Flags 0x0005 store 2, which becomes
    // 0. For the collision switch the result 2 is the table's value for modes 3 and 4, so the
    // stored 2 was replaced before the conversion.
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcCase);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded =
            LoadSceneBytes(kStream, OldLeafFile(0x04020100, kCase.usFlags, false, kCase.fLegacyX, kCase.pcClass));
        auto* pkObject = NiCastTo<NiAVObject>(spLoaded.Get());
        ASSERT_NE(pkObject, nullptr) << kStream.GetMessage();
        auto* pkData = NiCastTo<TestCollisionObject>(pkObject->GetCollisionObject());
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetSceneObject(), pkObject);
        EXPECT_EQ(pkData->GetCollisionMode(), kCase.uiMode);
    }
}

TEST_F(NiAVObjectTest, StoredBoundingVolumesFailTheLoadWhenTheCollisionClassCannotReadThem)
{
    // The volume's layout belongs to the collision library: the load fails instead of misreading the file.
    NiObjectStream kStream;
    // Only the has-volume value is written and no volume follows, because the collision class
    // gives up before it reads one. The failed load returns null, not a partly read object.
    EXPECT_EQ(LoadSceneBytes(kStream, OldLeafFile(0x04020100, 0x0005, true, 0.0f)), nullptr);
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
}

// One property is shared by two leaves. Within one clone operation it must be copied once, so that
// both cloned leaves share the copy.
TEST_F(NiAVObjectTest, CloneSharesPropertiesOnceAndCopiesTheCollisionObject)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    SceneTestLeaf* pkA = new SceneTestLeaf;
    SceneTestLeaf* pkB = new SceneTestLeaf;
    spRoot->AddChildNode(pkA);
    spRoot->AddChildNode(pkB);
    NiRefPtr<NiAlphaProperty> spShared = new NiAlphaProperty;
    NiRefPtr<NiZBufferProperty> spOwn = new NiZBufferProperty;
    pkA->AddRenderProperty(spOwn);
    pkA->AddRenderProperty(spShared);
    pkB->AddRenderProperty(spShared);
    NiRefPtr<TestCollisionObject> spData = new TestCollisionObject;
    spData->SetCollisionMode(2);
    pkA->SetCollisionObject(spData);
    pkA->SetFlags(0x0F31);
    pkA->SetTranslate(NiVector3(4.0f, 5.0f, 6.0f));
    // The update gives the original a world translation of (4, 5, 6). Without it, the zero
    // expected in the clone would prove nothing.
    spRoot->Update(0.0f);

    NiRefPtr<NiObject> spCloneObject = spRoot->Clone();
    auto* pkClone = NiCastTo<NiNode>(spCloneObject.Get());
    ASSERT_NE(pkClone, nullptr);
    auto* pkCloneA = NiCastTo<SceneTestLeaf>(pkClone->GetAt(0));
    auto* pkCloneB = NiCastTo<SceneTestLeaf>(pkClone->GetAt(1));
    ASSERT_TRUE(pkCloneA && pkCloneB);
    EXPECT_EQ(pkCloneA->GetFlags(), 0x0F31);
    EXPECT_EQ(pkCloneA->GetTranslate(), NiVector3(4.0f, 5.0f, 6.0f));
    // The world transform is not copied.
    EXPECT_EQ(pkCloneA->GetWorldTranslate(), NiVector3::ZERO);
    NiProperty* pkCloneShared = pkCloneA->FindProperty(NiProperty::ALPHA);
    EXPECT_NE(pkCloneShared, spShared.Get());
    EXPECT_EQ(pkCloneShared, pkCloneB->FindProperty(NiProperty::ALPHA));
    // The shared property was added last and so stands at the head; the clone has to keep that
    // order.
    EXPECT_EQ(pkCloneA->GetPropertyList().GetHeadPos()->m_element.Get(), pkCloneShared);
    auto* pkCloneData = NiCastTo<TestCollisionObject>(pkCloneA->GetCollisionObject());
    ASSERT_NE(pkCloneData, nullptr);
    EXPECT_NE(pkCloneData, spData.Get());
    // The copied collision object must point to the cloned leaf. A pointer left on the original
    // would tie the two trees together.
    EXPECT_EQ(pkCloneData->GetSceneObject(), pkCloneA);
    EXPECT_EQ(pkCloneData->GetCollisionMode(), 2u);
    // Equality holds although the clone's world transforms have not been computed, since they do
    // not count.
    EXPECT_TRUE(spRoot->EqualsObject(pkClone));
}

// Changes one thing at a time and undoes or matches it before the next, so that each failed
// comparison has a single cause.
TEST_F(NiAVObjectTest, EqualityComparesAppCulledLocalTransformAndProperties)
{
    NiRefPtr<SceneTestLeaf> spA = new SceneTestLeaf;
    NiRefPtr<SceneTestLeaf> spB = new SceneTestLeaf;
    spB->SetSelectiveUpdateTransforms(true);
    spB->SetWorldTranslate(NiVector3(9.0f, 9.0f, 9.0f));
    // Selective-update bits and the world transform are results of an update and are left out of
    // the comparison.
    EXPECT_TRUE(spA->EqualsObject(spB));
    spB->SetAppCulled(true);
    EXPECT_FALSE(spA->EqualsObject(spB));
    spB->SetAppCulled(false);
    spB->SetScale(2.0f);
    EXPECT_FALSE(spA->EqualsObject(spB));
    spB->SetScale(1.0f);
    spB->AddRenderProperty(new NiAlphaProperty);
    EXPECT_FALSE(spA->EqualsObject(spB));
    // The two alpha properties are separate objects, so they are compared by content and not by
    // address.
    spA->AddRenderProperty(new NiAlphaProperty);
    EXPECT_TRUE(spA->EqualsObject(spB));
    // One side has a collision object and the other has none, which counts as a difference.
    spA->SetCollisionObject(new TestCollisionObject);
    EXPECT_FALSE(spA->EqualsObject(spB));
}

TEST_F(NiAVObjectTest, ViewerStrings)
{
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    spLeaf->AddRenderProperty(new NiAlphaProperty);
    spLeaf->SetCollisionObject(new TestCollisionObject);
    const std::vector<std::string> kLines = ViewerLines(spLeaf);
    for (const char* pcLine :
         {"--- NiAVObject ---", "m_bAppCulled = false", "m_fLocalScale = 1", "SelUpdate = false",
          "SelUpdateTransforms = false", "SelUpdateRigid = true", "SelUpdatePropControllers = false"})
        EXPECT_TRUE(HasViewerLine(spLeaf, pcLine)) << pcLine;
    bool bProperty = false;
    bool bCollision = false;
    // These lines end in a value that differs from run to run, so only the start is compared;
    // rfind with position 0 matches nowhere else.
    for (const std::string& kLine : kLines)
    {
        bProperty = bProperty || kLine.rfind("NiAlphaProperty = ", 0) == 0;
        bCollision = bCollision || kLine.rfind("m_spCollisionObject = ", 0) == 0;
    }
    EXPECT_TRUE(bProperty);
    EXPECT_TRUE(bCollision);
}
} // namespace
