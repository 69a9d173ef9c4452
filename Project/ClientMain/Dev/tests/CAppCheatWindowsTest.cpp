/*
 * Drives the condition and move cheat windows through controls made by the test and checks the
 * exact command lines they send. The fixture registers edit boxes, forms and lists by name, hands
 * them to a window through a finder, types into them and calls the window's methods. A recorder
 * collects the lines sent and also supplies the avatar's position and the map name. Each window is
 * a single instance that publishes its switches or rows as named items in the data registry, so
 * the registries must exist before a window is made and outlast it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppCheatDataList.h"
#include "CAppConditionCheatSystem.h"
#include "CAppDataRegistry.h"
#include "CAppMoveCheatSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "DevTestFiles.h"
#include "DevTestRecorder.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIImeManager.h"
#include "UIListControl.h"

namespace
{
// The windows' controls by name, made by the test.
class CheatWindowControls
{
public:
    // The map's reference keeps the box alive after the local one goes, so the plain pointer
    // handed back is good for as long as this object lives and the name is not given to another
    // control.
    UIEditBox* Edit(const char* pcName)
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        m_kControls[pcName] = spBox.Get();
        return spBox;
    }
    UIObjectBase* Add(const char* pcName, UIObjectBase* pkControl)
    {
        m_kControls[pcName] = pkControl;
        return pkControl;
    }
    // The finder captures this object by pointer and must not be called after it is gone. An
    // unknown name gives null, which is how a test leaves a control out of a window.
    CAppDevUIFinder Finder()
    {
        return [this](const char* pcName) -> UIObjectBase*
        {
            const auto kIt = m_kControls.find(pcName);
            return kIt == m_kControls.end() ? nullptr : kIt->second.Get();
        };
    }
    static void Type(UIEditBox* pkBox, const char* pcText) { pkBox->SetText(pcText, 0, NiColorA(1, 1, 1, 1)); }

private:
    std::map<std::string, NiRefPtr<UIObjectBase>> m_kControls;
};

class CAppCheatWindowsTest : public DevFileTest
{
protected:
    void SetUp() override
    {
        DevFileTest::SetUp();
        CreateDataRegistries();
    }
    void TearDown() override
    {
        // The windows go first because they hold items in the registries destroyed below. Tests
        // that already destroyed their window come through here as well, so DestroyInstance has to
        // accept a second call.
        CAppConditionCheatSystem::DestroyInstance();
        CAppMoveCheatSystem::DestroyInstance();
        UIImeManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        DestroyDataRegistries();
        DevFileTest::TearDown();
    }
    // The cast is unchecked, so the name must belong to a boolean item; a name that is not
    // registered comes back as null.
    static CAppBoolData* Switch(const char* pcName)
    {
        return static_cast<CAppBoolData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }
    // Gives the text of each row's first member, in list order. A list that is not registered
    // yields no rows, the same as an empty one, so an expectation of particular rows also proves
    // that the list exists.
    static std::vector<std::string> Rows(const char* pcList)
    {
        auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find(pcList));
        std::vector<std::string> kRows;
        for (std::uint32_t i = 0; pkList && i < pkList->GetCount(); ++i)
            kRows.emplace_back(static_cast<CAppStringData*>(pkList->GetAt(i)->GetMember(0))->GetText());
        return kRows;
    }

    // Lines are added as they are sent and stay until a test clears them, so a comparison without
    // a clear covers everything sent since the test began.
    DevTestRecorder m_kSent;
    CheatWindowControls m_kControls;
};
} // namespace

// The window is made once and the table runs against it in order, so each row starts from the
// state the rows before it left. The repeated "observer 1" row sets a value the switch already has
// and still expects a line. Some switches put the value in the line, others use a different word
// for off, such as "neverdie" and "neverdiefree".
TEST_F(CAppCheatWindowsTest, SwitchesSendOnEveryNotification)
{
    CAppConditionCheatSystem::GetInstance();
    EXPECT_TRUE(m_kSent.m_kLines.empty()) << "the switches start quietly";
    struct Case
    {
        const char* m_pcItem;
        bool m_bValue;
        const char* m_pcLine;
    } const akCases[] = {
        {"DID_CGM_OBSERVER", true, "observer 1"},    {"DID_CGM_OBSERVER", true, "observer 1"},
        {"DID_CGM_OBSERVER", false, "observer 0"},   {"DID_CGM_NEVERDIE", true, "neverdie"},
        {"DID_CGM_NEVERDIE", false, "neverdiefree"}, {"DID_CGM_INVENCLEAR", false, "clearinven"},
        {"DID_CGM_ONEKILL", true, "onekill"},        {"DID_CGM_ONEKILL", false, "onekillfree"},
        {"DID_CGM_CRITICAL", true, "critical"},
    };
    for (const Case& kCase : akCases)
    {
        m_kSent.m_kLines.clear();
        CAppBoolData* pkItem = Switch(kCase.m_pcItem);
        ASSERT_NE(pkItem, nullptr) << kCase.m_pcItem;
        pkItem->SetBoolValue(kCase.m_bValue);
        EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{kCase.m_pcLine}) << kCase.m_pcItem;
    }
    // Notified again without a change: sent again.
    m_kSent.m_kLines.clear();
    // The last observer row in the table set the switch to false, so a bare notification repeats
    // "observer 0".
    Switch("DID_CGM_OBSERVER")->Notify(0, 0, nullptr);
    EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{"observer 0"});
    CAppConditionCheatSystem::DestroyInstance();
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_CGM_OBSERVER"), nullptr) << "the items leave with the window";
}

// The typed text becomes part of a command line, so a blank or comma inside it must stop the whole
// send. The sign depends on the keyword: "-500" is a valid money amount, while "-5" is refused for
// speedup.
TEST_F(CAppCheatWindowsTest, AmountsMustBeNumbersOfOneWord)
{
    UIEditBox* pkSpeed = m_kControls.Edit("UID_SPEEDUPCOUNT_EDIT");
    UIEditBox* pkMoney = m_kControls.Edit("UID_MONEYCOUNT_EDIT");
    CAppConditionCheatSystem* pkCheats = CAppConditionCheatSystem::GetInstance();
    pkCheats->BindUI(m_kControls.Finder());
    struct Case
    {
        const char* m_pcKeyword;
        // Null when the case types nothing; no box was made for "hp", so that amount has nowhere
        // to come from.
        UIEditBox* m_pkBox;
        const char* m_pcTyped;
        // Null means that SendAmount must return false and leave no line. For "nokeyword" this
        // holds although the money box has a valid "5" in it, so the keyword is checked as well as
        // the text.
        const char* m_pcLine;
    } const akCases[] = {
        {"speedup", pkSpeed, "5", "speedup 5"},
        {"speedup", pkSpeed, "-5", nullptr},
        {"money", pkMoney, "-500", "money -500"},
        {"money", pkMoney, "5 moncall x", nullptr},
        {"money", pkMoney, "", nullptr},
        {"money", pkMoney, "1,2", nullptr},
        {"hp", nullptr, "", nullptr},
        {"nokeyword", pkMoney, "5", nullptr},
    };
    for (const Case& kCase : akCases)
    {
        m_kSent.m_kLines.clear();
        if (kCase.m_pkBox)
            CheatWindowControls::Type(kCase.m_pkBox, kCase.m_pcTyped);
        EXPECT_EQ(pkCheats->SendAmount(kCase.m_pcKeyword), kCase.m_pcLine != nullptr) << kCase.m_pcTyped;
        EXPECT_EQ(m_kSent.m_kLines,
                  kCase.m_pcLine ? std::vector<std::string>{kCase.m_pcLine} : std::vector<std::string>{})
            << kCase.m_pcTyped;
    }
    m_kSent.m_kLines.clear();
    pkCheats->SendTargetDie();
    EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{"targetdie"});
}

TEST_F(CAppCheatWindowsTest, OpeningTheConditionWindowClearsTheMacroSelection)
{
    // The groups are written with "buff" first, but the rows are expected as "alpha", "buff", so
    // row 0 below is the second group of the file.
    Write("macros.xml", R"(<groupdata name="buff"><cheatdata name="a" code="!hp" data="1"/></groupdata>
<groupdata name="alpha"><cheatdata name="b" code="!mp" data="2"/><cheatdata name="c" code="mute" data=""/></groupdata>)");
    NiRefPtr<UIForm> spView = new UIForm;
    // Hidden at the start, so that the first Toggle is the one that opens the window.
    spView->SetShow(false);
    m_kControls.Add("UID_CONDITIONCHEAT_VIEW", spView);
    m_kControls.Add("UID_MACROSCRIPT_LISTCONTROL", new UIListControl);
    CAppConditionCheatSystem* pkCheats = CAppConditionCheatSystem::GetInstance();
    pkCheats->BindUI(m_kControls.Finder());
    ASSERT_TRUE(pkCheats->LoadMacros(PathOf("macros.xml").c_str()));
    EXPECT_EQ(Rows("DID_CGM_MACROCHEATLIST"), (std::vector<std::string>{"alpha", "buff"}));

    pkCheats->SelectMacro(5);
    EXPECT_EQ(pkCheats->GetSelectedMacro(), -1) << "past the rows";
    // Row 0 is "alpha" with two commands. Only "!mp" with data 2 leaves a line, "mp 2"; "mute",
    // which has neither the mark nor data, leaves none.
    pkCheats->SelectMacro(0);
    EXPECT_TRUE(pkCheats->RunSelectedMacro());
    EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{"mp 2"});
    // Opening resets the selection to -1, so a run right after it has nothing to send and returns
    // false. The selection made next survives the second Toggle, which hides the window.
    pkCheats->Toggle();
    EXPECT_TRUE(spView->IsShow());
    EXPECT_EQ(pkCheats->GetSelectedMacro(), -1);
    EXPECT_FALSE(pkCheats->RunSelectedMacro());
    pkCheats->SelectMacro(1);
    pkCheats->Toggle();
    EXPECT_FALSE(spView->IsShow());
    EXPECT_EQ(pkCheats->GetSelectedMacro(), 1) << "hiding keeps the selection";
}

TEST_F(CAppCheatWindowsTest, SavedPositionsKeepTenNewestFirst)
{
    const std::string kStore = PathOf("MoveCheatGMSystem.xml");
    // The store does not exist yet, so the window starts without positions and the first save
    // creates the file.
    CAppMoveCheatSystem* pkMove = CAppMoveCheatSystem::CreateWithStore(kStore.c_str());
    UIEditBox* pkName = m_kControls.Edit("UID_SAVEGOTONAME_EDIT");
    UIEditBox* pkX = m_kControls.Edit("UID_GOTOPOSITON_X");
    UIEditBox* pkY = m_kControls.Edit("UID_GOTOPOSITON_Y");
    // A control of another kind is left alone.
    m_kControls.Add("UID_GOTOPOSITON_Z", new UIForm);
    pkMove->BindUI(m_kControls.Finder());

    // ShowPosition reads these values and fills the X and Y boxes with six decimals; SavePosition
    // then takes the coordinates from the boxes.
    m_kSent.m_bAvatar = true;
    m_kSent.m_afAvatar[0] = 12.5f;
    m_kSent.m_afAvatar[1] = -3.0f;
    m_kSent.m_kMapName = "map_harbor";
    ASSERT_TRUE(pkMove->ShowPosition());
    EXPECT_STREQ(pkX->GetText(), "12.500000");
    EXPECT_STREQ(pkY->GetText(), "-3.000000");

    // Eleven saves against a limit of ten: "spot10" ends up in front and "spot0", the oldest,
    // drops out, which leaves spot10 down to spot1.
    for (int i = 0; i < 11; ++i)
    {
        CheatWindowControls::Type(pkName, ("spot" + std::to_string(i)).c_str());
        EXPECT_TRUE(pkMove->SavePosition()) << i;
    }
    std::vector<std::string> kExpected;
    for (int i = 10; i >= 1; --i)
        kExpected.push_back("spot" + std::to_string(i));
    EXPECT_EQ(Rows("DID_MGM_POSITIONLIST"), kExpected);
    // The stored map name has lost its "map_" prefix: "map_harbor" is kept as "harbor", followed
    // by the texts of the two boxes.
    EXPECT_EQ(pkMove->GetPositions().GetEntry(0)->m_kData, "harbor 12.500000 -3.000000");

    // An existing name changes nothing and leaves the file as it was.
    const std::string kBefore = Read(kStore);
    // With the file removed, any write by the refused save would bring it back, so its absence
    // below proves that nothing was written.
    std::filesystem::remove(kStore);
    CheatWindowControls::Type(pkName, "spot5");
    EXPECT_FALSE(pkMove->SavePosition());
    EXPECT_FALSE(std::filesystem::exists(kStore));
    EXPECT_EQ(Rows("DID_MGM_POSITIONLIST"), kExpected);
    // Puts the same bytes back for the new window at the end of the test; the temporary stream
    // closes, and so flushes, at the end of this statement.
    std::ofstream(kStore, std::ios::binary) << kBefore;

    // Ten entries have the indices 0 to 9, so 10 is the first one past them.
    pkMove->SelectPosition(10);
    EXPECT_FALSE(pkMove->RunSelectedPosition()) << "past the entries";
    pkMove->SelectPosition(0);
    EXPECT_TRUE(pkMove->RunSelectedPosition());
    // The lines were never cleared in this test, so this also shows that showing and saving
    // positions send nothing.
    EXPECT_EQ(m_kSent.m_kLines, std::vector<std::string>{"transfer harbor 12.500000 -3.000000"});

    // A new window reads the same positions from the file.
    CAppMoveCheatSystem::DestroyInstance();
    CAppMoveCheatSystem::CreateWithStore(kStore.c_str());
    EXPECT_EQ(Rows("DID_MGM_POSITIONLIST"), kExpected);
}

TEST_F(CAppCheatWindowsTest, TypedNamesAndCoordinatesMustBeOneWord)
{
    CAppMoveCheatSystem* pkMove = CAppMoveCheatSystem::CreateWithStore(PathOf("MoveCheatGMSystem.xml").c_str());
    UIEditBox* pkGoto = m_kControls.Edit("UID_GOTOCHAR_EDIT");
    UIEditBox* pkRecall = m_kControls.Edit("UID_RECALLCHAR_EDIT");
    UIEditBox* pkName = m_kControls.Edit("UID_SAVEGOTONAME_EDIT");
    UIEditBox* pkX = m_kControls.Edit("UID_GOTOPOSITON_X");
    UIEditBox* pkY = m_kControls.Edit("UID_GOTOPOSITON_Y");
    pkMove->BindUI(m_kControls.Finder());

    // Only "Hero" may pass. A blank, "!", a comma or an empty box stops both commands, so five
    // names give just two lines.
    for (const char* pcName : {"Hero", "two words", "a!b", "a,b", ""})
    {
        CheatWindowControls::Type(pkGoto, pcName);
        CheatWindowControls::Type(pkRecall, pcName);
        pkMove->SendGoto();
        pkMove->SendRecall();
    }
    EXPECT_EQ(m_kSent.m_kLines, (std::vector<std::string>{"goto Hero", "call Hero"}));

    // All cases share this name. That works because only the last one saves; an earlier save would
    // make the later ones fail as duplicates.
    CheatWindowControls::Type(pkName, "here");
    struct Case
    {
        const char* m_pcMap;
        const char* m_pcX;
        const char* m_pcY;
        bool m_bSaved;
    } const akCases[] = {
        {"map_town", "1 2", "3", false}, {"map_town", "1", "x", false},   {"my town", "1", "2", false},
        {"", "1", "2", false},           {"map_town", "1.5", "-2", true},
    };
    for (const Case& kCase : akCases)
    {
        m_kSent.m_kMapName = kCase.m_pcMap;
        CheatWindowControls::Type(pkX, kCase.m_pcX);
        CheatWindowControls::Type(pkY, kCase.m_pcY);
        EXPECT_EQ(pkMove->SavePosition(), kCase.m_bSaved) << kCase.m_pcMap << "|" << kCase.m_pcX;
    }
    EXPECT_EQ(pkMove->GetPositions().GetCount(), 1);
}

// The store is read from disk and may hold anything, so the ten-entry limit and the check of each
// entry's words must hold for loaded positions just as for saved ones.
TEST_F(CAppCheatWindowsTest, HostilePositionFilesAreBoundedAndBadEntriesNeverSent)
{
    std::string kMany;
    for (int i = 0; i < 10000; ++i)
        kMany += "<cheatdata name=\"p" + std::to_string(i) + "\" code=\"!transfer\" data=\"town 1 2\"/>";
    // Of these six entries four are expected to load. "blank" has a two-word map and "extra" has
    // words after the coordinates, so running either must send nothing.
    const std::string kBlanks = R"(<cheatdata name="blank" code="!transfer" data="my town 1 2"/>
<cheatdata name="extra" code="!transfer" data="town 1 2 moncall"/><cheatdata name="" code="!transfer" data="town 1 2"/>
<cheatdata name="ok" code="!transfer" data="town 3 4"/><cheatdata name="cut" code="!transfer"/>
<cheatdata name="after" code="!transfer" data="town 5 6"/>)";
    struct Case
    {
        std::string m_kText;
        std::int32_t m_iCount;
        std::vector<std::string> m_kSent;
    } const akCases[] = {
        {kMany, 10, {"transfer town 1 2"}},
        {kBlanks, 4, {"transfer town 3 4"}},
    };
    for (const Case& kCase : akCases)
    {
        m_kSent.m_kLines.clear();
        const std::string kStore = Write("MoveCheatGMSystem.xml", kCase.m_kText);
        CAppMoveCheatSystem* pkMove = CAppMoveCheatSystem::CreateWithStore(kStore.c_str());
        EXPECT_EQ(pkMove->GetPositions().GetCount(), kCase.m_iCount);
        // The result of each run is ignored, since a refused entry is expected here; what counts
        // is which lines reach the recorder.
        for (std::int32_t i = 0; i < pkMove->GetPositions().GetCount(); ++i)
        {
            pkMove->SelectPosition(i);
            pkMove->RunSelectedPosition();
        }
        // When several lines were sent only the first is compared. The long file sends the same
        // line for each entry; in the other the first line is that of "ok", so the entries ahead
        // of it sent nothing.
        EXPECT_EQ(m_kSent.m_kLines.size() > 1 ? std::vector<std::string>{m_kSent.m_kLines.front()} : m_kSent.m_kLines,
                  kCase.m_kSent);
        CAppMoveCheatSystem::DestroyInstance();
    }
}
