// The demo script: its lines, its refusals and the order in which steps wait and run.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "CAppDataRegistry.h"
#include "CAppDemoScript.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "winuser_msg.h"

// Exercises the script in two halves: Parse turns text into steps, and OnFrame runs them against a
// Host whose callbacks are lambdas that record what they are asked. A test fills in only the
// callbacks its steps need and changes captured locals between frames to play a changing game. One
// OnFrame call runs steps in order until one has to wait, so a single call can finish several. The
// order of calls therefore matters: parse first, then one OnFrame for each frame of the story.
TEST(CAppDemoScriptTest, BadLinesRefuseTheScript)
{
    struct Case
    {
        const char* m_pcText;
        // The text is compared whole: "line", the line's number counted from 1, and the refused
        // line itself.
        const char* m_pcError; // null: accepted
    };
    // Accepted and refused lines sit side by side to mark the limits. "measure bare" takes 300 but
    // neither 0 nor 100001, and "char" takes one character. "wait-at" takes negative coordinates
    // but no negative ID, no lone minus sign and no 2000000. Names are checked by prefix: "set"
    // and "item" accept the DID_ names here, "post" the CID_ ones and "layout" the UID_ one. Blank
    // lines, comments and \r\n endings are allowed.
    const Case akCases[] = {
        {"# only a comment\r\n\r\nframes 2\r\n", nullptr},
        {"wait-state 14\nset DID_CCS_NAME Some Name\npost CID_SELECTGROUP,0\nlayout UID_NAME\nshot create-1\n",
         nullptr},
        {"frames\n", "line 1: frames"},
        {"frames 2\nframes -1\n", "line 2: frames -1"},
        {"wait-state 99999999999\n", "line 1: wait-state 99999999999"},
        {"set NAME 1\n", "line 1: set NAME 1"},
        {"post UID_X\n", "line 1: post UID_X"},
        {"layout DID_X\n", "line 1: layout DID_X"},
        {"shot ../up\n", "line 1: shot ../up"},
        {"jump 3\n", "line 1: jump 3"},
        {"measure begin\nmeasure end\nmeasure bare 300\n", nullptr},
        {"measure\n", "line 1: measure"},
        {"measure begin x\n", "line 1: measure begin x"},
        {"measure bare 0\n", "line 1: measure bare 0"},
        {"measure bare 100001\n", "line 1: measure bare 100001"},
        {"wait-stage CAppTownStage CAppTownIdleState\nhover 10 20\nright-click 1 2\n", nullptr},
        {"wait-stage CAppTownStage\n", "line 1: wait-stage CAppTownStage"},
        {"wait-stage Town Idle\n", "line 1: wait-stage Town Idle"},
        {"wait-level 2\n", nullptr},
        {"wait-level two\n", "line 1: wait-level two"},
        {"right-click 5\n", "line 1: right-click 5"},
        {"move-window 200\n", "line 1: move-window 200"},
        {"hover-object 7001\nright-click-object 6001\nobject 7001\n", nullptr},
        {"right-click-object walker\n", "line 1: right-click-object walker"},
        {"object\n", "line 1: object"},
        {"item DID_TARGETSTRLEVEL\n", nullptr},
        {"item UID_TARGET\n", "line 1: item UID_TARGET"},
        {"item\n", "line 1: item"},
        {"wait-at 7001 -400 -1500\nwait-at 7001 0 25\n", nullptr},
        {"wait-at 7001 -400\n", "line 1: wait-at 7001 -400"},
        {"wait-at 7001 - 5\n", "line 1: wait-at 7001 - 5"},
        {"wait-at -1 0 0\n", "line 1: wait-at -1 0 0"},
        {"wait-at 1 2000000 0\n", "line 1: wait-at 1 2000000 0"},
        {"shot last\nquit\n", nullptr},
        {"quit now\n", "line 1: quit now"},
        {"char 1\nchar a\n", nullptr},
        {"char 12\n", "line 1: char 12"},
        {"char\n", "line 1: char"},
    };
    for (const Case& kCase : akCases)
    {
        // A new script and error text for each case, so neither steps nor a message can carry
        // over.
        CAppDemoScript kScript;
        std::string kError;
        EXPECT_EQ(kScript.Parse(kCase.m_pcText, kError), kCase.m_pcError == nullptr) << kCase.m_pcText;
        EXPECT_EQ(kError, kCase.m_pcError ? kCase.m_pcError : "") << kCase.m_pcText;
        // A refused script must keep no steps at all, not even those from good lines before the
        // bad one, such as "frames 2" ahead of "frames -1".
        EXPECT_TRUE(kCase.m_pcError == nullptr || kScript.GetSteps().empty()) << kCase.m_pcText;
    }
}

TEST(CAppDemoScriptTest, StepsWaitForTheirConditions)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse("post CID_A\nwait-state 3\nframes 2\nlayout UID_F\npost CID_B,x\nshot s\n", kError));
    std::int32_t iState = 0;
    bool bShown = false;
    std::vector<std::string> kDone;
    CAppDemoScript::Host kHost;
    // The callbacks capture by reference, so changing iState or bShown below changes what the
    // script sees on its next frame.
    kHost.m_pfnLoginState = [&] { return iState; };
    kHost.m_pfnIsFormShown = [&](const char* pcName) { return bShown && std::string(pcName) == "UID_F"; };
    kHost.m_pfnPost = [&](const std::string& kText) { kDone.push_back("post " + kText); };
    kHost.m_pfnShot = [&](const std::string& kName) { kDone.push_back("shot " + kName); };

    // The post needs no condition and runs at once; the state is still 0, so the script stops at
    // wait-state 3.
    kScript.OnFrame(kHost);
    EXPECT_EQ(kDone, std::vector<std::string>{"post CID_A"});
    iState = 3;
    kScript.OnFrame(kHost); // the state is reached; the first of two frames waited
    // The second of the two frames is used up here, and nothing after the frames step has run yet.
    kScript.OnFrame(kHost);
    EXPECT_EQ(kDone.size(), 1u);
    kScript.OnFrame(kHost); // frames done, the form not shown yet
    EXPECT_EQ(kDone.size(), 1u);
    bShown = true;
    kScript.OnFrame(kHost);
    // Once the form shows, the remaining post and shot run in the same frame. The post text
    // arrives whole, with ",x" still attached.
    EXPECT_EQ(kDone, (std::vector<std::string>{"post CID_A", "post CID_B,x", "shot s"}));
    EXPECT_TRUE(kScript.IsDone());
}

// The quit step ends the run once the steps before it have run, and only then.
TEST(CAppDemoScriptTest, QuitEndsTheRunAfterTheStepsBeforeIt)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse("layout UID_F\nshot last\nquit\n", kError));
    bool bShown = false;
    std::vector<std::string> kDone;
    CAppDemoScript::Host kHost;
    kHost.m_pfnIsFormShown = [&](const char*) { return bShown; };
    kHost.m_pfnShot = [&](const std::string& kName) { kDone.push_back("shot " + kName); };
    kHost.m_pfnQuit = [&] { kDone.push_back("quit"); };
    // Two frames with the form hidden: neither the shot nor the quit may overtake the layout step.
    kScript.OnFrame(kHost);
    kScript.OnFrame(kHost);
    EXPECT_TRUE(kDone.empty());
    bShown = true;
    kScript.OnFrame(kHost);
    EXPECT_EQ(kDone, (std::vector<std::string>{"shot last", "quit"}));
    EXPECT_TRUE(kScript.IsDone());
    // Without a host that can end the run the step is passed over.
    CAppDemoScript kBare;
    ASSERT_TRUE(kBare.Parse("quit\n", kError));
    // Every callback of this host is empty, and calling an empty std::function would throw, so the
    // step has to check before it calls.
    kBare.OnFrame(CAppDemoScript::Host());
    EXPECT_TRUE(kBare.IsDone());
}

TEST(CAppDemoScriptTest, StageWaitsAndMouseStepsReachTheWindow)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse(
        "wait-stage CAppTownStage CAppTownIdleState\nhover 10 20\nright-click 30 40\nchar 1\nmove-window 200 150\n",
        kError));
    // The stage already matches but the state does not, so the wait must compare both words.
    std::string kStage = "CAppTownStage CAppTownLoadingState";
    std::vector<std::uint32_t> kMessages;
    std::vector<std::intptr_t> kPoints;
    CAppDemoScript::Host kHost;
    kHost.m_pfnStage = [&] { return kStage; };
    std::vector<std::uintptr_t> kKeys;
    std::pair<std::int32_t, std::int32_t> kMoved;
    kHost.m_pfnMoveWindow = [&](std::int32_t iX, std::int32_t iY) { kMoved = {iX, iY}; };
    kHost.m_pfnInput = [&](std::uint32_t uiMessage, std::uintptr_t wParam, std::intptr_t lPoint)
    {
        kMessages.push_back(uiMessage);
        kPoints.push_back(lPoint);
        kKeys.push_back(wParam);
    };
    // The wait holds back all the steps behind it, so no input arrives in this frame.
    kScript.OnFrame(kHost);
    EXPECT_TRUE(kMessages.empty());
    kStage = "CAppTownStage CAppTownIdleState";
    kScript.OnFrame(kHost);
    // The hover sends the first move. The right click sends its own move before the press and
    // release, so the pointer is at the target first. The typed character comes last, and moving
    // the window adds no input message.
    EXPECT_EQ(kMessages,
              (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CHAR}));
    // Points are packed as y * 65536 + x, so hover 10 20 gives 20 * 65536 + 10 = 1310730. For
    // WM_CHAR the same parameter carries a repeat count instead, here 1.
    EXPECT_EQ(kPoints,
              (std::vector<std::intptr_t>{(20 << 16) | 10, (40 << 16) | 30, (40 << 16) | 30, (40 << 16) | 30, 1}));
    EXPECT_EQ(kKeys.back(), std::uintptr_t('1')) << "a typed character's first press";
    EXPECT_EQ(kMoved, (std::pair<std::int32_t, std::int32_t>{200, 150})) << "the main window moved";
    EXPECT_TRUE(kScript.IsDone());
}

TEST(CAppDemoScriptTest, LevelAndDeathWaitsHoldTheStepsUntilTheyAreMet)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse("wait-level 2\npost CID_A\nwait-dead 7001\npost CID_B\n", kError));
    std::uint32_t uiLevel = 1;
    bool bDead = false;
    std::vector<std::uint32_t> kAsked;
    std::vector<std::string> kPosted;
    CAppDemoScript::Host kHost;
    kHost.m_pfnLevel = [&] { return uiLevel; };
    kHost.m_pfnIsObjectDead = [&](std::uint32_t uiObjectID)
    {
        kAsked.push_back(uiObjectID);
        return bDead;
    };
    kHost.m_pfnPost = [&](const std::string& kText) { kPosted.push_back(kText); };
    kScript.OnFrame(kHost);
    EXPECT_TRUE(kPosted.empty());
    // Goes from 1 straight to 3, which shows that the wait for level 2 is met by a higher level as
    // well.
    uiLevel = 3;
    kScript.OnFrame(kHost);
    // The object is still alive, so a further frame must neither repeat CID_A nor let CID_B
    // through.
    kScript.OnFrame(kHost);
    EXPECT_EQ(kPosted, std::vector<std::string>{"CID_A"});
    bDead = true;
    kScript.OnFrame(kHost);
    EXPECT_EQ(kPosted, (std::vector<std::string>{"CID_A", "CID_B"}));
    // The first frame stops at the level wait and asks nothing. Each of the other three asks once,
    // so a death wait checks again every frame until it is met.
    EXPECT_EQ(kAsked, (std::vector<std::uint32_t>{7001, 7001, 7001}));
    EXPECT_TRUE(kScript.IsDone());
    // Without a host that answers, a death wait holds for good; a malformed id is refused.
    CAppDemoScript kBare;
    ASSERT_TRUE(kBare.Parse("wait-dead 5\n", kError));
    kBare.OnFrame(CAppDemoScript::Host());
    EXPECT_FALSE(kBare.IsDone());
    // Parse is used a second time on the same script here, this time with text that it refuses.
    EXPECT_FALSE(kBare.Parse("wait-dead x\n", kError));
}

// A place wait holds until the object stands within a unit of the point, and for good without a host that knows the
// object.
TEST(CAppDemoScriptTest, APlaceWaitHoldsUntilTheObjectStandsThere)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse("wait-at 7001 -400 -1500\npost CID_A\n", kError));
    bool bKnown = false;
    float fX = 600.0f;
    std::vector<std::string> kPosted;
    CAppDemoScript::Host kHost;
    // Fills in the coordinates even when it returns false, so the script has to go by the return
    // value and not by the numbers.
    kHost.m_pfnObjectPlace = [&](std::uint32_t uiObjectID, float& fOutX, float& fOutY)
    {
        fOutX = fX;
        fOutY = -1500.4f;
        return bKnown && uiObjectID == 7001;
    };
    kHost.m_pfnPost = [&](const std::string& kText) { kPosted.push_back(kText); };
    kScript.OnFrame(kHost);
    // Now the object is known, but x 600 is 1000 units away from -400.
    bKnown = true;
    kScript.OnFrame(kHost);
    // Only 1.5 units off in x, which is still too far.
    fX = -398.5f;
    kScript.OnFrame(kHost);
    EXPECT_TRUE(kPosted.empty());
    // Now 0.8 off in x and 0.4 off in y, about 0.89 in a straight line, so the wait ends and the
    // post runs in the same frame.
    fX = -399.2f;
    kScript.OnFrame(kHost);
    EXPECT_EQ(kPosted, std::vector<std::string>{"CID_A"});
    CAppDemoScript kBare;
    ASSERT_TRUE(kBare.Parse("wait-at 5 0 0\n", kError));
    kBare.OnFrame(CAppDemoScript::Host());
    EXPECT_FALSE(kBare.IsDone());
}

// Object steps meet the object where the host sees it this frame; one out of view is passed over, and "object"
// asks the host for the object's state.
TEST(CAppDemoScriptTest, ObjectStepsClickWhereTheObjectIsSeen)
{
    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(
        kScript.Parse("hover-object 9\nright-click-object 6001\nright-click-object 7001\nobject 7001\n", kError));
    std::vector<std::uint32_t> kMessages;
    std::vector<std::intptr_t> kPoints;
    std::vector<std::uint32_t> kPrinted;
    CAppDemoScript::Host kHost;
    // Gives the point (300, 200) for every ID but returns true for 6001 alone. A step that ignored
    // the return value would show up as extra messages.
    kHost.m_pfnObjectPoint = [](std::uint32_t uiObjectID, std::int32_t& iX, std::int32_t& iY)
    {
        iX = 300;
        iY = 200;
        return uiObjectID == 6001; // 9 unknown, 7001 behind the camera
    };
    kHost.m_pfnInput = [&](std::uint32_t uiMessage, std::uintptr_t, std::intptr_t lPoint)
    {
        kMessages.push_back(uiMessage);
        kPoints.push_back(lPoint);
    };
    kHost.m_pfnObject = [&](std::uint32_t uiObjectID) { kPrinted.push_back(uiObjectID); };
    kScript.OnFrame(kHost);
    // The three messages come from the one click on 6001; the hover over 9 and the click on 7001
    // send nothing and do not hold up the script.
    EXPECT_EQ(kMessages, (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(kPoints, (std::vector<std::intptr_t>(3, (200 << 16) | 300)));
    // The state of 7001 is still asked for, since "object" does not depend on the object being in
    // view.
    EXPECT_EQ(kPrinted, std::vector<std::uint32_t>{7001});
    EXPECT_TRUE(kScript.IsDone());
}

// "item" prints a data item's value as the UI reads it, by the item's kind; an unknown item prints nothing.
TEST(CAppDemoScriptTest, ItemStepsPrintTheValueByKind)
{
    // The items live in a shared registry, which must exist before GetOrCreate is used and is
    // destroyed again at the end of the test.
    CreateDataRegistries();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    pkRegistry->GetOrCreate("DID_T_TEXT", eSTRING)->SetText("12");
    pkRegistry->GetOrCreate("DID_T_FLAG", eBOOL)->SetBoolValue(true);
    pkRegistry->GetOrCreate("DID_T_ID", eUINT)->SetIntValue(6001);
    // The setter takes an unsigned value, so -5 goes in as 4294967291. It must come out as -5
    // because the item's kind is eINT.
    pkRegistry->GetOrCreate("DID_T_INT", eINT)->SetIntValue(static_cast<std::uint32_t>(-5));
    CAppDataItem* pkGauge = pkRegistry->GetOrCreate("DID_T_GAUGE", eFLOAT);
    // A float item is given its numbers as bit patterns, so the range and the value both pass
    // through FloatBits; a plain 40 would not be read as 40.0.
    pkGauge->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(100.0f),
                      CAppNumericData::FloatBits(0.1f));
    pkGauge->SetIntValue(CAppNumericData::FloatBits(40.0f));
    // A grid of four places: an enabled icon, a disabled one, two empty places.
    auto* pkIcons = static_cast<CAppIconListData*>(pkRegistry->GetOrCreate("DID_T_ICONS", eICONLIST));
    pkIcons->SetSize(4);
    pkIcons->SetAt(0, new CAppIconData(-1));
    auto* pkBlocked = new CAppIconData(-1);
    pkBlocked->SetBlocked(true);
    // Places 0 and 2 are filled and 1 and 3 stay empty. That gives three different counts: 4
    // places, 2 icons and 1 enabled.
    pkIcons->SetAt(2, pkBlocked);

    CAppDemoScript kScript;
    std::string kError;
    ASSERT_TRUE(kScript.Parse("item DID_T_TEXT\nitem DID_T_FLAG\nitem DID_T_ID\nitem DID_T_INT\nitem DID_T_GAUGE\n"
                              "item DID_T_ICONS\nitem DID_T_MISSING\n",
                              kError));
    std::vector<std::string> kLines;
    CAppDemoScript::Host kHost;
    kHost.m_pfnPrint = [&](const std::string& kLine) { kLines.push_back(kLine); };
    kScript.OnFrame(kHost);
    // Seven steps give six lines, because DID_T_MISSING prints nothing and still lets the script
    // finish.
    EXPECT_EQ(kLines, (std::vector<std::string>{"item DID_T_TEXT 12", "item DID_T_FLAG true", "item DID_T_ID 6001",
                                                "item DID_T_INT -5", "item DID_T_GAUGE 40 of 100",
                                                "item DID_T_ICONS 4 places 2 icons 1 enabled"}));
    EXPECT_TRUE(kScript.IsDone());
    DestroyDataRegistries();
}
