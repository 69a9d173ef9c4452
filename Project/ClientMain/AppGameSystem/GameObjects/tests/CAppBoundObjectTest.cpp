// Pick boxes: the actor box from the model's dummies, the ground cube and the ship box (their extents read back
// from the box geometry), the owner found again from a picked shape, the developer toggle, the box an actor gets
// with its model, and that box standing on its actor in the world whatever the model's scale and the heading.
#include "CAppBoundObject.h"
#include "ActorTestDoubles.h"
#include "CAppActorModelInstance.h"
#include "CAppGroundObject.h"
#include "CAppMonsterActor.h"
#include "NiExtraData.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiIntegerExtraData.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
struct Extent
{
    NiVector3 kMin{FLT_MAX, FLT_MAX, FLT_MAX};
    NiVector3 kMax{-FLT_MAX, -FLT_MAX, -FLT_MAX};
};

// The box shape below a bound object's root (the datum's carrier).
NiGeometry* BoxShape(const CAppBoundObject& kBound)
{
    NiNode* pkGeometry = kBound.GetRoot() ? NiCastTo<NiNode>(kBound.GetRoot()->GetAt(0)) : nullptr;
    return pkGeometry ? NiCastTo<NiGeometry>(pkGeometry->GetAt(0)) : nullptr;
}

// The box's corners in the root's frame.
Extent BoxExtent(const CAppBoundObject& kBound)
{
    Extent kExtent;
    NiGeometry* pkShape = BoxShape(kBound);
    NiGeometryData* pkData = pkShape ? pkShape->GetModelData() : nullptr;
    for (uint16_t i = 0; pkData && i < pkData->GetVertexCount(); i++)
    {
        const NiVector3& kV = pkData->GetVertices()[i];
        kExtent.kMin =
            NiVector3(std::min(kExtent.kMin.x, kV.x), std::min(kExtent.kMin.y, kV.y), std::min(kExtent.kMin.z, kV.z));
        kExtent.kMax =
            NiVector3(std::max(kExtent.kMax.x, kV.x), std::max(kExtent.kMax.y, kV.y), std::max(kExtent.kMax.z, kV.z));
    }
    return kExtent;
}

// The box's corners in the world.
Extent WorldBoxExtent(const CAppBoundObject& kBound)
{
    Extent kExtent;
    NiGeometry* pkShape = BoxShape(kBound);
    NiGeometryData* pkData = pkShape ? pkShape->GetModelData() : nullptr;
    for (uint16_t i = 0; pkData && i < pkData->GetVertexCount(); i++)
    {
        const NiSpatialTransform& kWorld = pkShape->GetWorldTransform();
        const NiVector3 kV = kWorld.m_kRotate * pkData->GetVertices()[i] * kWorld.m_fScale + kWorld.m_kTranslate;
        kExtent.kMin =
            NiVector3(std::min(kExtent.kMin.x, kV.x), std::min(kExtent.kMin.y, kV.y), std::min(kExtent.kMin.z, kV.z));
        kExtent.kMax =
            NiVector3(std::max(kExtent.kMax.x, kV.x), std::max(kExtent.kMax.y, kV.y), std::max(kExtent.kMax.z, kV.z));
    }
    return kExtent;
}

void ExpectExtent(const CAppBoundObject& kBound, const NiVector3& kMin, const NiVector3& kMax)
{
    const Extent kExtent = BoxExtent(kBound);
    EXPECT_NEAR(kExtent.kMin.x, kMin.x, 1e-4f);
    EXPECT_NEAR(kExtent.kMin.y, kMin.y, 1e-4f);
    EXPECT_NEAR(kExtent.kMin.z, kMin.z, 1e-4f);
    EXPECT_NEAR(kExtent.kMax.x, kMax.x, 1e-4f);
    EXPECT_NEAR(kExtent.kMax.y, kMax.y, 1e-4f);
    EXPECT_NEAR(kExtent.kMax.z, kMax.z, 1e-4f);
}

NiNode* AddDummy(NiNode* pkParent, const char* pcName, float fZ)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    pkNode->SetTranslate(NiVector3(0.0f, 0.0f, fZ));
    pkParent->AddChildNode(pkNode);
    return pkNode;
}
} // namespace

class BoundObjectTest : public ActorFixture
{
};

TEST_F(BoundObjectTest, ActorBoxFollowsTheDummies)
{
    struct Case
    {
        const char* pcLabel;
        bool bHead, bCenter, bDamage;
        const char* pcParent;
        float fMinZ, fMaxZ;
    };
    // Size 40; head at 100, center at 50, damage at 60 (model space).
    const Case akCases[] = {
        // Height 50 centred 10 below the damage node's half height.
        {"all three", true, true, true, "damage", 25.0f - 10.0f - 25.0f, 25.0f - 10.0f + 25.0f},
        {"no damage", true, true, false, "root", 0.0f, 50.0f},
        {"no head", false, true, true, "root", 0.0f, 40.0f},
        {"no center", true, false, false, "root", 0.0f, 40.0f},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        NiRefPtr<NiNode> spRoot = new NiNode(0);
        spRoot->SetName("root");
        if (kCase.bHead)
            AddDummy(spRoot, "head", 100.0f);
        if (kCase.bCenter)
            AddDummy(spRoot, "center", 50.0f);
        if (kCase.bDamage)
            AddDummy(spRoot, "damage", 60.0f);
        spRoot->Update(0.0f);
        CAppMonsterActor kOwner(7);
        CAppActorBoundObject kBound(&kOwner, spRoot, 40.0f);
        ASSERT_TRUE(kBound.Build());
        ASSERT_TRUE(kBound.GetRoot()->GetParent());
        EXPECT_STREQ(kBound.GetRoot()->GetParent()->GetName().GetString(), kCase.pcParent);
        EXPECT_STREQ(kBound.GetRoot()->GetName().GetString(), "BoundObjectRoot");
        EXPECT_FALSE(kBound.IsVisible());
        ExpectExtent(kBound, NiVector3(-20.0f, -20.0f, kCase.fMinZ), NiVector3(20.0f, 20.0f, kCase.fMaxZ));
    }
}

TEST_F(BoundObjectTest, GroundCubeAndShipBoxStandOnTheOwnersNode)
{
    CAppGroundObject kItem(11, 6);
    kItem.SetupAt(NiVector3(5.0f, 6.0f, 7.0f));
    CAppGroundBoundObject kCube(&kItem);
    ASSERT_TRUE(kCube.Build());
    EXPECT_EQ(kCube.GetRoot()->GetParent(), kItem.GetNode());
    EXPECT_STREQ(kCube.GetRoot()->GetName().GetString(), "BoundObjectRoot");
    ExpectExtent(kCube, NiVector3(-25.0f, -25.0f, 0.0f), NiVector3(25.0f, 25.0f, 50.0f));

    CAppGroundObject kShip(12, 2);
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppShipBoundObject kBox(&kShip);
    EXPECT_FALSE(kBox.Build());
    ASSERT_TRUE(kBox.Build(10.0f, 20.0f, 30.0f));
    EXPECT_STREQ(kBox.GetRoot()->GetName().GetString(), "ShipBoundObjectRoot");
    EXPECT_FLOAT_EQ(kBox.GetSizeY(), 20.0f);
    ExpectExtent(kBox, NiVector3(-5.0f, -10.0f, 0.0f), NiVector3(5.0f, 10.0f, 30.0f));

    // Without a scene node there is nothing to stand on.
    CAppGroundObject kNoNode(13, 6);
    EXPECT_FALSE(CAppGroundBoundObject(&kNoNode).Build());

    // The box leaves the node with its bound object: the placed item's own cube and kCube stay.
    {
        CAppGroundBoundObject kShort(&kItem);
        ASSERT_TRUE(kShort.Build());
        EXPECT_EQ(kShort.GetRoot()->GetParent(), kItem.GetNode());
    }
    uint32_t uiBoxes = 0;
    for (unsigned int i = 0; i < kItem.GetNode()->GetArrayCount(); i++)
        uiBoxes += kItem.GetNode()->GetAt(i) != nullptr;
    EXPECT_EQ(uiBoxes, 2u);
}

TEST_F(BoundObjectTest, PickedShapeLeadsBackToItsOwnerAndTheToggleFlips)
{
    // A placed ground item carries its cube.
    auto* pkItem = new CAppGroundObject(21, 6);
    pkItem->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppBoundObject* pkCube = pkItem->GetBoundObject();
    ASSERT_TRUE(pkCube);
    Registry().Register(21, pkItem);

    NiGeometry* pkShape = BoxShape(*pkCube);
    ASSERT_TRUE(pkShape);
    auto* pkDatum = NiCastTo<NiIntegerExtraData>(pkShape->FindExtraData(NiInternedString("BOUND_EXTRADATA")));
    ASSERT_TRUE(pkDatum);
    EXPECT_EQ(pkDatum->GetValue(), 21);
    EXPECT_EQ(CAppBoundExtraData::FindOwner(pkShape), pkItem);
    EXPECT_EQ(CAppBoundExtraData::FindOwner(pkItem->GetNode()), nullptr);

    // A reused object taking a new id hands it to its box.
    Registry().Unregister(21);
    EXPECT_EQ(CAppBoundExtraData::FindOwner(pkShape), nullptr);
    pkItem->SetObjectID(22);
    Registry().Register(22, pkItem);
    EXPECT_EQ(pkDatum->GetValue(), 22);
    EXPECT_EQ(CAppBoundExtraData::FindOwner(pkShape), pkItem);

    EXPECT_FALSE(pkCube->IsVisible());
    Registry().ToggleBoundDisplay();
    EXPECT_TRUE(pkCube->IsVisible());
    EXPECT_FALSE(pkCube->GetRoot()->GetAppCulled());
    Registry().ToggleBoundDisplay();
    EXPECT_FALSE(pkCube->IsVisible());

    Registry().Unregister(22);
    delete pkItem;
}

TEST_F(BoundObjectTest, AnActorGetsItsBoxWithItsModel)
{
    CAppMonsterActor kMonster(31);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kMonster.SetCollisionSize(10, 30);
    NiNode* pkModel = new NiNode(0);
    AddDummy(pkModel, "head", 80.0f);
    AddDummy(pkModel, "center", 40.0f);
    NiNode* pkDamage = AddDummy(pkModel, "damage", 50.0f);
    kMonster.CreateModel(new CAppActorModelInstance(pkModel, new RecordingAnimation), nullptr);
    CAppBoundObject* pkBound = kMonster.GetBoundObject();
    ASSERT_TRUE(pkBound);
    EXPECT_EQ(pkBound->GetRoot()->GetParent(), pkDamage);
    EXPECT_FLOAT_EQ(pkBound->GetSizeX(), 30.0f);
    EXPECT_EQ(pkBound->GetOwnerID(), 31u);

    // A new model replaces the box; the old one left the old model.
    NiRefPtr<NiNode> spOld = pkModel;
    NiNode* pkBare = new NiNode(0);
    kMonster.CreateModel(new CAppActorModelInstance(pkBare, new RecordingAnimation), nullptr);
    ASSERT_TRUE(kMonster.GetBoundObject());
    EXPECT_EQ(kMonster.GetBoundObject()->GetRoot()->GetParent(), pkBare);
    EXPECT_EQ(pkDamage->GetArrayCount() ? pkDamage->GetAt(0) : nullptr, nullptr);
}

// The installation's figures are drawn 24 units tall and scaled six times at their root: the box, hung under the
// scaled "damage" dummy, must still be the body size wide and reach from the centre dummy to the head in the world,
// centred on the actor whatever way it faces (a box scaled again stood hundreds of units beside its actor, where a
// click on the ground beside it picked it).
TEST_F(BoundObjectTest, TheBoxOfAScaledModelSitsOnItsActor)
{
    constexpr float SCALE = 6.0f;
    constexpr float SIZE = 113.0f;
    const NiVector3 kAt(150.0f, -450.0f, 20.0f);
    for (float fHeading : {0.0f, 1.2f, 3.1f, -2.0f})
    {
        SCOPED_TRACE(fHeading);
        CAppMonsterActor kMonster(32);
        kMonster.SetupAt(kAt);
        kMonster.SetCollisionSize(10, static_cast<int32_t>(SIZE));
        NiNode* pkModel = new NiNode(0);
        pkModel->SetScale(SCALE);
        AddDummy(pkModel, "head", 26.0f);
        AddDummy(pkModel, "center", 12.0f);
        AddDummy(pkModel, "damage", 14.0f);
        kMonster.CreateModel(new CAppActorModelInstance(pkModel, new RecordingAnimation), nullptr);
        kMonster.SetHeading(fHeading);
        kMonster.GetNode()->Update(0.0f);
        const CAppBoundObject* pkBound = kMonster.GetBoundObject();
        ASSERT_TRUE(pkBound);
        const Extent kBox = WorldBoxExtent(*pkBound);
        // Turned about z, the square's corners stay within half its diagonal of the actor.
        const float fReach = SIZE / 2 * 1.4143f;
        EXPECT_NEAR((kBox.kMin.x + kBox.kMax.x) / 2, kAt.x, 0.01f);
        EXPECT_NEAR((kBox.kMin.y + kBox.kMax.y) / 2, kAt.y, 0.01f);
        EXPECT_LE(kBox.kMax.x - kAt.x, fReach);
        EXPECT_GE(kBox.kMax.x - kAt.x, SIZE / 2 - 0.01f);
        EXPECT_LE(kBox.kMax.y - kAt.y, fReach);
        EXPECT_NEAR(kBox.kMin.z, kAt.z + 12.0f * SCALE, 0.01f);
        EXPECT_NEAR(kBox.kMax.z, kAt.z + 26.0f * SCALE, 0.01f);
    }
}
