/*
 * Runs the accessors against the UI, map and tutorial singletons, with message boxes recorded
 * instead of shown. Since the accessors keep global state, the fixture clears the avatar and
 * destroys the singletons after each test, while the object id is put back by the test that
 * changes it. Most tests walk a table of cases, and the rebirth tests first build a small form
 * under the UIDs that the menu code looks up.
 */
#include "AppGameAccessors.h"

#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppServiceRegion.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "NiColorA.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "Win32Detail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// At file level because the hook function receives no pointer to the fixture.
std::vector<std::string> s_kBoxes;

// Joins caption and text so that one comparison covers both, as in "ERROR|Overflow text buff". The
// result 1 is IDOK, as if the user had pressed the button.
int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    s_kBoxes.push_back(std::string(pcCaption) + "|" + pcText);
    return 1;
}

} // namespace

// Swaps in the recording message box for the length of a test and puts the earlier hook back
// afterwards. The boxes are cleared at set-up, so a test sees just its own.
class AppGameAccessorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kBoxes.clear();
        m_pfnPreviousBox = detail::SetMessageBoxHook(RecordBox);
    }
    void TearDown() override
    {
        detail::SetMessageBoxHook(m_pfnPreviousBox);
        // Tests pass the addresses of local objects, which are gone by now. Without this the
        // global would carry a dead pointer into the next test.
        SetAvatar(nullptr);
        // Maps, forms and tutorial events must not reach the next test: the territory test, for
        // one, expects to start without a current map.
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppTutorialSystem::DestroyInstance();
    }

    detail::MessageBoxHook m_pfnPreviousBox = nullptr;
};

TEST_F(AppGameAccessorsTest, AvatarKeepsItsCasts)
{
    // Holds if no earlier code in the same process has left an id set, which is why the test
    // restores -1 below.
    EXPECT_EQ(GetAvatarObjectID(), static_cast<uint32_t>(-1));
    SetAvatarObjectID(77);
    EXPECT_EQ(GetAvatarObjectID(), 77u);
    SetAvatarObjectID(static_cast<uint32_t>(-1));

    CAppAvatarActor kLand(1);
    CAppAvatarShip kSea(2);
    // Has the player table type but neither avatar class, which shows that the casts go by class
    // and not by table type.
    CAppActorBase kOther(3, obj_tbl_player);
    SetAvatar(&kLand);
    EXPECT_EQ(GetAvatar(), &kLand);
    EXPECT_EQ(GetAvatarActor(), &kLand);
    EXPECT_EQ(GetAvatarShip(), nullptr);
    // Goes straight from land to sea without a null between, so a land cast left over from before
    // would show.
    SetAvatar(&kSea);
    EXPECT_EQ(GetAvatarActor(), nullptr);
    EXPECT_EQ(GetAvatarShip(), &kSea);
    SetAvatar(&kOther);
    EXPECT_EQ(GetAvatar(), &kOther);
    EXPECT_EQ(GetAvatarActor(), nullptr);
    EXPECT_EQ(GetAvatarShip(), nullptr);
    SetAvatar(nullptr);
    EXPECT_EQ(GetAvatar(), nullptr);

    EXPECT_EQ(CAppServiceRegion::GetInstance(), CAppServiceRegion::GetInstance());
    // Relies on no region having been set earlier in the process.
    EXPECT_EQ(CAppServiceRegion::GetInstance()->GetRegion(), CAppServiceRegion::REGION_UNSET);
}

TEST_F(AppGameAccessorsTest, SharedTablesIgnoreIndexesOutsideTheirRange)
{
    // Each entry gets its own value, 10 to 13 and 20 to 25, so a write that lands in the wrong
    // entry can be seen.
    for (int32_t i = 0; i < 4; i++)
        SetSharedState(i, 10 + i);
    for (int32_t i = 0; i < 6; i++)
        SetSharedValue(i, 20 + i);
    // The first index past each end and the one just below zero, where a wrong comparison would
    // show first.
    SetSharedState(4, 99);
    SetSharedState(-1, 99);
    SetSharedValue(6, 99);
    SetSharedValue(-1, 99);
    EXPECT_EQ(GetSharedState(3), 13);
    EXPECT_EQ(GetSharedValue(5), 25);
    EXPECT_EQ(GetSharedState(4), 0);
    EXPECT_EQ(GetSharedState(-1), 0);
    EXPECT_EQ(GetSharedValue(6), 0);
    // The most negative index, which a check of the upper bound alone would let through.
    EXPECT_EQ(GetSharedValue(INT32_MIN), 0);
    // Nothing spilled into the neighbouring entries.
    EXPECT_EQ(GetSharedState(0), 10);
    EXPECT_EQ(GetSharedValue(0), 20);
}

TEST_F(AppGameAccessorsTest, Camps)
{
    struct Case
    {
        int32_t iCodeA, iIdA, iCodeB, iIdB;
        bool bEnemy;
    };
    // The ids differ in all rows but the second, so the zero codes decide the last three. The
    // final two rows swap the side with the zero, because each operand has its own check.
    const Case akCases[] = {
        {1, 1, 1, 2, true}, {1, 1, 1, 1, false}, {0, 1, 0, 2, false}, {0, 1, 1, 2, false}, {1, 1, 0, 2, false},
    };
    for (const Case& kCase : akCases)
    {
        CAppActorBase kA(1, obj_tbl_monster), kB(2, obj_tbl_monster);
        kA.SetCamp(kCase.iCodeA, kCase.iIdA);
        kB.SetCamp(kCase.iCodeB, kCase.iIdB);
        EXPECT_EQ(IsEnemyCamp(&kA, &kB), kCase.bEnemy) << kCase.iCodeA << kCase.iIdA << kCase.iCodeB << kCase.iIdB;
    }
    CAppActorBase kActor(3, obj_tbl_monster);
    // Id 5 differs from the fallback of 2, so the checks below can tell a real answer from the
    // default.
    kActor.SetCamp(1, 5);
    // An object that is not an actor, so the cast inside the accessors fails.
    CAppObjectBase kThing(9, obj_tbl_dropitem);
    EXPECT_FALSE(IsEnemyCamp(&kActor, nullptr));
    EXPECT_FALSE(IsEnemyCamp(&kThing, &kActor));

    EXPECT_EQ(GetCampIdOf(&kActor), 5);
    EXPECT_EQ(GetCampIdOf(&kThing), 2);
    EXPECT_EQ(GetCampIdOf(nullptr), 2);
    // No avatar is set yet. The same call gives 5 once kActor is stored, as the camp is read at
    // each call.
    EXPECT_EQ(GetAvatarCampId(), 2);
    SetAvatar(&kActor);
    EXPECT_EQ(GetAvatarCampId(), 5);

    struct WarClass
    {
        int32_t iType, iKind, iExpected;
    };
    // Kind 38 lies just past the known kinds, and the monster with kind 37 shows that the kind
    // counts for guild-war objects alone.
    const WarClass akWar[] = {{obj_tbl_player, 0, 0},    {obj_tbl_gwobject, 35, 2}, {obj_tbl_gwobject, 36, 2},
                              {obj_tbl_gwobject, 37, 1}, {obj_tbl_gwobject, 38, 4}, {obj_tbl_monster, 37, 4}};
    for (const WarClass& kCase : akWar)
    {
        CAppActorBase kWar(1, kCase.iType);
        kWar.SetRecordKind(kCase.iKind);
        EXPECT_EQ(GetWarObjectClass(&kWar), kCase.iExpected) << kCase.iType << " " << kCase.iKind;
    }
    // Has the right table type but is no actor, so there is no record kind to read and the answer
    // must be 4.
    CAppObjectBase kGuildWarThing(1, obj_tbl_gwobject);
    EXPECT_EQ(GetWarObjectClass(&kGuildWarThing), 4);
    EXPECT_EQ(GetWarObjectClass(nullptr), 4);

    EXPECT_EQ(GetCampColorRed(), NiColorA(1, 0, 0, 1));
    EXPECT_EQ(GetCampColorBlue(), NiColorA(0.07f, 0.52f, 0.92f, 1));
    EXPECT_EQ(GetCampColorYellow(), NiColorA(1, 1, 0, 1));
    EXPECT_EQ(GetCampColorYellow2(), NiColorA(1, 1, 0, 1));
}

TEST_F(AppGameAccessorsTest, TerritoryCodes)
{
    struct Case
    {
        const char* pcCode;
        int32_t iCity, iWar;
    };
    // "AC10" and "AC" would match if the comparison stopped at a prefix. Each valid code belongs
    // to one of the two lists, so its other column is 4.
    const Case akCases[] = {{"AC1", 0, 4},  {"ac1", 0, 4}, {"BC1", 1, 4},  {"CC1", 2, 4}, {"ec1", 3, 4},
                            {"AC10", 4, 4}, {"AC", 4, 4},  {"AW1", 4, 0},  {"bw1", 4, 1}, {"CW1", 4, 2},
                            {"EW1", 4, 3},  {"", 4, 4},    {nullptr, 4, 4}};
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(GetTerritoryIndexByCityCode(kCase.pcCode), kCase.iCity) << (kCase.pcCode ? kCase.pcCode : "null");
        EXPECT_EQ(GetTerritoryIndexByWarCode(kCase.pcCode), kCase.iWar) << (kCase.pcCode ? kCase.pcCode : "null");
    }
    // Asked before this test creates the map table. Afterwards map 12 has code "CC1", the third
    // city code, which gives 2.
    EXPECT_EQ(GetCurrentMapTerritoryIndex(), 4);
    CAppMapInfoTable::GetInstance()->AddRecord(new CAppMapInfo(12, 1, "CC1"));
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(12);
    EXPECT_EQ(GetCurrentMapTerritoryIndex(), 2);
}

TEST_F(AppGameAccessorsTest, SplitText)
{
    struct Case
    {
        const char* pcText;
        char cDelimiter;
        std::vector<std::string> kExpected;
    };
    const Case akCases[] = {
        {",,a,,b,", ',', {"a", "b"}},
        {"one two", ' ', {"one", "two"}},
        {"single", ',', {"single"}},
        {",,,", ',', {}},
        {"", ',', {}},
        {nullptr, ',', {}},
    };
    for (const Case& kCase : akCases)
    {
        // The entry already in the list must survive, since SplitText appends and does not clear.
        std::vector<std::string> kPieces{"kept"};
        SplitText(kCase.pcText, kPieces, kCase.cDelimiter);
        std::vector<std::string> kExpected{"kept"};
        kExpected.insert(kExpected.end(), kCase.kExpected.begin(), kCase.kExpected.end());
        EXPECT_EQ(kPieces, kExpected) << (kCase.pcText ? kCase.pcText : "null");
    }
    // None of the short cases, the null one included, may open a message box.
    EXPECT_TRUE(s_kBoxes.empty());

    // The two sides of the limit: 1022 characters are the longest text split, 1023 the shortest
    // refused.
    const std::string kLongest(1022, 'a');
    std::vector<std::string> kPieces;
    SplitText(kLongest.c_str(), kPieces, ',');
    EXPECT_EQ(kPieces.size(), 1u);
    kPieces.clear();
    const std::string kTooLong(1023, 'a');
    SplitText(kTooLong.c_str(), kPieces, ',');
    EXPECT_TRUE(kPieces.empty());
    // Comparing the whole list also proves that the 1022-character text raised no box.
    EXPECT_EQ(s_kBoxes, std::vector<std::string>{"ERROR|Overflow text buff"});
}

namespace
{
// The parts of the test menu, for direct access to their shown state. pkGrave stays null when the
// form is built without that button.
struct RebirthForm
{
    UIForm* pkForm;
    UIButton* pkLastTown;
    UIButton* pkPosition;
    UIButton* pkFloor;
    UIButton* pkGrave;
};

// The id must come from the registry under the same name that the menu code searches for, or the
// lookup would miss the node.
template <class T> T* AddNamed(UINode* pkParent, const char* pcUID)
{
    T* pkObject = new T;
    pkObject->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
    pkParent->AddChildNode(pkObject);
    return pkObject;
}

RebirthForm MakeRebirthForm(bool bWithGrave)
{
    RebirthForm kForm{};
    kForm.pkForm = new UIForm;
    kForm.pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_REBIRTHMENU_FORM"));
    CAppUIManager::GetInstance()->AddForm(2, kForm.pkForm);
    // Hidden at first, so that finding it shown later proves that ShowRebirthMenu did it.
    kForm.pkForm->SetShow(false);
    // The buttons sit one level below the form, so the lookup has to search deeper than direct
    // children.
    UIForm* pkPanel = AddNamed<UIForm>(kForm.pkForm, "UID_PANEL");
    kForm.pkLastTown = AddNamed<UIButton>(pkPanel, "UID_LASTTOWNREBIRTH_BT");
    kForm.pkPosition = AddNamed<UIButton>(pkPanel, "UID_POSITIONREBIRTH_BT");
    kForm.pkFloor = AddNamed<UIButton>(pkPanel, "UID_LASTTOWNREBIRTH_FLOOR_BT");
    if (bWithGrave)
        kForm.pkGrave = AddNamed<UIButton>(pkPanel, "UID_MOVE_TO_GRAVE_BT");
    return kForm;
}
} // namespace

TEST_F(AppGameAccessorsTest, RebirthMenuButtonsByMap)
{
    struct Case
    {
        int32_t iType;
        const char* pcCode;
        bool bLastTown, bPosition, bFloor, bGrave;
    };
    // The type 6 row has a code containing "at0" to prove that type goes first, and "dat01" has
    // the match inside the code. "SD1F1" in capitals checks that case is ignored for the codes
    // without a last-town button.
    const Case akCases[] = {
        {0, "town1", true, false, false, false}, {3, "x", true, false, false, false},
        {6, "at01", false, false, false, true},  {1, "dat01", false, false, true, false},
        {1, "field2", true, true, false, false}, {2, "SD1F1", false, true, false, false},
        {2, "sd2f1", false, true, false, false}, {2, "sd3f1", true, true, false, false},
    };
    RebirthForm kForm = MakeRebirthForm(true);
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    for (const Case& kCase : akCases)
    {
        // Each round adds another record under id 5, so the cases depend on the newest one
        // answering for that id.
        pkMaps->AddRecord(new CAppMapInfo(5, kCase.iType, kCase.pcCode));
        pkMaps->SetCurrentMapID(5);
        // Every button starts shown: the menu must hide what the map does not allow.
        for (UIButton* pkButton : {kForm.pkLastTown, kForm.pkPosition, kForm.pkFloor, kForm.pkGrave})
            pkButton->SetShow(true);
        ShowRebirthMenu(true);
        EXPECT_TRUE(kForm.pkForm->IsShow());
        EXPECT_EQ(kForm.pkLastTown->IsShow(), kCase.bLastTown) << kCase.pcCode;
        EXPECT_EQ(kForm.pkPosition->IsShow(), kCase.bPosition) << kCase.pcCode;
        EXPECT_EQ(kForm.pkFloor->IsShow(), kCase.bFloor) << kCase.pcCode;
        EXPECT_EQ(kForm.pkGrave->IsShow(), kCase.bGrave) << kCase.pcCode;
    }
    ShowRebirthMenu(false);
    EXPECT_FALSE(kForm.pkForm->IsShow());
    // One death report for each of the eight rounds, then one resurrection from the hide: nine
    // events, in that order.
    std::vector<int32_t> kEvents(std::size(akCases), CAppTutorialSystem::BATTLE_EVENT_DIE);
    kEvents.push_back(CAppTutorialSystem::BATTLE_EVENT_RESURRECTION);
    EXPECT_EQ(CAppTutorialSystem::GetInstance()->GetBattleEvents(), kEvents);
    EXPECT_TRUE(s_kBoxes.empty());
}

TEST_F(AppGameAccessorsTest, RebirthMenuWithoutGraveButtonEndsTheProgram)
{
    // The child runs the program's exit handlers, and the GL driver's handler joins its worker threads: a plain
    // fork would leave the child with a driver whose threads stayed in the parent (ThreadSanitizer then waits for
    // them forever), so the child starts the test program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child runs this test from its start, so it builds its own form
    // and installs its own message box hook. The box is recorded in the child, out of the parent's
    // sight, and just the exit code is checked here.
    MakeRebirthForm(false);
    EXPECT_EXIT(ShowRebirthMenu(true), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}
