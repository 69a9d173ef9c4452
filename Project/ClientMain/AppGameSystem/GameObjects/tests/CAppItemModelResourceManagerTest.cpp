// The item and body-part model cache on a generated installation (ItemModelFixtures): preloaded body parts, the
// shared model group of class-free kinds, node renaming, ground models and their defaults, and the bounds of the
// cache arrays.
#include "CAppItemModelResourceManager.h"
#include "AppItemKind.h"
#include "CAppSceneBase.h"
#include "FactoryFixture.h"
#include "ItemModelFixtures.h"
#include "NiNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

class ItemModelCacheTest : public FactoryFixture
{
protected:
    void TearDown() override
    {
        CAppItemModelResourceManager::DestroyInstance();
        FactoryFixture::TearDown();
    }
    static bool HasNode(NiAVObject* pkRoot, const char* pcName)
    {
        return pkRoot && pkRoot->FindObjectNamed(NiInternedString(pcName));
    }
    static std::string ItemModelName(int32_t iKind, uint16_t usIndex)
    {
        const auto* pkRes = reinterpret_cast<const CAppItemResRecord*>(
            CAppDataTableManager::GetInstance()->GetItemResRecord(iKind, usIndex));
        return pkRes ? ItemModelFixtures::FieldText(pkRes->m_acModel, sizeof(pkRes->m_acModel)) : std::string();
    }
};

TEST_F(ItemModelCacheTest, BodyPartsArePreloadedRenamedAndNeverLoadedLater)
{
    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstance();

    struct Case
    {
        int32_t iClass, iSex, iPart;
        uint16_t usNumber;
        bool bPresent;
    };
    const Case akCases[] = {
        {0, 0, CAppItemModelResourceManager::PART_HAIR, 5, true},
        {4, 1, CAppItemModelResourceManager::PART_FACE, 0, true},
        {2, 1, CAppItemModelResourceManager::PART_SHOES, 0, true},
        // A second-tier class wears its root class's parts (guardian: warrior).
        {5, 0, CAppItemModelResourceManager::PART_UPPER, 0, true},
        {0, 0, CAppItemModelResourceManager::PART_HAIR, 6, false},
        {0, 0, CAppItemModelResourceManager::PART_GLOVES, 1, false},
        {0, 2, CAppItemModelResourceManager::PART_HAIR, 0, false},
        {0, -1, CAppItemModelResourceManager::PART_HAIR, 0, false},
        {21, 0, CAppItemModelResourceManager::PART_HAIR, 0, false},
        {0, 0, 6, 0, false},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiAVObject> spModel = pkCache->GetBodyPartModel(kCase.iClass, kCase.iSex, kCase.iPart, kCase.usNumber);
        EXPECT_EQ(spModel != nullptr, kCase.bPresent)
            << kCase.iClass << " " << kCase.iSex << " " << kCase.iPart << " " << kCase.usNumber;
    }

    // Clones, named after the file, with the renamed nodes.
    NiAVObject* pkPrototype = pkCache->FindBodyPartPrototype(0, 1, CAppItemModelResourceManager::PART_FACE, 3);
    ASSERT_TRUE(pkPrototype);
    EXPECT_STREQ(pkPrototype->GetName().GetString(), "item_hwf_afaghw003.nif");
    NiRefPtr<NiAVObject> spFace = pkCache->GetBodyPartModel(0, 1, CAppItemModelResourceManager::PART_FACE, 3);
    EXPECT_NE(spFace.Get(), pkPrototype);
    EXPECT_TRUE(HasNode(spFace, "face"));
    EXPECT_FALSE(HasNode(spFace, "hmm_face"));
    EXPECT_TRUE(HasNode(pkCache->GetBodyPartModel(3, 0, CAppItemModelResourceManager::PART_UPPER, 0), "upper"));
    EXPECT_TRUE(HasNode(pkCache->GetBodyPartModel(3, 0, CAppItemModelResourceManager::PART_LOWER, 0), "lower"));

    // A part written after construction stays unknown.
    ASSERT_TRUE(ItemModelFixtures::WriteModel(
        ItemModelFixtures::Native(CAppItemModelResourceManager::GetBodyPartPath(0, 0, 0, 7)),
        ItemModelFixtures::MakeModel("late", {"hair"})));
    EXPECT_EQ(pkCache->GetBodyPartModel(0, 0, CAppItemModelResourceManager::PART_HAIR, 7), nullptr);
}

TEST_F(ItemModelCacheTest, EquipmentLoadsOnceIntoItsModelGroup)
{
    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstance();

    // A gun worn by a warrior and by an explorer: one prototype in the shared group.
    NiRefPtr<NiAVObject> spGun = pkCache->GetEquipModel(0, 0, item_tbl_gun, 1);
    ASSERT_TRUE(spGun);
    NiAVObject* pkShared = pkCache->FindEquipPrototype(5, 0, item_tbl_gun, 1);
    ASSERT_TRUE(pkShared);
    EXPECT_EQ(pkCache->FindEquipPrototype(0, 0, item_tbl_gun, 1), nullptr);
    EXPECT_TRUE(pkCache->GetEquipModel(2, 0, item_tbl_gun, 1));
    EXPECT_EQ(pkCache->FindEquipPrototype(5, 0, item_tbl_gun, 1), pkShared);
    EXPECT_EQ(pkCache->FindEquipPrototype(2, 0, item_tbl_gun, 1), nullptr);
    EXPECT_EQ(pkShared->GetName(), ("item_not_" + ItemModelName(item_tbl_gun, 1) + ".nif").c_str());

    // A coat is filed under the wearer's root class and its "coat" node is renamed.
    NiRefPtr<NiAVObject> spCoat = pkCache->GetEquipModel(7, 1, item_tbl_upper, 2);
    ASSERT_TRUE(spCoat);
    EXPECT_TRUE(pkCache->FindEquipPrototype(2, 1, item_tbl_upper, 2));
    EXPECT_TRUE(HasNode(spCoat, "upper"));
    EXPECT_FALSE(HasNode(spCoat, "coat"));

    // Cached: the file may go, clones still come.
    std::filesystem::remove_all(ItemModelFixtures::Native(g_pkAppPathManager->m_szItemPath) + "item_not");
    EXPECT_TRUE(pkCache->GetEquipModel(4, 0, item_tbl_gun, 1));
    EXPECT_EQ(pkCache->GetEquipModel(4, 0, item_tbl_gun, 2), nullptr);

    // Missing records and everything outside the arrays give null.
    EXPECT_EQ(pkCache->GetEquipModel(0, 0, item_tbl_upper, 99), nullptr);
    EXPECT_EQ(pkCache->GetEquipModel(0, 0, 48, 0), nullptr);
    EXPECT_EQ(pkCache->GetEquipModel(0, 0, -1, 0), nullptr);
    EXPECT_EQ(pkCache->GetEquipModel(0, 3, item_tbl_upper, 0), nullptr);
    EXPECT_EQ(pkCache->GetEquipModel(21, 0, item_tbl_upper, 0), nullptr);
    EXPECT_EQ(CAppItemModelResourceManager::GetModelGroup(12, item_tbl_fishing), 5);
    EXPECT_EQ(CAppItemModelResourceManager::GetModelGroup(12, item_tbl_hat), 4);
    EXPECT_EQ(CAppItemModelResourceManager::GetModelGroup(-1, item_tbl_hat), -1);
}

TEST_F(ItemModelCacheTest, GroundItemsFallBackToTheDefaultsWhichLoadOnFirstUse)
{
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstance();
    // Nothing on disk yet: the defaults are null rather than clones of nothing.
    EXPECT_EQ(pkCache->GetDefaultGroundModel(), nullptr);
    EXPECT_EQ(pkCache->GetGroundItemModel(true, 0, 0), nullptr);
    EXPECT_EQ(pkCache->GetGroundItemModel(false, item_tbl_knife, 0), nullptr);

    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    NiRefPtr<NiAVObject> spMoney = pkCache->GetGroundItemModel(true, item_tbl_knife, 0);
    ASSERT_TRUE(spMoney);
    EXPECT_STREQ(spMoney->GetName().GetString(), "g_money");
    // Without a scene the item's own ground model is not kept: the default stands in.
    NiRefPtr<NiAVObject> spKnife = pkCache->GetGroundItemModel(false, item_tbl_knife, 0);
    ASSERT_TRUE(spKnife);
    EXPECT_STREQ(spKnife->GetName().GetString(), "g_default");
    EXPECT_FALSE(pkCache->LoadGroundItemModel(item_tbl_knife, 0));
    EXPECT_STREQ(pkCache->GetGroundItemModel(false, 47, 9)->GetName().GetString(), "g_default");
    EXPECT_STREQ(pkCache->GetGroundItemModel(false, 99, 0)->GetName().GetString(), "g_default");

    pkCache->Clear();
    EXPECT_EQ(pkCache->FindBodyPartPrototype(0, 0, 0, 0), nullptr);
}

namespace
{
// A scene that records which models got its model shaders and which had them taken back.
class ShaderRecordingScene : public CAppSceneBase
{
public:
    std::multiset<std::string> m_kApplied, m_kRestored;
    bool ApplyPointLightShaders(NiAVObject* pkNode) override
    {
        m_kApplied.insert(pkNode ? pkNode->GetName().GetString() : "(null)");
        return true;
    }
    void RemovePointLightShaders(NiAVObject* pkNode) override
    {
        m_kRestored.insert(pkNode ? pkNode->GetName().GetString() : "(null)");
    }
};
} // namespace

TEST_F(ItemModelCacheTest, RestoringSceneShadersUndoesExactlyTheModelsTheyWereAppliedTo)
{
    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstance();
    ShaderRecordingScene kScene;

    // Before the ground defaults load, neither walk visits them (and nothing null is handed to the scene).
    ASSERT_TRUE(pkCache->GetEquipModel(0, 0, item_tbl_gun, 1));
    pkCache->ApplySceneShaders(&kScene);
    pkCache->RestoreSceneShaders(&kScene);
    EXPECT_EQ(kScene.m_kApplied, kScene.m_kRestored);
    EXPECT_EQ(kScene.m_kApplied.count("(null)"), 0u);
    EXPECT_EQ(kScene.m_kApplied.count("g_default"), 0u);

    // With the defaults loaded both walks include them: leaving a dungeon takes its shaders off the ground models.
    ASSERT_TRUE(pkCache->GetDefaultGroundModel());
    kScene.m_kApplied.clear();
    kScene.m_kRestored.clear();
    pkCache->ApplySceneShaders(&kScene);
    pkCache->RestoreSceneShaders(&kScene);
    EXPECT_EQ(kScene.m_kApplied, kScene.m_kRestored);
    EXPECT_EQ(kScene.m_kRestored.count("g_default"), 1u);
    EXPECT_EQ(kScene.m_kRestored.count("g_money"), 1u);
    EXPECT_EQ(kScene.m_kRestored.count(("item_not_" + ItemModelName(item_tbl_gun, 1) + ".nif")), 1u);
}
