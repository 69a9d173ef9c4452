/*
 * Checks how g_StoreMgr turns store XML into store records, which inputs it refuses and with which
 * message. Most loads go through the fixture's Load, which wraps store elements in a complete
 * document, while the last test reads a real file through CAppDataTableManager. The store manager
 * is one global shared by all tests, so a test that loads several times calls Clear where
 * leftovers would distort the next check. Expected messages are written here as UTF-8 and
 * converted with Utf8ToSystemText before they are compared.
 */
#include "CStoreMgr.h"

#include <string>

#include "AppDataTreeFixture.h"
#include "AppTextUtil.h"

class CStoreMgrTest : public AppDataTreeFixture
{
protected:
    void SetUp() override
    {
        AppDataTreeFixture::SetUp();
        // The item tables must be in place before a store is loaded, because item codes are looked
        // up in them: ms0001 is accepted and ms0099 refused. A failed assertion here keeps the
        // test body from running.
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadItemTables());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCharacterTables());
    }

    // Wraps the store elements in a StoreList with an euc-kr declaration and converts the whole
    // text, so Korean section names reach the parser as system text. Input that must lack a
    // StoreList or be cut off has to call LoadStoreFromMemory directly.
    bool Load(const std::string& kStores, std::string& kError)
    {
        const std::string kXml = Utf8ToSystemText(
            ("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList>" + kStores + "</StoreList>").c_str());
        return g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true);
    }
};

TEST_F(CStoreMgrTest, ClassesSectionsAndItemChecks)
{
    struct Case
    {
        const char* m_pcStores;
        bool m_bLoads;
        const char* m_pcError; // UTF-8
    };
    // Section numbers in the messages count from 1: the bad code zz01 sits in the second S element
    // and is reported as section 2. Element names are free, since both Section and S load.
    const Case akCases[] = {
        {"<a NpcCode=\"me0000\" MerchantClass=\"-1\"><Section><I ItemCode=\"ms0001\"/></Section></a>", true, ""},
        {"<a NpcCode=\"me0000\" MerchantClass=\"6\"/>", false, "me0000 상점에서 6 상점클래스는 데이타에 없습니다."},
        {"<a NpcCode=\"me0000\" MerchantClass=\"1\"><S><I ItemCode=\"ms0001\"/></S><S><I ItemCode=\"zz01\"/></S></a>",
         false, "me0000 상점에서 2섹션 zz01아이템의 코드의 헤더부분에 문제가 있음"},
        {"<a NpcCode=\"me0000\" MerchantClass=\"1\"><S><I ItemCode=\"ms0099\"/></S></a>", false,
         "me0000 상점에서 1섹션 ms0099아이템을 데이터에서 찾을수가 없습니다."},
        {"<a NpcCode=\"me0000\"/>", false, "me0000: store without MerchantClass"},
        {"", true, ""},
        {"<!-- comment --><a NpcCode=\"zz\" MerchantClass=\"0\"/>", true, ""},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcStores);
        std::string kError;
        EXPECT_EQ(Load(kCase.m_pcStores, kError), kCase.m_bLoads);
        EXPECT_EQ(kError, Utf8ToSystemText(kCase.m_pcError));
        // Empties the shared manager so that stores accepted by one case can't affect the next.
        g_StoreMgr.Clear();
    }

    std::string kError;
    std::string kSections = "<a NpcCode=\"me0001\" MerchantClass=\"0\">";
    // 21 empty sections are one more than the limit named in the message.
    for (int i = 0; i < 21; i++)
        kSections += "<S/>";
    EXPECT_FALSE(Load(kSections + "</a>", kError));
    EXPECT_EQ(kError, "me0001: more than 20 sections");

    std::string kStores;
    // The inclusive bound builds MAX_STORES + 1 distinct stores. The load fails at the extra one
    // but keeps those before it, which is why the count is checked and Clear follows.
    for (int i = 0; i <= CStoreMgrBase::MAX_STORES; i++)
        kStores += "<a NpcCode=\"n" + std::to_string(i) + "\" MerchantClass=\"0\"/>";
    EXPECT_FALSE(Load(kStores, kError));
    EXPECT_EQ(kError, "StoreData.xml: more than 3000 stores");
    EXPECT_EQ(g_StoreMgr.GetStoreCount(), CStoreMgrBase::MAX_STORES);
    g_StoreMgr.Clear();

    const std::string kNoList = "<?xml version=\"1.0\" ?><Other/>";
    EXPECT_FALSE(g_StoreMgr.LoadStoreFromMemory(kNoList.data(), kNoList.size(), "x.xml", kError, true));
    EXPECT_EQ(kError, "x.xml: no StoreList element");
    const std::string kBroken = "<StoreList><a>";
    EXPECT_FALSE(g_StoreMgr.LoadStoreFromMemory(kBroken.data(), kBroken.size(), "x.xml", kError, true));
    EXPECT_EQ(kError, Utf8ToSystemText("x.xml파일을 로드할수없습니다."));
}

TEST_F(CStoreMgrTest, DeeplyNestedFilesAreRefusedWithTheLoadMessage)
{
    // 100,000 nested elements holding text (about 400 KB): refused before parsing, with the reader's message.
    std::string kDeep;
    for (int i = 0; i < 100000; i++)
        kDeep += "<a>x";
    std::string kError;
    EXPECT_FALSE(Load(kDeep, kError));
    EXPECT_EQ(kError, Utf8ToSystemText("StoreData.xml파일을 로드할수없습니다."));
    EXPECT_EQ(g_StoreMgr.GetStoreCount(), 0);

    // Comments and a declaration do not count as nesting: a real store file still loads.
    const std::string kStore = "<!-- stores --><me0000 NpcCode=\"me0000\" MerchantClass=\"1\">"
                               "<Section SectionName=\"s\"><I ItemCode=\"ms0001\"/></Section></me0000>";
    EXPECT_TRUE(Load(kStore, kError)) << kError;
    EXPECT_EQ(g_StoreMgr.GetStoreCount(), 1);
}

TEST_F(CStoreMgrTest, StoresKeepLoadOrderAndADuplicateNpcReplacesInPlace)
{
    std::string kError;
    // The third element repeats me0000, so it takes over index 0 with class 3 and its own two
    // sections, while me0001 stays at index 1 and the count stays 2.
    ASSERT_TRUE(Load("<a NpcCode=\"me0000\" MerchantClass=\"1\"><S SectionName=\"무기\" SectionType=\"w\">"
                     "<I ItemCode=\"ms0001\"/></S></a>"
                     "<b NpcCode=\"me0001\" MerchantClass=\"2\"><S><I ItemCode=\"ci0000\"/></S></b>"
                     "<a NpcCode=\"me0000\" MerchantClass=\"3\"><S/><S><I ItemCode=\"ci0002\"/></S></a>",
                     kError))
        << kError;
    ASSERT_EQ(g_StoreMgr.GetStoreCount(), 2);
    const CStoreRecord* pkFirst = g_StoreMgr.GetStore(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->m_kNpcCode, "me0000");
    EXPECT_EQ(pkFirst->m_iMerchantClass, 3);
    EXPECT_EQ(pkFirst->m_iSectionCount, 2);
    EXPECT_EQ(pkFirst->m_akSections[0].m_kName, ""); // the second element's sections, without a name
    EXPECT_EQ(pkFirst->m_akSections[1].m_kItems, std::vector<std::string>{"ci0002"});
    EXPECT_EQ(g_StoreMgr.GetStore(1)->m_kNpcCode, "me0001");
    EXPECT_EQ(g_StoreMgr.GetStore(2), nullptr);
    // Compares addresses: lookup by code, by index and through the table manager must all give the
    // same record, not copies.
    EXPECT_EQ(g_StoreMgr.FindStore("me0001"), g_StoreMgr.GetStore(1));
    EXPECT_EQ(CAppDataTableManager::GetInstance()->GetStore(1), g_StoreMgr.GetStore(1));
    EXPECT_EQ(CAppDataTableManager::GetInstance()->GetStoreCount(), 2);

    // The client's answers.
    EXPECT_TRUE(g_StoreMgr.IsValidNpcCode("anything"));
    // True although me0001 was loaded with class 2, so the second argument need not equal the
    // store's MerchantClass.
    EXPECT_TRUE(g_StoreMgr.HasMerchant("me0001", 0));
    EXPECT_FALSE(g_StoreMgr.HasMerchant("xx", 0));
    const CAppTableRecordHead* pkConsumable = g_StoreMgr.FindItem(item_tbl_consume, "ci0001");
    ASSERT_NE(pkConsumable, nullptr);
    EXPECT_TRUE(g_StoreMgr.IsStackable(item_tbl_consume, pkConsumable));
    EXPECT_FLOAT_EQ(g_StoreMgr.GetItemPrice(item_tbl_consume, pkConsumable), 1.5f);
}

TEST_F(CStoreMgrTest, TheSkeletonStoreFileLoadsThroughTheManager)
{
    EXPECT_TRUE(CAppDataTableManager::GetInstance()->LoadStoreData());
    EXPECT_EQ(g_StoreMgr.GetStoreCount(), 4);
    EXPECT_EQ(g_StoreMgr.GetStore(0)->m_akSections[0].m_kName, Utf8ToSystemText("재료"));
    // Without stores in memory and without the file, the second load must fail and leave exactly
    // one message box entry, holding the failed call and the full path.
    g_StoreMgr.Clear();
    Remove("ServerTable/StoreData.xml");
    EXPECT_FALSE(CAppDataTableManager::GetInstance()->LoadStoreData());
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].first, "FAILED : g_StoreMgr.LoadColumn()");
    EXPECT_EQ(ms_kBoxes[0].second, std::string(g_pkAppPathManager->m_szDataTablePath) + "ServerTable\\StoreData.xml");
}
