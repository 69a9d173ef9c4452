/*
 * Exercises the system that lists items, ship parts and monsters and turns a chosen row into a
 * command line, using an in-memory catalog in place of real data tables. A test sets the inputs by
 * writing texts and check values into named items of the data registry, then calls the system,
 * which takes its records from the catalog. Results are read back from the system's rows, from the
 * list items in the registry and from the messages and lines kept by the recorder. The registries
 * have to exist before the system is used and are destroyed after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppGMCallSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "DevTestRecorder.h"

namespace
{
// Records by kind and monsters, given by the test.
class GMCallTestCatalog : public CAppGMCallCatalog
{
public:
    std::string GetKindName(std::int32_t iKind) override { return "kind" + std::to_string(iKind); }
    // Indexing the map adds an empty vector for an unknown kind, so a kind the test never filled
    // counts 0 records instead of failing.
    std::int32_t GetItemCount(std::int32_t iKind) override { return static_cast<std::int32_t>(m_kItems[iKind].size()); }
    bool GetItem(std::int32_t iKind, std::int32_t iIndex, CAppGMCallRecord& kOut) override
    {
        // The sign is tested before the cast to size_t, where -1 would become a huge index. On
        // false kOut is left as it was.
        if (iIndex < 0 || iIndex >= GetItemCount(iKind))
            return false;
        kOut = m_kItems[iKind][static_cast<std::size_t>(iIndex)];
        return true;
    }
    bool FindItem(std::int32_t iKind, const char* pcCode, CAppGMCallRecord& kOut) override
    {
        for (const CAppGMCallRecord& kRecord : m_kItems[iKind])
            if (kRecord.m_kCode == pcCode)
            {
                kOut = kRecord;
                return true;
            }
        return false;
    }
    std::int32_t GetMonsterCount() override { return static_cast<std::int32_t>(m_kMonsters.size()); }
    bool GetMonster(std::int32_t iIndex, CAppGMCallRecord& kOut) override
    {
        if (iIndex < 0 || iIndex >= GetMonsterCount())
            return false;
        kOut = m_kMonsters[static_cast<std::size_t>(iIndex)];
        return true;
    }

    std::map<std::int32_t, std::vector<CAppGMCallRecord>> m_kItems;
    std::vector<CAppGMCallRecord> m_kMonsters;
};

// Builds the name as "name " plus the code, so the two texts differ and a search by name can be
// told from one by code. With bModel false the record is a "red" one that leads to the NORESOURCE
// message.
CAppGMCallRecord GMRecord(const char* pcCode, const char* pcLetters, std::int32_t iLevel, bool bModel = true,
                          std::int32_t iType = 0)
{
    CAppGMCallRecord kRecord;
    kRecord.m_kName = std::string("name ") + pcCode;
    kRecord.m_kCode = pcCode;
    kRecord.m_kLetters = pcLetters;
    kRecord.m_iLevel = iLevel;
    kRecord.m_iSecond = 7;
    kRecord.m_iType = iType;
    kRecord.m_bModel = bModel;
    return kRecord;
}

class CAppGMCallSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        // The letters are what the class boxes filter on, and the levels 5, 10 and 15 leave gaps
        // for the level bounds to fall into.
        m_kCatalog.m_kItems[1] = {GMRecord("UP_W", "W", 5), GMRecord("UP_ES", "ES", 10), GMRecord("UP_N", "N", 15)};
        m_kCatalog.m_kItems[4] = {GMRecord("KN_RED", "W", 1, false)};
        m_kCatalog.m_kItems[10] = {GMRecord("HULL_A", "A", 3), GMRecord("HULL_R", "R", 4), GMRecord("HULL_RG", "RG", 5),
                                   GMRecord("HULL_H", "H", 6)};
        // The code TWICE is in kind 22 and again in kind 41, so a search by code meets two
        // matches.
        m_kCatalog.m_kItems[22] = {GMRecord("POTION", "", 0), GMRecord("TWICE", "", 0)};
        m_kCatalog.m_kItems[31] = {GMRecord("K31", "", 0)};
        m_kCatalog.m_kItems[25] = {GMRecord("K25", "", 0)};
        m_kCatalog.m_kItems[41] = {GMRecord("K41", "", 0), GMRecord("TWICE", "", 0)};
        m_kCatalog.m_kMonsters = {GMRecord("MON_A", "", 3, true, 0), GMRecord("MON_B", "", 9, true, 1),
                                  GMRecord("MON_RED", "", 5, false, 0)};
        m_pkCall = CAppGMCallSystem::GetInstance();
        m_pkCall->SetCatalog(&m_kCatalog);
        m_pkCall->BindUI(nullptr);
    }
    void TearDown() override
    {
        // The system goes first, while its registries still exist. It is a singleton holding the
        // address of this fixture's catalog, so it must not live on into the next test.
        CAppGMCallSystem::DestroyInstance();
        DestroyDataRegistries();
    }
    // The callers use the result without a check, so the name has to be registered by then.
    static CAppDataItem* Item(const char* pcName) { return CAppDataRegistry::GetInstance()->Find(pcName); }
    static void SetText(const char* pcName, const char* pcText) { Item(pcName)->SetText(pcText); }
    static void SetCheck(const char* pcName, bool bValue) { Item(pcName)->SetBoolValue(bValue); }
    // Keeps the order of the rows, so comparing with a vector checks the order as well as the
    // content.
    std::vector<std::string> Codes(CAppGMCallSystem::eList eWhich) const
    {
        std::vector<std::string> kCodes;
        for (const CAppGMCallRecord& kRecord : m_pkCall->GetRows(eWhich))
            kCodes.push_back(kRecord.m_kCode);
        return kCodes;
    }

    GMCallTestCatalog m_kCatalog;
    DevTestRecorder m_kSent;
    CAppGMCallSystem* m_pkCall = nullptr;
};
} // namespace

TEST_F(CAppGMCallSystemTest, LandSheetRowsStandForTheirKinds)
{
    auto* pkSheet = static_cast<CAppStructListData*>(Item("DID_LANDITEM_SHEETLIST"));
    ASSERT_EQ(pkSheet->GetCount(), CAppGMCallSystem::LAND_SHEET_ROWS);
    struct Case
    {
        // The row of the sheet and the kind of its records are different numbers: row 10 shows
        // kind 22, while the catalog's kind 10 holds the ship parts of the sea list.
        std::int32_t m_iRow;
        std::int32_t m_iKind;
        std::vector<std::string> m_kCodes;
    } const akCases[] = {
        {13, 31, {"K31"}}, {15, 25, {"K25"}}, {25, 41, {"K41", "TWICE"}}, {10, 22, {"POTION", "TWICE"}}};
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(CAppGMCallSystem::LandKindOfRow(kCase.m_iRow), kCase.m_iKind);
        EXPECT_STREQ(static_cast<CAppStringData*>(pkSheet->GetAt(kCase.m_iRow)->GetMember(0))->GetText(),
                     ("kind" + std::to_string(kCase.m_iKind)).c_str());
        m_pkCall->SelectLandSection(kCase.m_iRow);
        EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), kCase.m_kCodes) << kCase.m_iRow;
    }
    auto* pkChars = static_cast<CAppStructListData*>(Item("DID_CHAR_SHEETLIST"));
    EXPECT_EQ(pkChars->GetCount(), 2);
}

TEST_F(CAppGMCallSystemTest, ClassBoxesFilterEquipmentAndShipPartsOnly)
{
    m_pkCall->SelectLandSection(1);
    EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), (std::vector<std::string>{"UP_W", "UP_ES", "UP_N"}));
    // With all four boxes off no equipment is left, yet the section at row 10 still lists both its
    // records, because the boxes do not apply to it.
    for (const char* pcBox : {"DID_LAND_CHECK1", "DID_LAND_CHECK2", "DID_LAND_CHECK3", "DID_LAND_CHECK4"})
        SetCheck(pcBox, false);
    m_pkCall->ListLandSection();
    EXPECT_TRUE(Codes(CAppGMCallSystem::LAND_LIST).empty());
    m_pkCall->SelectLandSection(10);
    EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), (std::vector<std::string>{"POTION", "TWICE"}));
    SetCheck("DID_LAND_CHECK2", true);
    // Selecting a land section keeps the boxes as they stand. Only box 2 is set, so "ES" passes
    // while "W" and "N" do not.
    m_pkCall->SelectLandSection(1);
    EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), std::vector<std::string>{"UP_ES"});

    // Clearing sea box 2 hides exactly the parts whose letters hold only "R" of the set letters.
    m_pkCall->SelectSeaSection(0);
    EXPECT_EQ(Codes(CAppGMCallSystem::SEA_LIST).size(), 4u);
    // HULL_R drops out, but HULL_RG stays because its second letter still lets it through.
    SetCheck("DID_SEA_CHECK2", false);
    m_pkCall->ListSeaSection();
    EXPECT_EQ(Codes(CAppGMCallSystem::SEA_LIST), (std::vector<std::string>{"HULL_A", "HULL_RG", "HULL_H"}));
}

TEST_F(CAppGMCallSystemTest, SearchesAndLevelBounds)
{
    // A code in two kinds: the first kind's record only.
    m_pkCall->SearchItemsByCode("TWICE");
    ASSERT_EQ(m_pkCall->GetRows(CAppGMCallSystem::LAND_LIST).size(), 1u);
    EXPECT_EQ(m_pkCall->GetRows(CAppGMCallSystem::LAND_LIST)[0].m_kName, "name TWICE");
    // A search without a match empties the list; the row found before does not remain.
    m_pkCall->SearchItemsByCode("NOPE");
    EXPECT_TRUE(Codes(CAppGMCallSystem::LAND_LIST).empty());
    // The records are named "name UP_W" and so on, so the text is matched inside the name, not
    // just at its start.
    m_pkCall->SearchItemsByName("UP_");
    EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), (std::vector<std::string>{"UP_W", "UP_ES", "UP_N"}));

    // Both bounds are inclusive: level 10 passes a minimum of 10 and a maximum of 10. An empty
    // text means no bound, which is not the same as "0": a maximum of 0 removes all three records.
    // A minimum that is no number lists nothing.
    struct Case
    {
        const char* m_pcMin;
        const char* m_pcMax;
        std::vector<std::string> m_kCodes;
    } const akCases[] = {
        {"", "", {"UP_W", "UP_ES", "UP_N"}},
        {"10", "", {"UP_ES", "UP_N"}},
        {"", "10", {"UP_W", "UP_ES"}},
        {"abc", "", {}},
        {"0", "", {"UP_W", "UP_ES", "UP_N"}},
        {"6", "14", {"UP_ES"}},
        {"", "0", {}},
    };
    m_pkCall->SelectLandSection(1);
    for (const Case& kCase : akCases)
    {
        SetText("DID_LAND_MINLVSEARCH", kCase.m_pcMin);
        SetText("DID_LAND_MAXLVSEARCH", kCase.m_pcMax);
        // Each search starts again from the records of the selected section, not from the rows
        // shown: after "abc" has emptied the list, "0" brings all three back.
        m_pkCall->SearchItemsByLevel();
        EXPECT_EQ(Codes(CAppGMCallSystem::LAND_LIST), kCase.m_kCodes) << kCase.m_pcMin << "|" << kCase.m_pcMax;
    }

    SetCheck("DID_CHAR_CHECK2", false);
    m_pkCall->ListMonstersByType();
    EXPECT_EQ(Codes(CAppGMCallSystem::CHAR_LIST), (std::vector<std::string>{"MON_A", "MON_RED"}));
    // Unlike a land section, selecting this one sets the cleared box again, so MON_B of type 1
    // returns.
    m_pkCall->SelectCharSection(0);
    EXPECT_EQ(Codes(CAppGMCallSystem::CHAR_LIST).size(), 3u);
    EXPECT_TRUE(static_cast<CAppBoolData*>(Item("DID_CHAR_CHECK2"))->GetValue());
    // Level 3 falls below the bound and MON_A goes. MON_RED stays, since a missing model does not
    // keep a monster off the list.
    SetText("DID_CHAR_MINLVSEARCH", "4");
    m_pkCall->ListMonstersByLevel();
    EXPECT_EQ(Codes(CAppGMCallSystem::CHAR_LIST), (std::vector<std::string>{"MON_B", "MON_RED"}));
}

TEST_F(CAppGMCallSystemTest, CallsSendOneLineWithACountOfDigits)
{
    m_pkCall->SelectLandSection(4);
    // The red knife: "NORESOURCE" shown, the item still called with the default count.
    EXPECT_TRUE(m_pkCall->CallItem(0));
    EXPECT_EQ(m_kSent.m_kMessages, std::vector<std::string>{"NORESOURCE"});
    auto* pkRow = static_cast<CAppStructListData*>(Item("DID_LANDITEM_DATALIST"))->GetAt(0);
    EXPECT_EQ(static_cast<CAppStringData*>(pkRow->GetMember(2))->m_kColor, NiColorA(1, 0, 0, 1));

    m_pkCall->SelectLandSection(1);
    // A null line means the call must return false and send nothing. The count becomes part of the
    // sent line, so it has to be digits throughout: "5 moncall x" is refused whole, not cut to 5.
    struct Case
    {
        const char* m_pcCount;
        const char* m_pcLine;
    } const akCases[] = {{"5", "item UP_W 0 5"}, {"5 moncall x", nullptr}, {"", nullptr}, {"-1", nullptr}};
    for (const Case& kCase : akCases)
    {
        // The recorder keeps adding lines, so it is emptied for each case; the knife's call above
        // would otherwise show up in the first comparison.
        m_kSent.m_kLines.clear();
        SetText("DID_LAND_CALLCNT", kCase.m_pcCount);
        EXPECT_EQ(m_pkCall->CallItem(0), kCase.m_pcLine != nullptr) << kCase.m_pcCount;
        EXPECT_EQ(m_kSent.m_kLines,
                  kCase.m_pcLine ? std::vector<std::string>{kCase.m_pcLine} : std::vector<std::string>{});
    }
    m_kSent.m_kLines.clear();
    // Section 1 has rows 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(m_pkCall->CallItem(3)) << "past the rows";

    // Monsters: a red one shows the message and sends nothing.
    m_pkCall->SelectCharSection(0);
    m_kSent.m_kMessages.clear();
    SetText("DID_CHAR_CALLCNT", "2");
    // The count "2" is valid, so the refusal comes from the missing model alone. An item without a
    // model is still called.
    EXPECT_FALSE(m_pkCall->CallMonster(2));
    EXPECT_EQ(m_kSent.m_kMessages, std::vector<std::string>{"NORESOURCE"});
    EXPECT_TRUE(m_pkCall->CallMonster(1));
    // The lines were last cleared before CallItem(3), so finding exactly one here also shows that
    // neither that call nor the red monster sent anything.
    EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{"moncall MON_B 2"});
}
