// The tutorial system: its two tables, the trigger model from event to activation, the read and new sets and
// their messages, and the help icon, help tree, text layout and tutorial view.
#include "CAppTutorialSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppServiceRegion.h"
#include "CAppTutorialSkeleton.h"
#include "CAppTutorialTab.h"
#include "CmdTutorial.h"
#include "NiMBCString2D.h"
#include "TutorialTestServices.h"
#include "Win32Detail.h"

namespace
{
// Gives each test a fresh system singleton wired to a fixture-owned services object. That object
// supplies strings, images, items and options, and records the messages, sounds and window
// changes, so the tests read results back from it instead of from real windows.
class TutorialSystemTest : public ::testing::Test
{
protected:
    // Services go in before the instance is fetched. The strings map a table key to the text a
    // record ends up with: a record with tab key "TAB_SYS" is later found under "System".
    void SetUp() override
    {
        m_kServices.m_kStrings["TAB_SYS"] = "System";
        m_kServices.m_kStrings["SYSTEM"] = "System";
        m_kServices.m_kStrings["INTERFACE"] = "Interface";
        CAppTutorialSystem::SetServices(&m_kServices);
        m_pkSystem = CAppTutorialSystem::GetInstance();
    }
    // The system goes first, then the services pointer is cleared. m_kServices is a member of the
    // fixture and dies with it, so a pointer left in the class would outlive its object.
    void TearDown() override
    {
        CAppTutorialSystem::DestroyInstance();
        CAppTutorialSystem::SetServices(nullptr);
    }
    // May be called more than once in a test: a second load adds to the entries already held,
    // which the full and basic tables rely on. The ASSERT leaves this helper only, so the calling
    // test runs on after a failed load.
    void Load(const std::string& kText, bool bBasic = false)
    {
        const std::vector<uint8_t> kBytes = TutorialUtf16(kText);
        ASSERT_TRUE(m_pkSystem->LoadFromMemory(kBytes.data(), kBytes.size(), bBasic));
    }
    // Levels known and a land town map entered.
    void Enter(uint8_t ucLand = 1, uint8_t ucSea = 0, int32_t iMapKind = 0)
    {
        // Two stages, in this order: the levels pick the eligible entries, then the map kind arms
        // entries out of them. Events fire armed entries, so a test that skips the second call
        // sees nothing new fire.
        m_pkSystem->RebuildEligible(ucLand, ucSea);
        m_pkSystem->RebuildArmed(iMapKind);
    }
    // The code must belong to a loaded entry, because the result of the look-up is dereferenced
    // directly.
    bool Read(const char* pcCode) const { return m_pkSystem->IsRead(*m_pkSystem->FindEntry(pcCode)); }

    TutorialTestServices m_kServices;
    // Owned by the singleton, not by the fixture. A test that destroys the instance must fetch
    // this pointer again, as the trigger table does for each of its cases.
    CAppTutorialSystem* m_pkSystem = nullptr;
};

// Reads one record from the helper and one written by hand, followed by a record that breaks off
// after its code. Together they show how keys, windows, text lines and tree nodes are taken from
// the full table.
TEST_F(TutorialSystemTest, FullTableRecordsAreFiledByCodeTabAndTree)
{
    Load(TutorialRecordText("5", "BATTLE", "CRITICAL") +
         "code\r\n6\r\nTITLE\r\nT6\r\nTAB\r\nTAB_SYS\r\nTREE\r\n"
         "TREE_B\r\nLANDLEVEL\r\n1~5\r\nSEALEVEL\r\nbad\r\nMAINEVENT\r\nSKILL\r\nSUBEVENT\r\nPOINTGET\r\nAREA\r\n"
         "SEA\r\nIMAGE\r\npic.png\r\nTEXT\r\nfirst\r\n\r\nsecond\r\n__end\r\nCODE\r\n7\r\n");
    // The helper's record gives the plain case: both text lines are kept in order, and each one
    // gets a newline, the last included.
    const CAppTutorialEntry* pkFive = m_pkSystem->FindEntry("5");
    ASSERT_NE(pkFive, nullptr);
    EXPECT_EQ(pkFive->GetText(), "line one\nline two\n");
    EXPECT_EQ(pkFive->GetTab(), "System"); // looked up in the string table
    EXPECT_EQ(pkFive->GetTitle(), "TITLE_5");
    // "code" matches without case, "__end" too; an empty line gives no token; a bad window stays 0~0.
    const CAppTutorialEntry* pkSix = m_pkSystem->FindEntry("6");
    ASSERT_NE(pkSix, nullptr);
    EXPECT_EQ(pkSix->GetText(), "first\nsecond\n");
    EXPECT_EQ(pkSix->GetClass(), eTutorialSkill);
    EXPECT_EQ(pkSix->GetArea(), eTutorialAreaSea);
    EXPECT_EQ(pkSix->GetLandMin(), 1);
    EXPECT_EQ(pkSix->GetLandMax(), 5);
    EXPECT_EQ(pkSix->GetSeaMax(), 0);
    // No picture is registered with the services in this test, so the name "pic.png" is dropped
    // and the entry holds an empty string, not a name that cannot be opened.
    EXPECT_EQ(pkSix->GetImage(), ""); // the localised picture does not exist
    // A record cut short ends the reading.
    EXPECT_EQ(m_pkSystem->FindEntry("7"), nullptr);
    // Tabs are filed under the looked-up text, not under the key "TAB_SYS". Both records share the
    // tab but name different trees, hence two nodes, in the order of the records.
    const CAppTutorialTab* pkTab = m_pkSystem->FindTab("System");
    ASSERT_NE(pkTab, nullptr);
    ASSERT_EQ(pkTab->GetNodes().size(), 2u);
    EXPECT_EQ(pkTab->GetNodes()[1]->GetName(), "TREE_B");
}

TEST_F(TutorialSystemTest, BasicTableHasSixPairsAndNoneTexts)
{
    // Registered under the localised name: the table says "p.png", and the entry gets "En_p.png"
    // because that picture exists.
    m_kServices.m_kImages.insert("En_p.png");
    // A basic record has no title, tab, tree or text pair and no closing keyword, so the next
    // "CODE" follows the image directly. The last argument of Load selects this shorter form; the
    // missing fields come out as "NONE".
    Load("CODE\r\n110\r\nLANDLEVEL\r\n1~1\r\nSEALEVEL\r\n0~0\r\nMAINEVENT\r\nLEVEL\r\nSUBEVENT\r\nL,1\r\nAREA\r\n"
         "NULL\r\nIMAGE\r\np.png\r\nCODE\r\n9\r\nLANDLEVEL\r\n0~0\r\nSEALEVEL\r\n0~0\r\nMAINEVENT\r\nQUEST\r\n"
         "SUBEVENT\r\nCOMPLETE\r\nAREA\r\nLAND\r\nIMAGE\r\nNULL\r\n",
         true);
    const CAppTutorialEntry* pkPage = m_pkSystem->FindEntry("110");
    ASSERT_NE(pkPage, nullptr);
    EXPECT_EQ(pkPage->GetTitle(), "NONE");
    EXPECT_EQ(pkPage->GetTab(), "NONE");
    EXPECT_EQ(pkPage->GetText(), "NONE");
    EXPECT_EQ(pkPage->GetImage(), "En_p.png");
    // A page: code 100 or more, tab "NONE", a window that land level 99 does not pass.
    ASSERT_EQ(m_pkSystem->GetPages().size(), 1u);
    EXPECT_EQ(m_pkSystem->GetPages()[0], pkPage);
    ASSERT_NE(m_pkSystem->FindEntry("9"), nullptr);
    EXPECT_NE(m_pkSystem->FindTab("NONE"), nullptr);
}

// Pins the index each sub-event keyword gets within its class. The odd spellings are the ones the
// tables use, so correcting one in the parser would stop existing records from firing.
TEST_F(TutorialSystemTest, KeywordsAreSpelledAsTheTablesHaveThem)
{
    struct Case
    {
        const char* pcMain;
        const char* pcSub;
        // Spelling and case both count. "DESTORY" is the keyword with index 8, while "DESTROY" and
        // "destory" both end at 10; likewise "TUNNING" gives 4 and "TUNING" 5. Under AREA the word
        // "town" gives 7 and a map code gives 6.
        int32_t iIndex;
    } const akCases[] = {
        {"BATTLE", "DESTORY", 8},      {"BATTLE", "DESTROY", 10},     {"BATTLE", "destory", 10},
        {"SHIP", "TUNNING", 4},        {"SHIP", "TUNING", 5},         {"QUEST", "OPTIONFUSION", 7},
        {"TARGETING", "npc0001", 6},   {"AREA", "map_001", 6},        {"AREA", "town", 7},
        {"LEVEL", "LEVELGAP,5", 2},    {"UI", "OPEN,UID_X", 1},       {"ITEM", "IN,ACCESSOROY", 1},
        {"PARAMETER", "HPDOWN,30", 0}, {"COMMUNITY", "JOINPARTY", 0},
    };
    std::string kText;
    int32_t iCode = 1;
    // Codes run from 1 to 14 in table order, which keeps them below 32, a code the loader refuses.
    for (const Case& kCase : akCases)
        kText += TutorialRecordText(std::to_string(iCode++), kCase.pcMain, kCase.pcSub);
    Load(kText);
    // Started again so that the second pass meets the same codes in the same order as the records
    // were written.
    iCode = 1;
    for (const Case& kCase : akCases)
    {
        const CAppTutorialEntry* pkEntry = m_pkSystem->FindEntry(std::to_string(iCode++).c_str());
        ASSERT_NE(pkEntry, nullptr) << kCase.pcSub;
        EXPECT_EQ(pkEntry->GetSubEvent(), kCase.iIndex) << kCase.pcSub;
    }
    // Code 12 is the twelfth case, "IN,ACCESSOROY". The cast holds because an ITEM record is built
    // as an item entry; inserting a case above it would shift the code and make the cast wrong.
    const auto* pkItem = static_cast<const CAppTutorialItemEntry*>(m_pkSystem->FindEntry("12"));
    EXPECT_EQ(pkItem->GetItemType(), 5);
    // A MAINEVENT naming no class gives no entry; an unknown AREA never matches.
    Load(TutorialRecordText("20", "BATLE", "DIE") + TutorialRecordText("21", "BATTLE", "DIE", "0~0", "0~0", "Town"));
    // The record with the unknown class is skipped by itself. Reading goes on, since entry 21
    // after it is found.
    EXPECT_EQ(m_pkSystem->FindEntry("20"), nullptr);
    EXPECT_EQ(m_pkSystem->FindEntry("21")->GetArea(), eTutorialAreaOther);
    Enter();
    m_pkSystem->OnBattleEvent(2);
    EXPECT_FALSE(Read("21"));
}

// A code has its bit in word code / 32 at position code % 32 - 1. Codes 0, 32 and 128 leave
// remainder 0 and so have no bit, 300 would fall in word 9 of eight, and "-5" and "x" are no
// usable numbers.
TEST_F(TutorialSystemTest, HostileTablesAreRefusedOrBounded)
{
    // Codes without a bit of their own are refused; nothing is written past the eight words.
    Load(TutorialRecordText("0", "BATTLE", "DIE") + TutorialRecordText("32", "BATTLE", "DIE") +
         TutorialRecordText("128", "BATTLE", "DIE") + TutorialRecordText("300", "BATTLE", "DIE") +
         TutorialRecordText("-5", "BATTLE", "DIE") + TutorialRecordText("x", "BATTLE", "DIE") +
         TutorialRecordText("127", "BATTLE", "DIE"));
    for (const char* pcCode : {"0", "32", "128", "300", "-5", "x"})
        EXPECT_EQ(m_pkSystem->FindEntry(pcCode), nullptr) << pcCode;
    ASSERT_NE(m_pkSystem->FindEntry("127"), nullptr);
    // With documents switched off, a document that fires is marked read at once. That lets the
    // test look at the read words without opening anything.
    m_kServices.m_bShowDocument = false;
    Enter();
    // Event 2 is the one a "DIE" record answers to; 3, used in the trigger table, is resurrection.
    m_pkSystem->OnBattleEvent(2);
    // Traced for 127: 127 / 32 is word 3, the remainder is 31, and 31 - 1 gives bit 30, the
    // highest bit a code can reach.
    EXPECT_EQ(m_pkSystem->GetReadState()[3], 1u << 30);

    // Without the byte-order mark nothing loads; an odd byte count drops the last byte.
    const std::vector<uint8_t> kUnmarked = TutorialUtf16(TutorialRecordText("3", "BATTLE", "DIE"), false);
    // The second argument of TutorialUtf16 leaves out the byte-order mark. The record itself is
    // well formed, so the missing mark alone makes the load fail.
    EXPECT_FALSE(m_pkSystem->LoadFromMemory(kUnmarked.data(), kUnmarked.size(), false));
    // After a complete record 4 come a lone "CODE" and half a character. Both are tolerated: the
    // load still succeeds and the complete record is kept.
    std::vector<uint8_t> kOdd = TutorialUtf16(TutorialRecordText("4", "BATTLE", "DIE") + "CODE");
    kOdd.push_back('Z');
    EXPECT_TRUE(m_pkSystem->LoadFromMemory(kOdd.data(), kOdd.size(), false));
    EXPECT_NE(m_pkSystem->FindEntry("4"), nullptr);
    // A record without "__END" takes the rest of the text as its lines.
    Load(TutorialRecordText("8", "BATTLE", "DIE").substr(0, TutorialRecordText("8", "BATTLE", "DIE").size() - 9) +
         "\r\nmore");
    // The nine characters cut off fit "__END" with a two-character line break on either side.
    // "more" then becomes a third text line and gets its newline although the table ends without
    // one.
    EXPECT_EQ(m_pkSystem->FindEntry("8")->GetText(), "line one\nline two\nmore\n");
}

// Too many records do not fail the load; those past the limit are dropped. The same code can be
// repeated because duplicates are still filed under their class, so the class list alone shows the
// bound.
TEST_F(TutorialSystemTest, HugeTablesAreBoundedAtLoad)
{
    std::string kText;
    const std::string kRecord = TutorialRecordText("9", "BATTLE", "DIE");
    kText.reserve(kRecord.size() * 100000);
    for (int i = 0; i < 100000; ++i)
        kText += kRecord;
    Load(kText);
    // The cast hands EXPECT_EQ a plain value of the same type as size(), which avoids a signed
    // comparison and a reference to the constant itself.
    EXPECT_EQ(m_pkSystem->GetClassEntries(eTutorialBattle).size(), size_t(CAppTutorialSystem::MAX_RECORDS));
}

// Each case loads one record of code 1, enters a town at land level 1 and sends one event. A
// document appears in the new list exactly when class, sub-event, argument, level windows and area
// all match.
TEST_F(TutorialSystemTest, TriggersFireByClassLevelAndArea)
{
    // "skb" and "qsc" share the second number and differ in the first, so the quest scroll case
    // proves that the category by itself does not make an item a skill book.
    m_kServices.m_kItems = {{"skb", {26, 3}}, {"qsc", {27, 3}}, {"eqp", {1, 0}}};
    m_kServices.m_kMarks = {{"me001", 0}};
    // Thresholds worth knowing when adding a case: the level gap ignores direction, so 10 and 15
    // or 15 and 10 give 5 and fire "LEVELGAP,5", while 15 and 11 give 4 and do not. "HPDOWN,30"
    // fires at 20 and stays silent at 31.
    struct Case
    {
        const char* pcName;
        std::string kRecord;
        // A plain function pointer, so the lambdas cannot capture anything. They take the system
        // as an argument, which also keeps them off the fixture's pointer while the instance is
        // replaced between cases.
        void (*pfnEvent)(CAppTutorialSystem&);
        bool bFires;
    } const akCases[] = {
        {"skill book gained", TutorialRecordText("1", "ITEM", "IN,SKILLBOOK"),
         [](CAppTutorialSystem& k) { k.OnItemEvent(1, "skb"); }, true},
        {"quest scroll of the skill-book category", TutorialRecordText("1", "ITEM", "IN,SKILLBOOK"),
         [](CAppTutorialSystem& k) { k.OnItemEvent(1, "qsc"); }, false},
        {"skill book used, not gained", TutorialRecordText("1", "ITEM", "IN,SKILLBOOK"),
         [](CAppTutorialSystem& k) { k.OnItemEvent(0, "skb"); }, false},
        {"item without type", TutorialRecordText("1", "ITEM", "IN"),
         [](CAppTutorialSystem& k) { k.OnItemEvent(1, "eqp"); }, false},
        {"level gap land 10 sea 15", TutorialRecordText("1", "LEVEL", "LEVELGAP,5"),
         [](CAppTutorialSystem& k) { k.OnLevelEvent(10, 15); }, true},
        {"level gap land 15 sea 10", TutorialRecordText("1", "LEVEL", "LEVELGAP,5"),
         [](CAppTutorialSystem& k) { k.OnLevelEvent(15, 10); }, true},
        {"level gap 4", TutorialRecordText("1", "LEVEL", "LEVELGAP,5"),
         [](CAppTutorialSystem& k) { k.OnLevelEvent(15, 11); }, false},
        {"land level", TutorialRecordText("1", "LEVEL", "L,3"), [](CAppTutorialSystem& k) { k.OnLevelEvent(3, 9); },
         true},
        {"target merchant with a new quest", TutorialRecordText("1", "TARGETING", "NPCNEWQUEST"),
         [](CAppTutorialSystem& k) { k.OnTargetEvent(2, "me001"); }, true},
        {"target monster for NPC", TutorialRecordText("1", "TARGETING", "NPC"),
         [](CAppTutorialSystem& k) { k.OnTargetEvent(1, "mo001"); }, false},
        {"target code without case", TutorialRecordText("1", "TARGETING", "MO001"),
         [](CAppTutorialSystem& k) { k.OnTargetEvent(1, "mo001"); }, true},
        {"ui open of its form", TutorialRecordText("1", "UI", "OPEN,UID_BAG"),
         [](CAppTutorialSystem& k) { k.OnUIEvent(1, "UID_BAG"); }, true},
        {"ui open of another form", TutorialRecordText("1", "UI", "OPEN,UID_BAG"),
         [](CAppTutorialSystem& k) { k.OnUIEvent(1, "UID_MAP"); }, false},
        {"parameter under the threshold", TutorialRecordText("1", "PARAMETER", "HPDOWN,30"),
         [](CAppTutorialSystem& k) { k.OnParameterEvent(0, 20); }, true},
        {"parameter over the threshold", TutorialRecordText("1", "PARAMETER", "HPDOWN,30"),
         [](CAppTutorialSystem& k) { k.OnParameterEvent(0, 31); }, false},
        {"field area on a field map", TutorialRecordText("1", "AREA", "FIELD"),
         [](CAppTutorialSystem& k) { k.OnAreaEvent(1, "map_002"); }, true},
        {"map code", TutorialRecordText("1", "AREA", "map_002"),
         [](CAppTutorialSystem& k) { k.OnAreaEvent(1, "map_002"); }, true},
        {"portal entry without a portal move", TutorialRecordText("1", "AREA", "USEPORTAL"),
         [](CAppTutorialSystem& k) { k.OnPortalEvent(); }, false},
        {"portal entry after a portal move", TutorialRecordText("1", "AREA", "USEPORTAL"),
         [](CAppTutorialSystem& k)
         {
             // The portal entry answers only after a portal move was noted, so the flag has to be
             // set before the event. The case before this one leaves it out and expects silence.
             k.SetPortalUsed();
             k.OnPortalEvent();
         },
         true},
        {"ship part equipped", TutorialRecordText("1", "SHIP", "EQUIPPARTS"),
         [](CAppTutorialSystem& k) { k.OnShipEvent(3); }, true},
        {"community join", TutorialRecordText("1", "COMMUNITY", "JOINPARTY"),
         [](CAppTutorialSystem& k) { k.OnCommunityEvent(0); }, true},
        {"battle die, not resurrection", TutorialRecordText("1", "BATTLE", "DIE"),
         [](CAppTutorialSystem& k) { k.OnBattleEvent(3); }, false},
        {"land window 10-20 at land 10", TutorialRecordText("1", "SKILL", "POINTGET", "10~20", "0~0"),
         [](CAppTutorialSystem& k)
         {
             // Replaces the levels set by the loop, where land level 1 lies outside the window.
             // Level 10 is the lower edge of 10~20 and counts as inside; sea level 50 does no
             // harm, as 0~0 sets no limit.
             k.RebuildEligible(10, 50);
             k.RebuildArmed(0);
             k.OnSkillEvent(0);
         },
         true},
        {"land window 10-20 at land 21", TutorialRecordText("1", "SKILL", "POINTGET", "10~20", "0~0"),
         [](CAppTutorialSystem& k)
         {
             // One above the upper edge: 20 is the last level the window could accept, so the
             // record never becomes eligible.
             k.RebuildEligible(21, 0);
             k.RebuildArmed(0);
             k.OnSkillEvent(0);
         },
         false},
        {"both windows 0-0 at land 99", TutorialRecordText("1", "SKILL", "POINTGET"),
         [](CAppTutorialSystem& k)
         {
             // High levels on both sides show that 0~0 means no limit, not level zero.
             k.RebuildEligible(99, 99);
             k.RebuildArmed(0);
             k.OnSkillEvent(0);
         },
         true},
        {"sea area in a town", TutorialRecordText("1", "SKILL", "POINTGET", "0~0", "0~0", "SEA"),
         [](CAppTutorialSystem& k) { k.OnSkillEvent(0); }, false},
    };
    for (const Case& kCase : akCases)
    {
        // A new instance for each case: they all use code 1, so new or read bits left by the case
        // before would decide the next one. The services stay attached, as they are set on the
        // class.
        CAppTutorialSystem::DestroyInstance();
        m_pkSystem = CAppTutorialSystem::GetInstance();
        Load(kCase.kRecord);
        Enter(1, 0, 0);
        kCase.pfnEvent(*m_pkSystem);
        // Code 1 is below 100 and therefore a document, so firing shows as one entry in the new
        // list and not as a page in the view.
        EXPECT_EQ(m_pkSystem->GetNewDocuments().size(), kCase.bFires ? 1u : 0u) << kCase.pcName;
    }
}

// Follows two entries over several map entries, to show when a read entry drops out and when a
// newly reached level starts to count.
TEST_F(TutorialSystemTest, ArmingFollowsMapEntriesNotLevelChanges)
{
    // The first entry has no level limit; the second needs land level 5 to 9, so it stays out
    // until the level is raised further down.
    Load(TutorialRecordText("1", "AREA", "USEPORTAL") + TutorialRecordText("2", "SKILL", "POINTGET", "5~9"));
    Enter(1, 0);
    m_pkSystem->SetPortalUsed();
    m_pkSystem->OnPortalEvent();
    EXPECT_EQ(m_pkSystem->GetNewDocuments().size(), 1u);
    // Read: the next entry does not fire it again, even after another portal move.
    m_pkSystem->ReadFirstNewDocument();
    // A full rebuild, as on the next map. Entry 1 now has its read bit set and is left out of the
    // eligible ones.
    Enter(1, 0);
    m_pkSystem->SetPortalUsed();
    m_pkSystem->OnPortalEvent();
    EXPECT_TRUE(m_pkSystem->GetNewDocuments().empty());
    // The event uses up the portal flag even when no entry fires, so an old portal move cannot
    // trigger an entry on a later map.
    EXPECT_FALSE(m_pkSystem->IsPortalUsed());

    // A level-up alone does not arm level 5's entry; the next map entry does.
    m_pkSystem->RebuildEligible(5, 0);
    // Level 5 makes entry 2 eligible, but the armed entries still date from the entry at level 1,
    // so the event finds nothing to fire.
    m_pkSystem->OnSkillEvent(0);
    EXPECT_TRUE(m_pkSystem->GetNewDocuments().empty());
    m_pkSystem->RebuildArmed(0);
    m_pkSystem->OnSkillEvent(0);
    EXPECT_EQ(m_pkSystem->GetNewDocuments().size(), 1u);
}

// Two records with one code remain two entries for firing, but they share one read bit and one
// place in the help tree.
TEST_F(TutorialSystemTest, DuplicateCodesShareTheirBits)
{
    Load(TutorialRecordText("3", "BATTLE", "DIE") +
         TutorialRecordText("3", "SKILL", "POINTGET", "0~0", "0~0", "NULL", "TAB_SYS", "TREE_X"));
    // The first record keeps the place in the tree. The second is held in its class list but not
    // listed, and its tree "TREE_X" gets no node either.
    const CAppTutorialTab* pkTab = m_pkSystem->FindTab("System");
    ASSERT_EQ(pkTab->GetNodes().size(), 1u); // the second is not listed
    EXPECT_EQ(pkTab->GetNodes()[0]->GetEntries().size(), 1u);
    Enter();
    m_pkSystem->OnSkillEvent(0);
    m_pkSystem->OnBattleEvent(2);
    EXPECT_EQ(m_pkSystem->GetNewDocuments().size(), 2u); // both fire
    // Two calls, because the new list holds the two entries separately although they have the same
    // code.
    m_pkSystem->ReadFirstNewDocument();
    m_pkSystem->ReadFirstNewDocument();
    // The shared read bit takes both entries out of their classes at the rebuild.
    Enter();
    EXPECT_TRUE(m_pkSystem->GetEligible(eTutorialBattle).empty());
    EXPECT_TRUE(m_pkSystem->GetEligible(eTutorialSkill).empty());
}

// Code 105 is a page and 5 a document, so both options are covered by one event. Switched off
// means marked read without being shown, so turning the option on again does not bring back what
// was missed.
TEST_F(TutorialSystemTest, OptionsOffMarkPagesAndDocumentsRead)
{
    m_kServices.m_bShowTutorial = false;
    m_kServices.m_bShowDocument = false;
    Load(TutorialRecordText("105", "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE") +
         TutorialRecordText("5", "BATTLE", "DIE"));
    Enter();
    m_pkSystem->OnBattleEvent(2);
    EXPECT_TRUE(Read("105"));
    EXPECT_TRUE(Read("5"));
    EXPECT_FALSE(m_pkSystem->IsTutorialViewShown());
    EXPECT_TRUE(m_pkSystem->GetNewDocuments().empty());
    EXPECT_FALSE(m_kServices.Shown("UID_HELPICON_VIEW"));
    // A read page does not fire again.
    m_kServices.m_bShowTutorial = true;
    Enter();
    m_pkSystem->OnBattleEvent(2);
    EXPECT_FALSE(m_pkSystem->IsTutorialViewShown());
}

// The first number of a message picks the set and its half: 0 and 1 are the read set's words 0-1
// and 2-3, 2 and 3 the same halves of the new set. The other two numbers are the two words.
TEST_F(TutorialSystemTest, EverySetChangeSendsItsPair)
{
    Load(TutorialRecordText("33", "BATTLE", "DIE") +
         TutorialRecordText("105", "SKILL", "POINTGET", "1~1", "0~0", "NULL", "NONE"));
    Enter();
    m_pkSystem->OnBattleEvent(2); // document 33: word 1 bit 0 in the new set
    m_pkSystem->OnSkillEvent(0);  // page 105: word 3 bit 8 in the read set, then toggled new
    // Page 105 is not in the new list, so this reads document 33. The read bit is sent before the
    // new bit is cleared.
    m_pkSystem->ReadFirstNewDocument();
    const std::vector<TutorialStateMessage> kExpected = {
        {2, 0, 1},       // 33 marked new
        {1, 0, 1u << 8}, // 105 read
        {3, 0, 1u << 8}, // 105 toggled new
        {0, 0, 1},       // 33 read
        {2, 0, 0},       // 33 no longer new
    };
    // Compared as a whole list, so order and number count: a change that sent a pair twice or
    // swapped read and new would fail here.
    EXPECT_EQ(m_kServices.m_kSent, kExpected);

    // Clearing everything sends four zero pairs and keeps the local sets.
    m_kServices.m_kSent.clear();
    // The local read state is left as it was; entry 33 still counts as read until a new block is
    // set.
    m_pkSystem->SendClearAll();
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<TutorialStateMessage>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    EXPECT_TRUE(Read("33"));

    // The download's block replaces the words as they are.
    const uint32_t auiWords[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    // Word 0 with value 2 is bit 1, which belongs to code 2. Entry 33 lives in word 1, now zero,
    // so it is unread again: the block overwrites and is not merged.
    m_pkSystem->SetReadState(auiWords);
    EXPECT_FALSE(Read("33"));
    EXPECT_EQ(m_pkSystem->GetReadState()[0], 2u);
}

// Three documents fire from one event and are read one after another, which takes the icon through
// its states: with a count, alone, and hidden.
TEST_F(TutorialSystemTest, HelpIconCountsNewDocuments)
{
    Load(TutorialRecordText("1", "BATTLE", "DIE") + TutorialRecordText("2", "BATTLE", "DIE") +
         TutorialRecordText("3", "BATTLE", "DIE"));
    m_pkSystem->BindWindows(nullptr, nullptr);
    Enter();
    m_pkSystem->OnBattleEvent(2);
    EXPECT_TRUE(m_kServices.Shown("UID_HELPICON_VIEW"));
    EXPECT_TRUE(m_kServices.Shown("UID_HELPICON_COUNT"));
    EXPECT_EQ(m_kServices.m_kTexts["UID_HELPICON_COUNT"], "3");
    // Two of three are read, leaving one. The icon stays for a single document, but the count is
    // hidden and the animated part is shown.
    m_pkSystem->ReadFirstNewDocument();
    m_pkSystem->ReadFirstNewDocument();
    EXPECT_TRUE(m_kServices.Shown("UID_HELPICON_VIEW"));
    EXPECT_FALSE(m_kServices.Shown("UID_HELPICON_COUNT"));
    EXPECT_TRUE(m_kServices.Shown("UID_HELPICON_ANI_1"));
    // Reading opened the help window on the document, its tree node expanded.
    EXPECT_TRUE(m_kServices.Shown("UID_GAMEHELP_VIEW"));
    // Documents are read oldest first, so the second read opened number 2. Its row is 2 because
    // row 0 is the tree node and row 1 is document 1.
    EXPECT_EQ(m_kServices.m_kTexts["UID_TUTORIALTITLE1"], "TITLE_2");
    EXPECT_EQ(m_pkSystem->GetSelectedTreeRow(), 2);
    // The last unread document goes, and the icon with it.
    m_pkSystem->ReadFirstNewDocument();
    EXPECT_FALSE(m_kServices.Shown("UID_HELPICON_VIEW"));

    // The tree: one node row and its documents; a node row does nothing, past the end clears the selection.
    m_pkSystem->FillHelpTree(0);
    ASSERT_EQ(m_pkSystem->GetTreeRows().size(), 4u);
    EXPECT_TRUE(m_pkSystem->GetTreeRows()[0].m_bNode);
    EXPECT_EQ(m_pkSystem->GetTreeRows()[3].m_kCode, "3");
    m_pkSystem->SelectTreeRow(0);
    EXPECT_EQ(m_pkSystem->GetSelectedTreeRow(), -1);
    // The rows run from 0 to 3, so 5 lies past the end.
    m_pkSystem->SelectTreeRow(5);
    EXPECT_EQ(m_pkSystem->GetSelectedTreeRow(), -1);
}

// One event fires several pages at once. One is shown, the others queue and come up as the view is
// closed; after that the view is opened by hand to test paging.
TEST_F(TutorialSystemTest, PagesWaitWhileTheViewIsShownAndPagingStopsAtTheEnds)
{
    std::string kText;
    for (const char* pcCode : {"100", "102", "103", "104"})
        kText += TutorialRecordText(pcCode, "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE");
    Load(kText);
    // All four codes count as pages here, since each is 100 or more with tab "NONE" and a window
    // of 1~1, even though 100 fires as a document.
    ASSERT_EQ(m_pkSystem->GetPages().size(), 4u);
    Enter();
    m_pkSystem->OnBattleEvent(2); // 102, 103 and 104 fire together (100 is a document)
    EXPECT_TRUE(m_pkSystem->IsTutorialViewShown());
    // Page 102 comes straight from the event: 102 - 99 = 3. Pages taken from the queue count
    // differently, as the next check shows.
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 3); // code - 99
    EXPECT_EQ(m_kServices.m_kTexts["UID_TUTORIAL_TOTALCOUNT"], " / 3");
    EXPECT_EQ(m_pkSystem->GetPendingPages().size(), 2u);
    // Closing does not hide the view while pages wait: 103 comes up at once, and its counter is
    // 103 - 101 = 2.
    m_pkSystem->CloseTutorialView();
    EXPECT_TRUE(m_pkSystem->IsTutorialViewShown());
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 2); // code - 101
    // The first of these closes brings up 104, the last page waiting; the second finds the queue
    // empty and hides the view with its closing sound.
    m_pkSystem->CloseTutorialView();
    m_pkSystem->CloseTutorialView();
    EXPECT_FALSE(m_pkSystem->IsTutorialViewShown());
    EXPECT_EQ(m_kServices.m_kSounds.back(), "inno_close00.wav");

    // Opened by hand, the view starts at the first page, whatever was shown before.
    m_pkSystem->ToggleTutorialView();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 1);
    m_pkSystem->ShowPrevPage();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 1);
    m_pkSystem->ShowNextPage();
    m_pkSystem->ShowNextPage();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 3);
    m_pkSystem->ShowNextPage();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 3);
    m_pkSystem->ShowPrevPage();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 2);
    m_pkSystem->ToggleTutorialView();
    EXPECT_FALSE(m_pkSystem->IsTutorialViewShown());
}

TEST_F(TutorialSystemTest, TheFirstPageShowsTheClassPicture)
{
    // Set before the event, because the picture for the character's class is chosen when page 101
    // is shown.
    m_kServices.m_iClassType = 3;
    Load(TutorialRecordText("101", "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE"));
    Enter();
    m_pkSystem->OnBattleEvent(2);
    EXPECT_EQ(m_kServices.m_kImageFiles["UID_TUTORIALIMG"], "tut/En_tutorial_first_nobi.png");
    EXPECT_FALSE(m_kServices.Shown("UID_TUTORIAL_COUNT"));
    EXPECT_FALSE(m_kServices.Shown("UID_NEXTTUTORIAL_BT"));
}
} // namespace

namespace
{
// Layout on the box face (size 8: a single byte advances 4; 30 pixels hold seven), in the Korean region's
// character wrap.
TEST(TutorialLayoutTextTest, RowsDropALeadingBlankAndCarryTheColour)
{
    // The region is a singleton shared by the whole test program, and the wrapping depends on it.
    // The old value is kept here and put back at the end; the checks in between are EXPECTs, so a
    // failure does not skip that.
    CAppServiceRegion* pkRegion = CAppServiceRegion::GetInstance();
    const int32_t iOldRegion = pkRegion->GetRegion();
    pkRegion->SetRegion(0);
    // The face must be registered before the font below asks for it by name.
    detail::RegisterBoxFace("TestBox");
    NiMBCString2DPtr spMeasure = new NiMBCString2D(new NiMBCFont(8, "TestBox", 256), 0, 0);
    // Markup has to be on so that colour tags take no width. Otherwise "<RED>" would use up five
    // of the seven places in a row.
    spMeasure->SetMarkupEnabled(true);
    spMeasure->SetMaxExtent(30, 100);
    struct Case
    {
        const char* pcText;
        std::vector<std::string> kRows;
    } const akCases[] = {
        {"abcdefg hijklmn", {"<DEFAULT>abcdefg", "hijklmn"}},
        {"<RED>abcdefg hijklmnopq", {"<RED>abcdefg", "<RED>hijklmn", "<RED>opq"}},
        {"<RED>ab\ncd", {"<RED>ab", "cd"}},
        {"", {}},
    };
    for (const Case& kCase : akCases)
    {
        std::vector<std::string> kRows;
        EXPECT_EQ(CAppTutorialSystem::LayoutText(kCase.pcText, kRows, spMeasure), kCase.kRows.size()) << kCase.pcText;
        EXPECT_EQ(kRows, kCase.kRows) << kCase.pcText;
    }
    pkRegion->SetRegion(iOldRegion);
}
} // namespace

namespace
{
// The demo installation's tables load whole: documents in both help tabs, three pages in the page view and the
// basic table's document and page; the demo's first land entry at level 1 fires the town document and page 101.
TEST_F(TutorialSystemTest, TheGeneratedTablesFillBothTabsAndThePageView)
{
    m_kServices.m_kStrings["INTERFACE"] = "Interface";
    // The tables are generated in memory, byte-order mark included, so they take the same loading
    // path as a file's bytes.
    const std::vector<uint8_t> kFull = CAppTutorialSkeleton::MakeTable(false);
    const std::vector<uint8_t> kBasic = CAppTutorialSkeleton::MakeTable(true);
    ASSERT_TRUE(m_pkSystem->LoadFromMemory(kFull.data(), kFull.size(), false));
    ASSERT_TRUE(m_pkSystem->LoadFromMemory(kBasic.data(), kBasic.size(), true));
    ASSERT_NE(m_pkSystem->FindTab("System"), nullptr);
    ASSERT_NE(m_pkSystem->FindTab("Interface"), nullptr);
    EXPECT_EQ(m_pkSystem->GetPages().size(), 4u); // 101, 102, 103 and the basic 104
    ASSERT_NE(m_pkSystem->FindEntry("8"), nullptr);
    // No windows are bound; the checks below use the system's own state.
    m_pkSystem->BindWindows(nullptr, nullptr);
    Enter(1, 0, 0);
    m_pkSystem->OnMapEntered(0, "map_001", true);
    EXPECT_TRUE(m_pkSystem->IsTutorialViewShown());
    // One new document, since page 101 goes to the view and is not put in the new list.
    ASSERT_EQ(m_pkSystem->GetNewDocuments().size(), 1u);
    EXPECT_EQ(m_pkSystem->GetNewDocuments()[0]->GetCodeText(), "4");
    m_pkSystem->FillHelpTree(1);
    EXPECT_EQ(m_pkSystem->GetTreeRows().size(), 4u); // one node, three documents
}
} // namespace

namespace
{
// The commands reach the system: clearing everything sends four zero pairs; the tree row argument is a number.
TEST_F(TutorialSystemTest, CommandsReachTheSystem)
{
    // No table is loaded yet: clearing the state does not depend on entries. The command finds the
    // system through its singleton, the one the fixture created.
    CmdSendClearAllTutorial kClear;
    EXPECT_EQ(kClear.Execute(), 0);
    EXPECT_EQ(m_kServices.m_kSent.size(), 4u);
    CmdSelectTutorialTree kSelect;
    // Refused arguments leave the row at -1, so a bad command cannot pick a row by accident.
    EXPECT_FALSE(kSelect.SetArgument("x"));
    EXPECT_FALSE(kSelect.SetArgument(nullptr));
    EXPECT_EQ(kSelect.GetRow(), -1);
    EXPECT_TRUE(kSelect.SetArgument("2"));
    EXPECT_EQ(kSelect.GetRow(), 2);
    Load(TutorialRecordText("102", "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE") +
         TutorialRecordText("103", "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE") +
         TutorialRecordText("104", "BATTLE", "DIE", "1~1", "0~0", "NULL", "NONE"));
    CmdToggleTutorialView kToggle;
    CmdShowNextTutorial kNext;
    CmdShowPrevTutorial kPrev;
    CmdCloseTutorial kClose;
    // Opens the view without any event, so no pages are waiting and the single close at the end is
    // enough to hide it.
    kToggle.Execute();
    kNext.Execute();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 2);
    kPrev.Execute();
    EXPECT_EQ(m_pkSystem->GetPageCounter(), 1);
    kClose.Execute();
    EXPECT_FALSE(m_pkSystem->IsTutorialViewShown());
}
} // namespace
