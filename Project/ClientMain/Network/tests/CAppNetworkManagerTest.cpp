/*
 * Exercises the network manager without a live server, by calling its entry points directly and
 * reading back return values and the message boxes that the fixture records. Lookup and dispatch
 * are checked against fixed tables of families and subtypes, so adding or removing a handler means
 * changing those tables too. The close and watchdog checks set a server kind or a login state
 * first, then feed in an event or elapsed time, and compare the recorded boxes. Those tests reuse
 * one manager across several steps, so the order of the calls and the clearing of the box list
 * matter.
 */
#include "CAppNetworkManager.h"

#include "CAppActMsgProtocolManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppUseMsgProtocolManager.h"
#include "NetworkTestFixture.h"

using nettest::Bytes;

using CAppNetworkManagerTest = NetworkFixture;

TEST_F(CAppNetworkManagerTest, ManagersStandUnderTheirFamiliesAndRegisterTheirHandlers)
{
    // Order does not matter here, because the list is only searched for membership. Family 1 is
    // listed although it has no pair in the handler table below: a manager can exist without a
    // registered handler.
    const std::vector<std::int32_t> kFamilies = {1,  2,  3,  5,  6,  7,  8,  9,  17, 12, 16, 11, 10, 15,
                                                 14, 13, 24, 25, 26, 18, 28, 27, 29, 33, 35, 36, 80};
    // Starts below zero and runs past 80, the highest listed family, so the lookup must also
    // return null for indexes with no manager instead of reading out of bounds.
    for (std::int32_t iFamily = -1; iFamily <= 100; ++iFamily)
    {
        CAppMsgProtocolManager* pkManager = m_pkNetwork->GetProtocolManager(iFamily);
        const bool bListed = std::find(kFamilies.begin(), kFamilies.end(), iFamily) != kFamilies.end();
        // Compares both ways: a listed family without a manager fails, and so does an unlisted
        // family that has one. For 4 both sides are false, for 5 both are true. The family is
        // streamed so that a failure names the index.
        ASSERT_EQ(pkManager != nullptr, bListed) << iFamily;
        if (pkManager)
        {
            EXPECT_EQ(pkManager->GetFamily(), iFamily);
        }
    }
    EXPECT_EQ(m_pkNetwork->GetProtocolManager(4), nullptr);
    EXPECT_EQ(m_pkNetwork->GetProtocolManager(99), nullptr);
    // A dynamic_cast gives null both for a missing manager and for one of another class, so these
    // checks pin the concrete type behind a family number, which the loop above cannot see.
    EXPECT_NE(dynamic_cast<CAppLoginMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(2)), nullptr);
    EXPECT_NE(dynamic_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3)), nullptr);
    EXPECT_NE(dynamic_cast<CAppDownMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(17)), nullptr);
    EXPECT_NE(dynamic_cast<CAppChatMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(9)), nullptr);
    EXPECT_NE(dynamic_cast<CAppItemMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(7)), nullptr);
    EXPECT_NE(dynamic_cast<CAppParamMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(8)), nullptr);
    EXPECT_NE(dynamic_cast<CAppGroundMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(12)), nullptr);
    EXPECT_NE(dynamic_cast<CAppUseMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(15)), nullptr);
    EXPECT_NE(dynamic_cast<CAppLinkMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(16)), nullptr);

    EXPECT_NE(dynamic_cast<CAppActMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(6)), nullptr);

    // Families 2, 3, 5 to 18, 24 to 29, 33, 35, 36 and 80 have handlers, on exactly their subtypes.
    std::vector<std::pair<int, int>> kRegistered;
    // Walking families first and subtypes second yields pairs in ascending order. The comparison
    // below is between vectors and depends on order, so a new pair has to go at its sorted place:
    // {5, 253} comes just before {6, 1}.
    for (int iFamily = 0; iFamily < CAppNetworkManager::FAMILY_COUNT; ++iFamily)
        for (int iSubtype = 0; iSubtype < CAppNetworkManager::SUBTYPE_COUNT; ++iSubtype)
        {
            if (m_pkNetwork->GetHandler(iFamily, iSubtype))
                kRegistered.push_back({iFamily, iSubtype});
        }
    EXPECT_EQ(kRegistered,
              (std::vector<std::pair<int, int>>{
                  {2, 2},    {2, 4},    {2, 6},    {2, 7},    {2, 9},    {3, 2},    {3, 3},    {3, 12},   {3, 14},
                  {3, 16},   {3, 18},   {3, 20},   {3, 22},   {3, 24},   {3, 26},   {5, 5},    {5, 9},    {5, 10},
                  {5, 19},   {5, 20},   {5, 21},   {5, 23},   {5, 25},   {5, 27},   {5, 28},   {5, 31},   {5, 40},
                  {5, 50},   {5, 56},   {5, 57},   {5, 62},   {5, 70},   {5, 76},   {5, 78},   {5, 79},   {5, 80},
                  {5, 81},   {5, 89},   {5, 90},   {5, 91},   {5, 93},   {5, 102},  {5, 103},  {5, 115},  {5, 150},
                  {5, 161},  {5, 171},  {5, 172},  {5, 173},  {5, 174},  {5, 175},  {5, 181},  {5, 190},  {5, 253},
                  {6, 1},    {6, 2},    {6, 3},    {6, 5},    {6, 7},    {6, 13},   {6, 17},   {6, 19},   {6, 22},
                  {6, 23},   {6, 24},   {6, 25},   {6, 26},   {6, 27},   {6, 28},   {6, 29},   {6, 30},   {6, 31},
                  {6, 32},   {6, 33},   {6, 37},   {6, 38},   {6, 39},   {6, 40},   {6, 47},   {6, 52},   {6, 53},
                  {6, 60},   {6, 61},   {6, 62},   {6, 77},   {6, 79},   {6, 81},   {6, 82},   {6, 84},   {6, 101},
                  {6, 103},  {6, 109},  {6, 111},  {6, 112},  {6, 113},  {6, 122},  {6, 123},  {6, 125},  {6, 136},
                  {7, 0},    {7, 10},   {7, 30},   {7, 31},   {7, 50},   {7, 51},   {7, 62},   {7, 63},   {7, 70},
                  {7, 72},   {7, 80},   {7, 90},   {7, 100},  {7, 110},  {7, 151},  {7, 181},  {7, 183},  {7, 190},
                  {7, 191},  {7, 192},  {8, 10},   {8, 11},   {8, 12},   {8, 13},   {8, 14},   {8, 15},   {8, 20},
                  {8, 21},   {8, 23},   {8, 24},   {8, 25},   {8, 26},   {8, 27},   {8, 28},   {8, 30},   {8, 32},
                  {8, 33},   {8, 35},   {8, 37},   {8, 38},   {8, 40},   {8, 42},   {8, 43},   {8, 44},   {8, 50},
                  {8, 51},   {8, 52},   {8, 53},   {8, 60},   {8, 61},   {8, 65},   {8, 71},   {8, 72},   {8, 73},
                  {8, 81},   {8, 102},  {8, 103},  {8, 104},  {8, 105},  {8, 106},  {8, 121},  {8, 126},  {8, 130},
                  {8, 149},  {8, 150},  {8, 151},  {8, 163},  {8, 180},  {8, 255},  {9, 1},    {9, 2},    {9, 5},
                  {9, 7},    {9, 9},    {9, 35},   {9, 40},   {9, 50},   {9, 61},   {9, 65},   {9, 66},   {9, 67},
                  {9, 68},   {10, 11},  {10, 16},  {10, 40},  {10, 60},  {10, 62},  {10, 71},  {10, 72},  {10, 101},
                  {10, 102}, {10, 104}, {10, 105}, {10, 110}, {10, 121}, {10, 122}, {10, 124}, {10, 125}, {10, 127},
                  {10, 128}, {10, 141}, {10, 142}, {10, 151}, {10, 152}, {10, 160}, {10, 162}, {10, 163}, {10, 200},
                  {11, 11},  {11, 12},  {11, 14},  {11, 15},  {11, 20},  {11, 21},  {11, 61},  {11, 62},  {11, 64},
                  {11, 65},  {11, 71},  {11, 81},  {11, 90},  {11, 101}, {11, 105}, {11, 110}, {11, 111}, {11, 121},
                  {11, 122}, {11, 131}, {11, 134}, {11, 141}, {11, 150}, {11, 151}, {11, 152}, {11, 153}, {11, 154},
                  {11, 155}, {11, 156}, {11, 157}, {11, 158}, {11, 159}, {11, 160}, {11, 161}, {11, 163}, {12, 5},
                  {12, 10},  {12, 151}, {12, 160}, {12, 166}, {12, 171}, {13, 11},  {13, 13},  {13, 40},  {13, 41},
                  {13, 61},  {13, 71},  {13, 100}, {13, 110}, {13, 120}, {13, 121}, {13, 123}, {13, 131}, {13, 136},
                  {13, 137}, {13, 141}, {13, 142}, {13, 144}, {13, 145}, {13, 146}, {13, 151}, {13, 152}, {13, 160},
                  {13, 161}, {13, 162}, {13, 163}, {13, 165}, {14, 0},   {14, 2},   {14, 5},   {14, 10},  {14, 11},
                  {14, 21},  {14, 31},  {14, 41},  {14, 51},  {14, 61},  {14, 71},  {14, 81},  {14, 83},  {14, 100},
                  {14, 121}, {14, 123}, {14, 124}, {14, 154}, {14, 157}, {14, 158}, {14, 170}, {14, 181}, {14, 187},
                  {14, 189}, {14, 191}, {14, 192}, {14, 194}, {14, 201}, {14, 203}, {14, 204}, {14, 205}, {14, 206},
                  {14, 207}, {15, 2},   {15, 3},   {15, 6},   {15, 7},   {15, 13},  {15, 14},  {15, 16},  {15, 17},
                  {15, 23},  {15, 31},  {15, 36},  {15, 37},  {15, 39},  {15, 40},  {15, 42},  {15, 43},  {15, 45},
                  {15, 46},  {15, 51},  {15, 52},  {15, 54},  {15, 255}, {16, 2},   {16, 3},   {16, 6},   {16, 11},
                  {16, 12},  {16, 18},  {16, 21},  {16, 101}, {17, 2},   {17, 11},  {17, 12},  {17, 13},  {17, 14},
                  {17, 15},  {17, 16},  {17, 17},  {17, 21},  {17, 31},  {17, 32},  {17, 41},  {17, 51},  {17, 61},
                  {17, 71},  {17, 73},  {17, 75},  {17, 77},  {17, 79},  {17, 81},  {17, 83},  {17, 85},  {17, 87},
                  {17, 89},  {17, 91},  {17, 101}, {17, 111}, {17, 121}, {17, 123}, {18, 1},   {18, 10},  {18, 11},
                  {24, 2},   {24, 4},   {24, 5},   {24, 7},   {24, 9},   {24, 11},  {24, 13},  {24, 15},  {24, 17},
                  {24, 19},  {24, 20},  {24, 21},  {25, 1},   {25, 2},   {25, 3},   {25, 11},  {25, 12},  {25, 14},
                  {25, 15},  {25, 20},  {25, 21},  {25, 26},  {25, 30},  {25, 51},  {25, 52},  {25, 54},  {25, 55},
                  {25, 56},  {25, 58},  {25, 60},  {25, 61},  {25, 62},  {25, 66},  {25, 70},  {25, 71},  {26, 2},
                  {26, 3},   {26, 5},   {26, 7},   {26, 8},   {26, 9},   {26, 11},  {26, 13},  {26, 14},  {26, 20},
                  {27, 2},   {27, 4},   {27, 6},   {27, 7},   {27, 8},   {27, 9},   {27, 10},  {27, 11},  {27, 13},
                  {27, 15},  {27, 16},  {27, 18},  {27, 19},  {27, 23},  {27, 24},  {27, 26},  {27, 27},  {27, 28},
                  {27, 29},  {27, 32},  {27, 34},  {27, 36},  {27, 37},  {27, 39},  {27, 40},  {27, 42},  {27, 43},
                  {27, 45},  {27, 48},  {27, 50},  {27, 52},  {27, 53},  {27, 56},  {27, 58},  {27, 59},  {27, 61},
                  {27, 62},  {27, 64},  {27, 66},  {27, 67},  {27, 68},  {27, 70},  {27, 156}, {28, 1},   {28, 2},
                  {28, 5},   {28, 11},  {28, 21},  {28, 41},  {28, 42},  {28, 51},  {28, 52},  {28, 61},  {28, 62},
                  {28, 70},  {28, 80},  {29, 2},   {29, 3},   {29, 4},   {29, 5},   {29, 7},   {29, 8},   {29, 9},
                  {29, 11},  {33, 2},   {33, 3},   {33, 4},   {33, 5},   {33, 8},   {33, 9},   {33, 11},  {35, 1},
                  {35, 3},   {35, 6},   {35, 10},  {35, 11},  {35, 13},  {35, 15},  {35, 16},  {35, 20},  {35, 31},
                  {35, 33},  {35, 36},  {35, 40},  {35, 41},  {35, 43},  {35, 50},  {36, 2},   {36, 4},   {36, 5},
                  {36, 6},   {36, 7},   {36, 9},   {80, 2},   {80, 4},   {80, 6},   {80, 8},   {80, 12},  {80, 14},
                  {80, 16},  {80, 17},  {80, 21},  {80, 31},  {80, 32},  {80, 33},  {80, 34},  {80, 35},  {80, 36},
                  {80, 37},  {80, 39},  {80, 40},  {80, 51},  {80, 53},  {80, 55},  {80, 57},  {80, 59},  {80, 61},
                  {80, 63},  {80, 64},  {80, 100}}));
    // Family 100 is refused at registration. The next line uses family 1, which has a manager,
    // with subtype 256, one above the highest registered subtype, 255.
    EXPECT_FALSE(m_pkNetwork->RegisterHandler(0, 100, 0, &CAppLobbyMsgProtocolManager::RecvIgnored));
    EXPECT_FALSE(m_pkNetwork->RegisterHandler(0, 1, 256, &CAppLobbyMsgProtocolManager::RecvIgnored));

    // No handler, another process, or a family outside the table: dropped.
    EXPECT_FALSE(Dispatch(1, 5, {0, 0, 0, 0}));
    // Family 9 does have handlers, but 200 is not among its subtypes, so a known family alone is
    // not enough for a message to be taken.
    EXPECT_FALSE(Dispatch(9, 200, {0, 0, 0, 0}));
    EXPECT_FALSE(Dispatch(120, 2, {0, 0, 0, 0}));
    // The pair {3, 3} is in the table, and an empty body still counts as handled. The next line
    // sends the same pair, also with no body, but with 1 as its first argument, and is refused.
    EXPECT_TRUE(Dispatch(3, 3, {}));
    EXPECT_FALSE(m_pkNetwork->DispatchMessage(1, 0, 3, 3, nullptr, 0));
}

TEST_F(CAppNetworkManagerTest, SendsNeedAConnectionAndAStartedLibrary)
{
    // Slot 0 is not open: the library refuses, the manager says so.
    auto* pkLogin = static_cast<CAppLoginMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(2));
    // The static_cast above does no runtime check; it relies on family 2 holding the login
    // manager, which the first test proves with a dynamic_cast.
    EXPECT_FALSE(pkLogin->RequestWorldList());
    EXPECT_FALSE(static_cast<CAppDownMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(17))->SendDownloadStart());
    EXPECT_FALSE(m_pkNetwork->Disconnect(0));
    // Text that cannot be parsed as an address makes the connect report failure, and the server
    // kind read afterwards is still 0.
    EXPECT_FALSE(m_pkNetwork->ConnectByIP("not an address", 1));
    EXPECT_EQ(m_pkNetwork->GetServerKind(), 0);
}

TEST_F(CAppNetworkManagerTest, ClosesAreAnsweredByServerKind)
{
    // One row per server kind: the box texts expected after a close, the command attached to the
    // box and whether it has both buttons. An empty text list means that no box may appear, and
    // the last two fields are then not checked.
    struct Case
    {
        std::int32_t m_iKind;
        std::vector<std::string> m_kTexts;
        std::string m_kCommand;
        bool m_bBoth;
    };
    const Case akCases[] = {
        {0, {}, "", false},
        {1, {"SERVER_FAIL_RECV"}, "", false},
        {2, {"ERR_CLOSEFROMSERVER"}, "CID_EXITCLIENT", true},
        {3, {}, "", false}, // the login flow is not waiting for the hand-over
        {4, {"ERR_CLOSEFROMSERVER"}, "CID_EXITCLIENT", true},
        {5, {"ERR_CLOSEFROMSERVER"}, "CID_EXITCLIENT", true},
        {6, {}, "", false},
    };
    for (const Case& kCase : akCases)
    {
        // The recorder outlives each pass, so without this the texts of earlier kinds would be
        // compared again.
        m_kBoxes.m_kShown.clear();
        m_pkLogin->ShowProgressBox("WAIT");
        // Read before the close, since the close may replace the box and this ID is needed
        // afterwards to recognise it. The wait box itself does not count among the texts: kind 0
        // expects an empty list while it is up.
        const std::int32_t iWaitBox = m_pkLogin->GetMessageBoxID();
        m_pkNetwork->SetServerKind(kCase.m_iKind);
        m_pkNetwork->OnClose(1, 0, 0); // another set: nothing
        m_pkNetwork->OnClose(0, 0, 0);
        EXPECT_EQ(m_kBoxes.Texts(), kCase.m_kTexts) << kCase.m_iKind;
        // Calling back() on an empty vector is undefined, so kinds that expect no box skip these
        // checks.
        if (!kCase.m_kTexts.empty())
        {
            const nettest::ShownBox& kBox = m_kBoxes.m_kShown.back();
            // The title follows from the command: kind 1 has none and expects FAILURE, while kind
            // 4 carries CID_EXITCLIENT and expects QUITGAME.
            EXPECT_EQ(kBox.m_kTitle, kCase.m_kCommand.empty() ? "FAILURE" : "QUITGAME");
            EXPECT_EQ(kBox.m_kCommand, kCase.m_kCommand);
            EXPECT_EQ(kBox.m_bBothButtons, kCase.m_bBoth);
            // The login flow's wait box went first.
            EXPECT_EQ(m_kBoxes.m_kClosed.back(), iWaitBox);
        }
        // Closes what this pass left open, so that the next kind starts with its own wait box.
        m_pkLogin->CloseMessageBox();
    }

    // A connect that fails on the connect thread takes the same path.
    m_kBoxes.m_kShown.clear();
    // Kind 4 is one that answers a close with a box, so a failed connect becomes visible in the
    // list.
    m_pkNetwork->SetServerKind(4);
    m_pkNetwork->OnConnectResult(0, 0, -2);
    // A result of 0 must add nothing. Were it handled like the -2 before it, the list could hold a
    // second text and the comparison would fail.
    m_pkNetwork->OnConnectResult(0, 0, 0);
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"ERR_CLOSEFROMSERVER"}));
}

TEST_F(CAppNetworkManagerTest, WatchdogWarnsOncePerLossInGameAndReArmsOnTheNextConnection)
{
    // Outside the game the watch stays armed and silent.
    for (int i = 0; i < 4; ++i)
        m_pkNetwork->CheckConnection(1.0f);
    // Four steps of 1.0 make 4 seconds, more than the limit used below, yet no box appears.
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    EXPECT_TRUE(m_pkNetwork->IsWatchArmed());

    m_pkLogin->SetState(19);
    // Exactly 3.0 stays silent, so the limit is exclusive. It also shows that the 4 seconds spent
    // before the state change are not carried over, as 7.0 would have warned.
    m_pkNetwork->CheckConnection(3.0f); // not above three seconds yet
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    // Elapsed time adds up across calls: 3.0 + 0.5 = 3.5 passes the limit, though 0.5 alone would
    // not.
    m_pkNetwork->CheckConnection(0.5f);
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"ERR_CLOSEFROMSERVER"}));
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_kCommand, "CID_EXITCLIENT");
    EXPECT_TRUE(m_kBoxes.m_kShown.back().m_bBothButtons);
    EXPECT_FALSE(m_pkNetwork->IsWatchArmed());
    // Each of these steps exceeds the limit by itself, so only the disarmed watch keeps the count
    // at one box.
    m_pkNetwork->CheckConnection(3.5f);
    m_pkNetwork->CheckConnection(3.5f);
    EXPECT_EQ(m_kBoxes.m_kShown.size(), 1u);

    // The next ready connection watches again.
    m_pkNetwork->AcceptClientCheck(0, 0, 0);
    EXPECT_TRUE(m_pkNetwork->IsWatchArmed());
    m_pkNetwork->CheckConnection(3.5f);
    // The list was not cleared, so 2 means the earlier warning plus exactly one new one after
    // re-arming.
    EXPECT_EQ(m_kBoxes.m_kShown.size(), 2u);
}
