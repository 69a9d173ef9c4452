// Items on the ground: mounting on the ground-item dummy by item kind, the running yaw of placed models, money
// attached directly, removal by id, the missing dummy, and the name display above the item. On a generated
// installation (FactoryFixture with the item folder of ItemModelFixtures).
#include <cmath>
#include <filesystem>
#include <string>

#include "CAppGroundObject.h"
#include "CAppGroundObjectManager.h"
#include "CAppItemModelResourceManager.h"
#include "FactoryFixture.h"
#include "ItemModelFixtures.h"
#include "NiEngineAlloc.h"
#include "NiTriShape.h"

namespace groundtest
{
// A model whose one triangle lies off its origin (bound centre (15, 15, 5)), named as a placed model.
NiRefPtr<NiNode> OffCentreModel()
{
    NiRefPtr<NiNode> spModel = new NiNode(0);
    spModel->SetName("GroundModel");
    // The corners span 10 to 20 in x and y at height 5, so the bound centre is (15, 15, 5). Being
    // off the origin is what lets a test tell a recentred model from one left where it was.
    spModel->AddChildNode(MakeTriangle(nullptr, NiVector3(10.0f, 10.0f, 5.0f), NiVector3(20.0f, 10.0f, 5.0f),
                                       NiVector3(10.0f, 20.0f, 5.0f)));
    return spModel;
}
} // namespace groundtest
using namespace groundtest;

// The item folder has to be on disk before a test first asks for the ground object manager,
// because the manager looks for its dummy when it is created. Both singletons are dropped after
// each test, so the next one starts from its own folder with the yaw back at zero.
class GroundObjectTest : public FactoryFixture
{
protected:
    void SetUp() override
    {
        FactoryFixture::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs against a half-written
        // folder.
        ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    }
    void TearDown() override
    {
        CAppGroundObjectManager::DestroyInstance();
        CAppItemModelResourceManager::DestroyInstance();
        FactoryFixture::TearDown();
    }
    // A ground item placed at the point, held by the manager and registered.
    static CAppGroundObject* Drop(AppObjectID uiID, const NiVector3& kAt = NiVector3(0.0f, 0.0f, 0.0f))
    {
        auto* pkItem = new CAppGroundObject(uiID, obj_tbl_dropitem);
        pkItem->SetupAt(kAt);
        // EXPECT rather than ASSERT, since gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_TRUE(CAppGroundObjectManager::GetInstance()->Add(pkItem));
        Registry().Register(uiID, pkItem);
        return pkItem;
    }
    // Reads the turn about z from the sine and cosine in the first matrix row. atan2 yields -pi to
    // pi, so at steps of 0.05 the 63rd (3.15) would already read as negative; compare small turns
    // with it.
    static float YawOf(const NiAVObject* pkModel)
    {
        const NiMatrix3x3& kRotate = pkModel->GetRotate();
        return std::atan2(kRotate.GetEntry(0, 1), kRotate.GetEntry(0, 0));
    }
};

TEST_F(GroundObjectTest, ItemsMountOnTheDummyNodeOfTheirKind)
{
    struct Case
    {
        int32_t iKind;
        const char* pcNode;
        bool bCentred;
    };
    // Weapons and shields are shifted so that their bound centre sits on the attach node; the
    // magic ball and the hat keep their own origin.
    const Case akCases[] = {{item_tbl_knife, "g_arms", true},
                            {item_tbl_gun, "g_arms", true},
                            {item_tbl_shield, "g_arms_s", true},
                            {item_tbl_magicball, "g_armor", false},
                            {item_tbl_hat, "g_armor", false}};
    CAppGroundObjectManager* pkManager = CAppGroundObjectManager::GetInstance();
    ASSERT_TRUE(pkManager->HasDummy());
    // Each case needs a fresh id, as the items of earlier cases stay held and registered while the
    // loop runs.
    AppObjectID uiID = 100;
    for (const Case& kCase : akCases)
    {
        CAppGroundObject* pkItem = Drop(uiID++);
        NiRefPtr<NiNode> spModel = OffCentreModel();
        pkItem->AttachModel(spModel, kCase.iKind, 0);
        pkItem->MountOnDummy();
        NiNode* pkAttach = spModel->GetParent();
        ASSERT_NE(pkAttach, nullptr);
        EXPECT_STREQ(pkAttach->GetName().GetString(), kCase.pcNode) << kCase.iKind;
        ASSERT_NE(pkAttach->GetParent(), nullptr);
        EXPECT_STREQ(pkAttach->GetParent()->GetName().GetString(), "g_Dummy01");
        EXPECT_EQ(pkAttach->GetParent()->GetParent(), pkItem->GetNode());
        // Recentring is a translation by the negated bound centre: (15, 15, 5) gives (-15, -15,
        // -5).
        const NiVector3 kExpected = kCase.bCentred ? NiVector3(-15.0f, -15.0f, -5.0f) : NiVector3(0.0f, 0.0f, 0.0f);
        EXPECT_NEAR((spModel->GetTranslate() - kExpected).Length(), 0.0f, 1e-4f) << kCase.iKind;
        // The weapon attach nodes are scaled down.
        EXPECT_FLOAT_EQ(pkAttach->GetScale(), std::string(kCase.pcNode) == "g_armor" ? 1.0f : 0.7f) << kCase.iKind;

        // A second mount finds the dummy and changes nothing.
        const unsigned int uiChildren = pkItem->GetNode()->GetChildCount();
        pkItem->MountOnDummy();
        EXPECT_EQ(spModel->GetParent(), pkAttach);
        EXPECT_EQ(pkItem->GetNode()->GetChildCount(), uiChildren);
    }
}

// The yaw belongs to the manager and grows by 0.05 with each placed model. Step 125 reaches 6.25,
// still below a full turn of about 6.283; step 126 would be 6.30, so it starts again at exactly 0
// instead of keeping the remainder.
TEST_F(GroundObjectTest, PlacedModelsTurnByAStepAndWrapAtAFullTurn)
{
    CAppGroundObjectManager* pkManager = CAppGroundObjectManager::GetInstance();
    CAppGroundObject* pkItem = Drop(7);
    for (int32_t i = 1; i <= 126; ++i)
    {
        // The previous pass's model has the same name and has to go first, or the lookup below
        // could return it instead of the new one. It is detached through its parent because it may
        // hang on a dummy node rather than on the item itself.
        if (NiAVObject* pkOld = pkItem->GetNode()->FindObjectNamed(NiInternedString("GroundModel")))
            pkOld->GetParent()->RemoveChildNode(pkOld);
        pkManager->PlaceItemModel(pkItem, item_tbl_hat, 0, false);
        NiAVObject* pkModel = pkItem->GetNode()->FindObjectNamed(NiInternedString("GroundModel"));
        ASSERT_NE(pkModel, nullptr);
        // The first model is already turned by 0.05, not 0. Eleven steps end at 0.55, well inside
        // the range YawOf can report.
        if (i <= 11)
        {
            EXPECT_NEAR(YawOf(pkModel), 0.05f * static_cast<float>(i), 1e-4f) << i;
        }
        if (i == 125)
        {
            EXPECT_NEAR(pkManager->GetYaw(), 6.25f, 1e-3f);
        }
    }
    EXPECT_EQ(pkManager->GetYaw(), 0.0f);
}

TEST_F(GroundObjectTest, MoneyGoesOnDirectlyAndOthersOnTheDummy)
{
    CAppGroundObjectManager* pkManager = CAppGroundObjectManager::GetInstance();
    CAppGroundObject* pkMoney = Drop(8);
    CAppGroundObject* pkKnife = Drop(9);
    // The last argument marks money and outweighs the kind: a hat is passed here, yet the model
    // found below is "g_money".
    pkManager->UpdateItemVisual(8, item_tbl_hat, 0, true);
    // Has to be read before the knife goes on, because the yaw is shared by all items of the
    // manager.
    EXPECT_EQ(pkManager->GetYaw(), 0.0f); // money does not turn
    pkManager->UpdateItemVisual(9, item_tbl_knife, 0, false);
    pkManager->UpdateItemVisual(77, item_tbl_knife, 0, false); // not held: ignored
    NiAVObject* pkMoneyModel = pkMoney->GetNode()->FindObjectNamed(NiInternedString("g_money"));
    ASSERT_NE(pkMoneyModel, nullptr);
    EXPECT_EQ(pkMoneyModel->GetParent(), pkMoney->GetNode());
    EXPECT_EQ(pkMoney->GetNode()->FindObjectNamed(NiInternedString("g_Dummy01")), nullptr);
    NiAVObject* pkKnifeModel = pkKnife->GetNode()->FindObjectNamed(NiInternedString("GroundModel"));
    ASSERT_NE(pkKnifeModel, nullptr);
    EXPECT_STREQ(pkKnifeModel->GetParent()->GetName().GetString(), "g_arms");
    EXPECT_EQ(pkKnife->GetItemKind(), item_tbl_knife);

    // The name shows 30 above the node.
    pkKnife->GetNode()->SetTranslate(NiVector3(5.0f, 6.0f, 7.0f));
    EXPECT_NEAR((pkKnife->GetHeadPosition() - NiVector3(5.0f, 6.0f, 37.0f)).Length(), 0.0f, 1e-5f);
    pkKnife->CreateHeadInfo();
    EXPECT_NE(pkKnife->GetHeadInfo(), nullptr);

    // Removal: the held item is deleted; an id the group lacks is still unregistered.
    EXPECT_TRUE(pkManager->RemoveObject(9));
    EXPECT_EQ(pkManager->Find(9), nullptr);
    EXPECT_EQ(Registry().GetObject(9), nullptr);
    // Registered but not added to the manager, so RemoveObject just takes the id out of the
    // registry. The object survives that and is deleted by the test.
    auto* pkStray = new CAppGroundObject(40, obj_tbl_lootitem);
    Registry().Register(40, pkStray);
    EXPECT_TRUE(pkManager->RemoveObject(40));
    EXPECT_EQ(Registry().GetObject(40), nullptr);
    delete pkStray;
}

TEST_F(GroundObjectTest, AMissingDummyIsReportedOnceAndItemsGoOnDirectly)
{
    // Must come before the first GetInstance, which is when the dummy is loaded and its absence
    // reported.
    std::filesystem::remove(
        ItemModelFixtures::Native(std::string(g_pkAppPathManager->m_szItemPath) + "ground/g_dummy.nif"));
    CAppGroundObjectManager* pkManager = CAppGroundObjectManager::GetInstance();
    EXPECT_FALSE(pkManager->HasDummy());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].first, "LoadGroundItemDummy() Fail!! ");
    EXPECT_NE(ms_kBoxes[0].second.find("g_dummy.nif"), std::string::npos);
    // Without a dummy the shield hangs straight on the item's node, and placing it adds no second
    // message box.
    CAppGroundObject* pkItem = Drop(5);
    pkManager->UpdateItemVisual(5, item_tbl_shield, 0, false);
    NiAVObject* pkModel = pkItem->GetNode()->FindObjectNamed(NiInternedString("GroundModel"));
    ASSERT_NE(pkModel, nullptr);
    EXPECT_EQ(pkModel->GetParent(), pkItem->GetNode());
    EXPECT_EQ(ms_kBoxes.size(), 1u);
}
