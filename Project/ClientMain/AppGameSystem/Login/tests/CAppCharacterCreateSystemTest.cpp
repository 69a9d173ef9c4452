// The creation screen's system: the class stepping and resets, the appearance step rule on a preview that
// refuses values, the name checks, the creation request on the wire, the answers, turning and the stat bars.
#include <cmath>
#include <numbers>
#include <set>

#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppCameraBase.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppLoginSystem.h"
#include "CAppUserActor.h"
#include "CAppWordFilter.h"
#include "CmdLogin.h"
#include "LobbyActorSupport.h"
#include "LoginTestFixture.h"
#include "winuser.h"

using nettest::Bytes;
using nettest::Concat;
using nettest::PayloadBuilder;

namespace createtest
{
// A preview that refuses the hair and face values listed.
class PickyActor : public CAppUserActor
{
public:
    using CAppUserActor::CAppUserActor;
    // The refusal is tested first, so a listed value does not reach the base setter and the
    // preview keeps the hair it had. The false result is what makes the system step on to another
    // value.
    bool SetHair(std::uint8_t ucValue) override
    {
        return !ms_kRefused.count(ucValue) && CAppUserActor::SetHair(ucValue);
    }
    bool SetFace(std::uint8_t ucValue) override
    {
        return !ms_kRefused.count(ucValue) && CAppUserActor::SetFace(ucValue);
    }
    // Static, because the previews are built by the system through the factory and a test has to
    // set the refusals without holding an actor. Hair and face share the one set. It outlives a
    // test, so SetUp clears it.
    static inline std::set<std::uint8_t> ms_kRefused;
};

// Registers itself as the actor factory for as long as it lives, so the system's previews are
// PickyActors, and notes what was asked for.
class PickyFactory : public CAppActorFactory
{
public:
    PickyFactory() { CAppActorFactory::SetFactory(this); }
    ~PickyFactory() override { CAppActorFactory::SetFactory(nullptr); }
    CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool) override
    {
        ++m_iMade;
        m_uiLastSex = static_cast<std::uint32_t>(kInfo.m_iSex);
        // The actor is built as a PickyActor and placed by the lobby helper. The cast guards the
        // heading call, which gives the preview a defined starting angle before the system
        // receives it.
        CAppObjectBase* pkActor = lobbytest::PlaceLobbyActor(new PickyActor(kInfo.m_uiObjectID), kInfo);
        if (CAppUserActor* pkUser = NiCastTo<CAppUserActor>(pkActor))
            pkUser->SetHeading(0.0f);
        return pkActor;
    }
    int m_iMade = 0;
    // 99 is neither of the sexes the tests use, so a check for 0 or 1 cannot pass before an actor
    // has been made.
    std::uint32_t m_uiLastSex = 99;
};

// Gives values that count up from a base picked by the class letter, so neighbouring bars differ.
// 'E' starts at 3 and reaches 9 at index 6; 'S' starts at 12 and reaches 18 there, the highest of
// the four bases. A letter other than W, E or S starts at 5.
bool Stats(char cCode, std::uint32_t auiStats[CAppCharacterCreateSystem::STAT_COUNT])
{
    const std::uint32_t uiBase = cCode == 'W' ? 10 : cCode == 'E' ? 3 : cCode == 'S' ? 12 : 5;
    for (std::uint32_t i = 0; i < CAppCharacterCreateSystem::STAT_COUNT; ++i)
        auiStats[i] = uiBase + i;
    return true;
}
} // namespace createtest

using namespace createtest;

class CAppCharacterCreateSystemTest : public LoginTestFixture
{
protected:
    void SetUp() override
    {
        LoginTestFixture::SetUp();
        // Refusals left by an earlier test go first, and the stat source is set before
        // GetInstance, so both are in place however early the system builds a preview or reads
        // stats.
        PickyActor::ms_kRefused.clear();
        CAppCharacterCreateSystem::SetStatSource(&Stats);
        m_pkCreate = CAppCharacterCreateSystem::GetInstance();
        // The creation state opens the screen on class 2.
        m_pkCreate->SetClass(2);
    }
    void TearDown() override
    {
        // The system goes first, while its stat source and the lobby actors still exist. The base
        // fixture is taken down last, mirroring SetUp.
        CAppCharacterCreateSystem::DestroyInstance();
        CAppCharacterCreateSystem::SetStatSource(nullptr);
        CAppWordFilter::DestroyWordFilters();
        lobbytest::DestroyLobbyActors();
        LoginTestFixture::TearDown();
    }
    CAppDataItem* Item(const char* pcName) { return CAppDataRegistry::GetInstance()->Find(pcName); }
    // The cast is unchecked: pcName has to name a registered numeric item.
    std::uint32_t Value(const char* pcName) { return static_cast<CAppNumericData*>(Item(pcName))->GetUInt(); }
    std::string TextOf(const char* pcName) { return LoginItemText(Item(pcName)); }

    // A member rather than a local of SetUp: gtest builds the fixture before SetUp and destroys it
    // after TearDown, so the factory stays registered for the whole life of the system.
    PickyFactory m_kFactory;
    CAppCharacterCreateSystem* m_pkCreate = nullptr;
};

TEST_F(CAppCharacterCreateSystemTest, ClassOneIsSteppedOverAndAChangeResetsTheLook)
{
    EXPECT_EQ(m_pkCreate->GetCurrentClass(), 2u);
    EXPECT_EQ(TextOf("DID_CCS_CLASSSTRING"), "EXPLORER");
    EXPECT_EQ(TextOf("DID_CCS_CLASSDESC"), "CLASSDESC_EXPLORER");
    // The class is changed through its data item, so what is checked is the system's reaction to
    // the item and the value it writes back.
    Item("DID_CCS_CLASS")->SetIntValue(0);
    EXPECT_EQ(m_pkCreate->GetCurrentClass(), 0u);
    Item("DID_CCS_CLASS")->SetIntValue(1); // stepping up from 0
    EXPECT_EQ(m_pkCreate->GetCurrentClass(), 2u);
    // The item is rewritten from 1 to 2 as well. Item and system have to agree, since the next
    // step is judged against the class now shown.
    EXPECT_EQ(Value("DID_CCS_CLASS"), 2u);
    // The same value 1 led to 2 a moment ago; coming from class 2 it leads to 0.
    Item("DID_CCS_CLASS")->SetIntValue(1); // stepping down from 2
    EXPECT_EQ(m_pkCreate->GetCurrentClass(), 0u);
    EXPECT_EQ(Value("DID_CCS_CLASS"), 0u);
    EXPECT_EQ(TextOf("DID_CCS_CLASSSTRING"), "WARRIOR");
    EXPECT_NE(TextOf("DID_CCS_CLASSDESC"), "CLASSDESC_PIRATE");

    // Sex, hair colour and hair go back to 0 with a new class, and the preview is a male one.
    Item("DID_CCS_SEX")->SetIntValue(1);
    EXPECT_EQ(TextOf("DID_CCS_SEXSTRING"), "FEMALE");
    // The factory's note proves that the sex change asked for a new preview, not just a new text.
    EXPECT_EQ(m_kFactory.m_uiLastSex, 1u);
    Item("DID_CCS_HAIRCOLOR")->SetIntValue(5);
    Item("DID_CCS_HAIR")->SetIntValue(4);
    Item("DID_CCS_CLASS")->SetIntValue(3);
    EXPECT_EQ(m_pkCreate->GetCurrentClass(), 3u);
    EXPECT_EQ(Value("DID_CCS_SEX"), 0u);
    EXPECT_EQ(Value("DID_CCS_HAIRCOLOR"), 0u);
    EXPECT_EQ(TextOf("DID_CCS_SEXSTRING"), "MALE");
    EXPECT_EQ(m_kFactory.m_uiLastSex, 0u);
    // The text counts from one, so hair value 0 reads "HAIR 1".
    EXPECT_EQ(TextOf("DID_CCS_HAIRSTRING"), "HAIR 1");
    ASSERT_NE(m_pkCreate->GetPreview(), nullptr);
    EXPECT_EQ(CAppActorManager::GetInstance()->GetUserGroup()->GetCount(), 1u); // one preview at a time
}

// Each class is seen through the camera of its barracks node ("%sBarrackSetting.ini" [POS]); the preview faces it.
TEST_F(CAppCharacterCreateSystemTest, EachClassIsSeenThroughItsNodesCamera)
{
    // The value is the first part of a camera name: CREATE_WARRIOR=war leads to "war-Camera".
    // Pirate and soularch get no camera in the scene below, and this test does not select them.
    WriteSetting("BarrackSetting.ini", "[POS]\r\nCREATE_WARRIOR=war\r\nCREATE_PIRATE=pir\r\nCREATE_EXPLORER=exp\r\n"
                                       "CREATE_NOBILITY=nob\r\nCREATE_SOULARCH=soul\r\n");
    NiRefPtr<NiNode> spRoot;
    CAppCameraManager* pkCameras = lobbytest::MakeSceneCameras(spRoot, {{"war-Camera", NiVector3(300.0f, 400.0f, 0.0f)},
                                                                        {"exp-Camera", NiVector3(-50.0f, 0.0f, 0.0f)},
                                                                        {"nob-Camera", NiVector3(0.0f, 80.0f, 0.0f)}});
    // The instance from SetUp was made before the setting file and the cameras existed, so a new
    // one is made now that both are there.
    CAppCharacterCreateSystem::DestroyInstance();
    m_pkCreate = CAppCharacterCreateSystem::GetInstance();
    m_pkCreate->SetClass(2);
    const auto Current = [&] { return std::string(pkCameras->GetCurrentCamera()->GetName()); };
    EXPECT_EQ(Current(), "exp-Camera");
    Item("DID_CCS_CLASS")->SetIntValue(0);
    EXPECT_EQ(Current(), "war-Camera");
    ASSERT_NE(m_pkCreate->GetPreview(), nullptr);
    // The preview's front (the negated Y column of its rotation) points at the class camera.
    const auto Front = [&]
    {
        const NiVector3 kColumn = m_pkCreate->GetPreview()->GetNode()->GetRotate().GetColumn(1);
        return NiVector3(-kColumn.x, -kColumn.y, -kColumn.z);
    };
    // The warrior camera at (300, 400, 0) is 500 away from the origin, which gives the direction
    // (0.6, 0.8).
    EXPECT_NEAR(Front().x, 0.6f, 1e-4f);
    EXPECT_NEAR(Front().y, 0.8f, 1e-4f);
    Item("DID_CCS_CLASS")->SetIntValue(1); // stepped over to 2
    EXPECT_EQ(Current(), "exp-Camera");
    Item("DID_CCS_CLASS")->SetIntValue(3);
    EXPECT_EQ(Current(), "nob-Camera");
    // The nobility camera lies straight along positive Y, so the preview has to turn again with
    // the class change.
    EXPECT_NEAR(Front().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Front().y, 1.0f, 1e-4f);
    // Done by hand while spRoot still holds the scene that the cameras were made from.
    CAppCameraManager::DestroyInstance();
}

TEST_F(CAppCharacterCreateSystemTest, RefusedStylesAreSkippedInTheDirectionOfTravel)
{
    PickyActor::ms_kRefused = {3, 9};
    CAppDataItem* pkHair = Item("DID_CCS_HAIR");
    // Walks up singly so that asking for 3 is a step up from 2; the direction comes from the value
    // shown before.
    pkHair->SetIntValue(1);
    pkHair->SetIntValue(2);
    pkHair->SetIntValue(3); // up: 3 refused, 4 shown
    EXPECT_EQ(Value("DID_CCS_HAIR"), 4u);
    EXPECT_EQ(TextOf("DID_CCS_HAIRSTRING"), "HAIR 5");
    pkHair->SetIntValue(3); // down: 3 refused, 2 shown
    EXPECT_EQ(Value("DID_CCS_HAIR"), 2u);
    // Wrapping: 9 refused on the way down from 0 gives 8.
    pkHair->SetIntValue(0);
    // From 0, a 9 counts as one step down across the wrap and not as nine steps up, so the search
    // goes on to 8.
    pkHair->SetIntValue(9);
    EXPECT_EQ(Value("DID_CCS_HAIR"), 8u);
    Item("DID_CCS_FACE")->SetIntValue(1);
    Item("DID_CCS_FACE")->SetIntValue(2);
    Item("DID_CCS_FACE")->SetIntValue(3);
    EXPECT_EQ(Value("DID_CCS_FACE"), 4u);

    // A preview that takes no style at all: the stepping ends.
    for (std::uint8_t uc = 0; uc <= 10; ++uc)
        PickyActor::ms_kRefused.insert(uc);
    // With 0 to 10 refused there is no value to settle on. Returning from this call is the check;
    // a search without an end would hang here.
    pkHair->SetIntValue(5);
    SUCCEED();
}

TEST_F(CAppCharacterCreateSystemTest, NamesAreCheckedBeforeAnythingIsSent)
{
    // The filters start empty, so the two words added below are the only ones that can refuse a
    // name.
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter::GetNameFilter()->AddWord(u"bad");
    CAppWordFilter::GetKeywordFilter()->AddWord(u"evil");
    struct Case
    {
        const char* m_pcName;
        std::uint32_t m_uiLevel;
        const char* m_pcRefusal; // null: sent
    };
    // Thirteen characters pass and fourteen do not. Names made of blanks count as missing, while a
    // blank inside a name is a filter refusal. At level 0 the name filter stops "xBADx", matching
    // inside the word and ignoring case; level 1 passes it but is still held by the keyword
    // filter. One literal is split because the b after \xA1 is a hex digit and would join the
    // escape.
    const Case akCases[] = {
        {"ABCDEFGHIJKLM", 0, nullptr},
        {"ABCDEFGHIJKLMN", 0, "CHARCREATE_NAME_LENGTH_MSG"},
        {"", 0, "CHARCREATE_NAME_NON_MSG"},
        {"   ", 0, "CHARCREATE_NAME_NON_MSG"},
        {"Bo'b", 0, "CHARCREATE_NAME_GAP_ERR_MSG"},
        {"Bo b", 0, "CHARCREATE_NAME_FILTERING"},
        {"Bo\xA1\xA1"
         "b",
         0, "CHARCREATE_NAME_FILTERING"}, // the ideographic blank
        {"xBADx", 0, "CHARCREATE_NAME_FILTERING"},
        {"xBADx", 1, nullptr},
        {"myEvil", 1, "CHARCREATE_NAME_FILTERING"},
    };
    for (const Case& kCase : akCases)
    {
        // Cleared for each case, so the size check below counts this case's boxes alone.
        m_kBoxes.m_kShown.clear();
        m_pkLogin->SetAccountLevel(kCase.m_uiLevel);
        CmdInsertCharacter kInsert;
        kInsert.SetArgument(kCase.m_pcName);
        Item("DID_CCS_NAME")->SetText(kCase.m_pcName);
        kInsert.Execute();
        // An accepted name shows a box too, so exactly one is expected either way: the refusal or
        // "MSG_CREATECHARACTER".
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << kCase.m_pcName;
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, kCase.m_pcRefusal ? kCase.m_pcRefusal : "MSG_CREATECHARACTER")
            << kCase.m_pcName << " at level " << kCase.m_uiLevel;
    }
}

TEST_F(CAppCharacterCreateSystemTest, TheRequestCarriesTheChoicesAndTheAnswerReturns)
{
    // To the world server's lobby through the peer.
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    // The waits keep client and peer in step: the login call needs the connection, and later calls
    // need the state that the previous answer leads to.
    WaitState(2);
    ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
    Expect(0, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
    Reply(0, 2, 2, PayloadBuilder().U32(0).U32(7).U32(0).Get());
    Expect(0, 2, 3, {0});
    Reply(0, 2, 4,
          PayloadBuilder().U32(0).U16(1).U16(1).Text("G", 34).U16(1).Fill(6).Text("W", 36).U8(1).U8(1).U32(0).Get());
    WaitState(5);
    m_pkLogin->SetCurGroupIndex(0);
    m_pkLogin->EnterGroup();
    m_pkLogin->SetCurWorldIndex(0);
    m_pkLogin->SelectWorld();
    Expect(0, 2, 5, {0, 0});
    // The address bytes are 127, 0, 0, 1 and the port is the peer's own, so the client's next
    // connection comes back to this test.
    Reply(0, 2, 6, PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(m_kPeer.m_usWorldPort).U32(9).Get());
    WaitState(12);
    // The 7 from the login answer and the 9 from the world answer come back together on the new
    // connection.
    Expect(1, 3, 1, PayloadBuilder().U32(7).U32(9).Get());
    Reply(1, 3, 2, PayloadBuilder().U32(0).Get());
    Expect(1, 3, 11, {0});
    // Slot 0 is already taken by this record, which is why the creation request further down asks
    // for slot 1.
    Reply(1, 3, 12, Concat({PayloadBuilder().U32(0).U32(0).U8(1).Get(), nettest::CharacterRecord(0, "Ann", 5)}));
    WaitState(14);
    CmdGotoCreateCharacterState().Execute();
    ASSERT_EQ(m_pkLogin->GetState(), 16);

    // The class has to be set first: a class change puts sex, hair and hair colour back to 0 and
    // would wipe the choices below.
    Item("DID_CCS_CLASS")->SetIntValue(4);
    Item("DID_CCS_SEX")->SetIntValue(1);
    Item("DID_CCS_HAIR")->SetIntValue(2);
    Item("DID_CCS_HAIRCOLOR")->SetIntValue(3);
    Item("DID_CCS_EYECOLOR")->SetIntValue(4);
    Item("DID_CCS_FACE")->SetIntValue(5);
    CmdInsertCharacter kInsert;
    kInsert.SetArgument("Newbie");
    kInsert.Execute();
    // Slot 1 (the lowest free), the name, 0, appearance bytes eye/hair/colour/face, 0, sex, class code.
    Expect(1, 3, 13, PayloadBuilder().U8(1).Name("Newbie").U8(0).U8(4).U8(2).U8(3).U8(5).U32(0).U32(1).U32(4).Get());

    // A duplicate keeps the screen open; success adds the record and goes back to the selection.
    Reply(1, 3, 14, PayloadBuilder().U32(11).Get());
    // A duplicate leaves the state at 16, so there is no state change to wait for; the box is what
    // shows that the answer has arrived.
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return !m_kBoxes.Texts().empty(); }));
    EXPECT_EQ(m_kBoxes.Texts().back(), "CHARCREATE_NAME_DUPLICATE_MSG");
    EXPECT_EQ(m_pkLogin->GetState(), 16);
    Reply(1, 3, 14, Concat({PayloadBuilder().U32(0).Get(), nettest::CharacterRecord(1, "Newbie", 77)}));
    WaitState(14);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 1);
    // These results are handed over directly, without the peer. 12 and 30 share a text, and 17
    // gives the length text.
    for (std::uint32_t uiResult : {12u, 17u, 30u})
        m_pkCreate->RecvCreateResult(uiResult);
    const std::vector<std::string> kTexts = m_kBoxes.Texts();
    // Boxes from the earlier steps are still in the list, so just the last three are compared.
    EXPECT_EQ(std::vector<std::string>(kTexts.end() - 3, kTexts.end()),
              (std::vector<std::string>{"CHARCREATE_NAME_GAP_ERR_MSG", "CHARCREATE_NAME_LENGTH_MSG",
                                        "CHARCREATE_NAME_GAP_ERR_MSG"}));
}

TEST_F(CAppCharacterCreateSystemTest, StatBarsMoveOneUnitAFrameAndThePreviewTurns)
{
    // The maximum is taken over the classes and not from the current one, whose highest value here
    // is 9.
    EXPECT_EQ(m_pkCreate->GetStatMaximum(), 18u); // 'S' 12 + 6
    EXPECT_EQ(m_pkCreate->GetStatTarget(0), 3u);  // class 2 is 'E'
    for (int i = 0; i < 2; ++i)
        m_pkCreate->Update(0.0f, 0.1f);
    EXPECT_EQ(Value("DID_CCS_STR"), 2u);
    for (int i = 0; i < 20; ++i)
        m_pkCreate->Update(0.0f, 0.1f);
    // Twenty-two updates have run by now, more than the 3 and the 9 that these bars need, so this
    // shows that they stop at their targets.
    EXPECT_EQ(Value("DID_CCS_STR"), 3u);
    EXPECT_EQ(Value("DID_CCS_LUC"), 9u);
    Item("DID_CCS_CLASS")->SetIntValue(0); // 'W': 10 and up
    m_pkCreate->Update(0.0f, 0.1f);
    // After the class change the bar goes on from 3 towards 10; it does not start again at 0.
    EXPECT_EQ(Value("DID_CCS_STR"), 4u);

    CAppUserActor* pkPreview = m_pkCreate->GetPreview();
    ASSERT_NE(pkPreview, nullptr);
    const float fStart = pkPreview->GetHeading();
    EXPECT_TRUE(m_pkCreate->OnMouseMessage(WM_LBUTTONDOWN, "UID_LEFTROTATION_BT", 0, 0.0f));
    m_pkCreate->Update(0.0f, 0.5f);
    // Holding the button turns the preview by pi radians a second, so half a second adds pi / 2.
    EXPECT_NEAR(pkPreview->GetHeading(), fStart + std::numbers::pi_v<float> * 0.5f, 1e-5f);
    // The release carries no control name and still ends the turn, so letting go away from the
    // button works too.
    EXPECT_FALSE(m_pkCreate->OnMouseMessage(WM_LBUTTONUP, "", 0, 0.0f));
    EXPECT_EQ(m_pkCreate->GetTurnDirection(), 2);
    // Dragging with the right button turns by half the movement times the frame time.
    const float fBefore = pkPreview->GetHeading();
    EXPECT_FALSE(m_pkCreate->OnMouseMessage(WM_RBUTTONDOWN, "", 0, 0.0f));
    // 10 * 0.5 * 0.1 = 0.5, and a positive movement lowers the heading.
    m_pkCreate->OnMouseMessage(WM_MOUSEMOVE, "", 10, 0.1f);
    EXPECT_NEAR(pkPreview->GetHeading(), fBefore - 0.5f, 1e-5f);
    m_pkCreate->OnMouseMessage(WM_RBUTTONUP, "", 0, 0.0f);
    // The same movement after the release must leave the heading alone, which shows that the drag
    // has ended.
    m_pkCreate->OnMouseMessage(WM_MOUSEMOVE, "", 10, 0.1f);
    EXPECT_NEAR(pkPreview->GetHeading(), fBefore - 0.5f, 1e-5f);
}
