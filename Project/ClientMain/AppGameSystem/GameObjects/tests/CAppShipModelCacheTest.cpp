// The ship model cache on a generated installation: hull animation sets per category written under the records'
// model names, the default hull of player ships, part scenes per slot, and clones handed out.
#include "CAppShipModelCache.h"
#include "AppCharacterTables.h"
#include "DemoCharacter.h"
#include "FactoryFixture.h"
#include "NiNode.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

// Writes model files where the cache will look for them, using names and folders from the game's
// own tables, so the tests follow the tables instead of repeating their content.
class ShipModelCacheTest : public FactoryFixture
{
protected:
    void TearDown() override
    {
        // The cache is a singleton and would carry its hulls and parts into the next test, where
        // the checks for a missing file need it empty. It goes before the base fixture cleans up.
        CAppShipModelCache::DestroyInstance();
        FactoryFixture::TearDown();
    }
    static std::string Native(std::string kPath)
    {
        // The table paths use backslashes, which are ordinary name characters outside Windows.
        // With forward slashes the folders are split correctly on either system.
        std::replace(kPath.begin(), kPath.end(), '\\', '/');
        return kPath;
    }
    static void WriteBytes(const std::string& kPath, const std::vector<uint8_t>& kBytes)
    {
        // An output stream does not create folders, so the parents have to exist before the file
        // is opened.
        std::filesystem::create_directories(std::filesystem::path(kPath).parent_path());
        std::ofstream kOut(kPath, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kBytes.data()), static_cast<std::streamsize>(kBytes.size()));
    }
    // The demo figure as the animation set "<folder><name>\<name>.kfm".
    static void WriteSet(const std::string& kFolder, const std::string& kName)
    {
        const std::string kBase = Native(kFolder) + kName + "/";
        for (const DemoCharacterFile& kFile : DemoCharacterFiles())
        {
            // The set needs one .kfm file, and the one taken is "Figure.kfm", so the binary
            // variant is left out.
            if (kFile.m_kName == "FigureBinary.kfm")
                continue;
            // Only the .kfm takes the model's name, the other files keep theirs. For "defaultbody"
            // this gives "defaultbody/defaultbody.kfm" below the folder.
            WriteBytes(kBase + (kFile.m_kName == "Figure.kfm" ? kName + ".kfm" : kFile.m_kName), kFile.m_kBytes);
        }
    }
    // Returns a pointer into the table's record, not a copy, or null if there is no such record.
    // The name can also be empty, so a caller that builds a path from it should check both.
    static const char* ItemModel(int32_t iKind, uint16_t usIndex)
    {
        const auto* pkRecord = reinterpret_cast<const CAppItemResRecord*>(
            CAppDataTableManager::GetInstance()->GetItemResRecord(iKind, usIndex));
        return pkRecord ? pkRecord->m_acModel : nullptr;
    }
    static const char* CharacterModel(int32_t iType, uint16_t usRecord)
    {
        const CAppCharacterResRecord* pkRecord =
            CAppDataTableManager::GetInstance()->GetCharacterResRecord(iType, usRecord);
        return pkRecord ? pkRecord->m_acModel : nullptr;
    }
    CAppShipModelCache& Cache() { return *CAppShipModelCache::GetInstance(); }
};

TEST_F(ShipModelCacheTest, CategoriesOfTheObjectTableTypes)
{
    // The index is the object type and the value its hull category. The two are easily confused:
    // type 2 is category 4, type 4 is category 3 and type 5 is category 2. Types with -1 have no
    // category.
    const int32_t aiExpected[] = {0, 1, 4, -1, 3, 2, -1, -1, -1, 5, -1};
    for (int32_t iType = 0; iType < 11; iType++)
        EXPECT_EQ(CAppShipModelCache::CategoryOf(iType), aiExpected[iType]) << iType;
    EXPECT_EQ(CAppShipModelCache::CategoryOf(-1), -1);
}

TEST_F(ShipModelCacheTest, EachHullCategoryLoadsFromItsFolderOnceAndHandsOutClones)
{
    // iType is what the load calls take and iCategory what HasHull takes. Type 0, the player ship,
    // differs from the rest: its name comes from item kind 10 and its folder is that of part slot
    // 0, not from a character record.
    struct Case
    {
        int32_t iType;
        int32_t iCategory;
        const char* pcModel;
        const char* pcFolder;
    } akCases[] = {
        {1, 1, CharacterModel(1, 1), g_pkAppPathManager->m_szMonsterPath},
        {5, 2, CharacterModel(5, 1), g_pkAppPathManager->m_szCitizenPath},
        {4, 3, CharacterModel(4, 1), g_pkAppPathManager->m_szGuardPath},
        {2, 4, CharacterModel(2, 1), g_pkAppPathManager->m_szMerchantPath},
        {0, 0, ItemModel(10, 1), g_pkAppPathManager->m_aszShipPartPath[0]},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.iType);
        ASSERT_TRUE(k.pcModel && *k.pcModel);
        NiRefPtr<NiActorManager> spSet;
        // A failed load must not be remembered: the same request succeeds below once the files are
        // there.
        EXPECT_FALSE(Cache().CreateActorManager(spSet, k.iType, 1, true)); // no file yet
        EXPECT_FALSE(spSet);
        WriteSet(k.pcFolder, k.pcModel);
        EXPECT_FALSE(Cache().CreateActorManager(spSet, k.iType, 1, false)); // not loaded without the flag
        ASSERT_TRUE(Cache().CreateActorManager(spSet, k.iType, 1, true));
        ASSERT_TRUE(spSet && spSet->GetModelRoot());
        // The same demo figure is written for every category, so the root's name shows that the
        // hull goes by its record's model name.
        EXPECT_STREQ(spSet->GetModelRoot()->GetName(), k.pcModel);
        EXPECT_TRUE(Cache().HasHull(k.iCategory, 1));
        // Cached: a second request needs no file and gets its own clone.
        std::filesystem::remove_all(Native(k.pcFolder) + k.pcModel);
        NiRefPtr<NiActorManager> spSecond;
        ASSERT_TRUE(Cache().CreateActorManager(spSecond, k.iType, 1, false));
        EXPECT_NE(spSecond.Get(), spSet.Get());
        // Each caller gets a scene of its own as well as a manager of its own, so moving one
        // ship's nodes leaves the other's alone.
        EXPECT_NE(spSecond->GetModelRoot(), spSet->GetModelRoot());
    }
    // Types without category and the guild-war object get nothing.
    for (int32_t iType : {3, 6, 9})
    {
        NiRefPtr<NiActorManager> spSet;
        EXPECT_FALSE(Cache().CreateActorManager(spSet, iType, 1, true)) << iType;
        EXPECT_FALSE(Cache().HasHull(CAppShipModelCache::GUILD_WAR_CATEGORY, 1));
    }
}

TEST_F(ShipModelCacheTest, APlayerHullWithoutItsModelShowsTheDefaultHullCachedUnderItsRecord)
{
    // Only the default hull is on disk. Record 2 exists in the tables, but its own model was not
    // written, which forces the fallback.
    WriteSet(g_pkAppPathManager->m_aszShipPartPath[0], "defaultbody");
    NiRefPtr<NiActorManager> spSet;
    ASSERT_TRUE(Cache().GetHullActorManager(spSet, 0, 2, true));
    ASSERT_TRUE(spSet->GetModelRoot());
    // The default keeps the hull record's model name and is cached under that record.
    EXPECT_STREQ(spSet->GetModelRoot()->GetName(), ItemModel(10, 2));
    EXPECT_TRUE(Cache().HasHull(0, 2));
    // Monster ships get no default.
    EXPECT_FALSE(Cache().GetHullActorManager(spSet, 1, 2, true));
    // A record the tables do not hold loads nothing, even with the default present.
    EXPECT_FALSE(Cache().GetHullActorManager(spSet, 0, 4000, true));
}

TEST_F(ShipModelCacheTest, PartScenesAreCachedPerSlotAndSlots3And4ShareOnlyTheirFolder)
{
    EXPECT_EQ(CAppShipModelCache::PartItemKind(3), CAppShipModelCache::PartItemKind(4));
    EXPECT_STREQ(g_pkAppPathManager->m_aszShipPartPath[3], g_pkAppPathManager->m_aszShipPartPath[4]);
    NiRefPtr<NiNode> spNode;
    EXPECT_FALSE(Cache().GetPartNode(spNode, 3, 1, true));
    // Slots 3 and 4 lead to the same path, so the scene written for slot 4 replaces the one of
    // slot 3. That is why these two are told apart below by cache entry and pointer, and the name
    // is checked on slot 12.
    for (int32_t iSlot = 0; iSlot < CAppShipModelCache::PART_SLOTS; iSlot++)
    {
        const char* pcModel = ItemModel(CAppShipModelCache::PartItemKind(iSlot), 1);
        ASSERT_TRUE(pcModel) << iSlot;
        NiRefPtr<NiNode> spPart = new NiNode(0);
        spPart->SetName(("part" + std::to_string(iSlot)).c_str());
        WriteBytes(Native(g_pkAppPathManager->m_aszShipPartPath[iSlot]) + pcModel + ".nif", SaveSceneObjects({spPart}));
    }
    ASSERT_TRUE(Cache().GetPartNode(spNode, 3, 1, true));
    EXPECT_TRUE(Cache().HasPartNode(3, 1));
    EXPECT_FALSE(Cache().HasPartNode(4, 1)); // same item and folder, cached apart
    NiRefPtr<NiNode> spOther;
    ASSERT_TRUE(Cache().GetPartNode(spOther, 4, 1, true));
    EXPECT_NE(spOther.Get(), spNode.Get());
    // 12 is the last valid slot. The requests for 13 and -1 below are refused.
    ASSERT_TRUE(Cache().GetPartNode(spNode, 12, 1, true));
    EXPECT_STREQ(spNode->GetName(), "part12");
    // Clones: changing one leaves the prototype as it was.
    spNode->SetName("changed");
    // With the load flag off the answer can come only from the cache, so the name is that of the
    // stored prototype.
    ASSERT_TRUE(Cache().GetPartNode(spOther, 12, 1, false));
    EXPECT_STREQ(spOther->GetName(), "part12");
    EXPECT_FALSE(Cache().GetPartNode(spNode, 13, 1, true));
    EXPECT_FALSE(Cache().GetPartNode(spNode, -1, 1, true));
    // Animated parts load their set from "<slot folder><name>\<name>.kfm".
    NiRefPtr<NiActorManager> spSet;
    // The scene of slot 3 is cached by now, but a plain scene does not stand in for an animation
    // set: the two are looked up separately.
    EXPECT_FALSE(Cache().GetPartActorManager(spSet, 3, 1, true));
    WriteSet(g_pkAppPathManager->m_aszShipPartPath[3], ItemModel(15, 1));
    EXPECT_TRUE(Cache().GetPartActorManager(spSet, 3, 1, true));
    EXPECT_TRUE(Cache().GetPartActorManager(spSet, 4, 1, true));
    Cache().Clear();
    EXPECT_FALSE(Cache().HasPartNode(3, 1));
    // The files are still on disk, so asking without the load flag shows that Clear dropped the
    // animation sets as well as the scenes.
    EXPECT_FALSE(Cache().GetPartActorManager(spSet, 3, 1, false));
}
