#include "RegisterAllCommands.h"
#include "CmdDevTools.h"

#include "CAppCommandManager.h"
#include "CAppOceanSystem.h"
#include "CmdChangeStage.h"
#include "CmdExitClient.h"
#include "CmdLogin.h"
#include "CmdResurrect.h"
#include "CmdUITarget.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{
// Each test starts from a manager of its own, so commands registered for one test cannot add to
// the count seen by the next.
class RegisterAllCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager has to exist before the registration, which takes no manager as argument and
        // fills this one.
        m_pkManager = CAppCommandManager::Create();
        RegisterAllCommands();
    }
    void TearDown() override { CAppCommandManager::DestroyInstance(); }
    CAppCommandManager* m_pkManager = nullptr;
};

TEST_F(RegisterAllCommandsTest, TheTableGivesTheIds)
{
    EXPECT_EQ(602u, GetCommandTableSize());
    // The act family's result commands follow the table.
    const char* const apcActs[] = {"CID_CASTINGRESULT", "CID_ACTCASTINGCANCEL", "CID_ACTCASTINGTIMECHANGE",
                                   "CID_ACTSUCCESS", "CID_ITEMSUCCESS", "CID_ACTMISS", "CID_STUN", "CID_DIE", "CID_HP",
                                   "CID_DASHATTACKALTER", "CID_EXPLOMINE", "CID_PUSHPOSAFTERDAMAGE",
                                   // The bonus-skill quiz's commands follow the act family's.
                                   "CID_BONUSGAMESTART", "CID_BONUSGAMESTARTRESULT", "CID_SUCCESSBONUSSKILL"};
    // 15 names follow the 602 of the table, so 617 prototypes are expected. Adding a command to
    // either group means changing the numbers here.
    EXPECT_EQ(602u + std::size(apcActs), m_pkManager->GetPrototypeCount());
    std::set<std::string> kNames;
    for (std::int32_t i = 0; i < 602; i++)
    {
        const char* pcName = m_pkManager->GetCommandName(i);
        // Stops the test on a null name, since the next line builds a std::string from it.
        ASSERT_NE(nullptr, pcName) << i;
        // The insertion reports false for a name already in the set, so a duplicate fails here;
        // the next check then leads the name back to the same id.
        EXPECT_TRUE(kNames.insert(pcName).second) << pcName;
        EXPECT_EQ(i, m_pkManager->GetCommandID(pcName)) << pcName;
    }
    for (std::int32_t i = 0; i < std::int32_t(std::size(apcActs)); i++)
    {
        EXPECT_STREQ(apcActs[i], m_pkManager->GetCommandName(602 + i));
        std::unique_ptr<CAppCommandBase> spAct(m_pkManager->CreateCommandByID(602 + i));
        EXPECT_EQ(nullptr, NiCastTo<CmdNotBuilt>(spAct.get())) << apcActs[i];
    }
    // 617 is the first id past the last command and has no name.
    EXPECT_EQ(nullptr, m_pkManager->GetCommandName(602 + std::int32_t(std::size(apcActs))));

    struct Case
    {
        const char* pcName;
        std::int32_t iID;
    };
    // Samples from across the table pin the positions, so an entry inserted or removed before one
    // of them shifts its id and fails. Names are matched exactly, including case: CID_AllITEM_POP
    // with its small "ll" is 489, while the all-capitals spelling gives -1, the answer for an
    // unknown name.
    for (const Case& c :
         {Case{"CID_TESTCMD1", 0}, Case{"CID_TESTSOUND", 3}, Case{"CID_LOGIN", 8}, Case{"CID_CHANGESTAGE", 28},
          Case{"CID_UISCROLLUP", 106}, Case{"CID_UISHOW", 113}, Case{"CID_PARTY_PVPREADYREQUEST", 167},
          Case{"CID_LOOTINGITEM", 204}, Case{"CID_USEPORTAL", 371}, Case{"UID_COMMERCEPRICE_CLOSEFORM", 526},
          Case{"CID_GUILD_EMBLEM_TOGGLEUI", 530}, Case{"CID_USEREQUIPINFOREQUEST", 601},
          Case{"CID_COMMERCEPRICE_CLOSEFORM", -1}, Case{"CID_AllITEM_POP", 489}, Case{"CID_ALLITEM_POP", -1},
          Case{"cid_login", -1}, Case{"CID_BNMENU_EXIT", -1}})
        EXPECT_EQ(c.iID, m_pkManager->GetCommandID(c.pcName)) << c.pcName;
    EXPECT_STREQ("CID_LOGIN", m_pkManager->GetCommandName(8));
}

TEST_F(RegisterAllCommandsTest, BuiltClassesAreRegisteredAndTheRestStandIn)
{
    // A created command belongs to the caller, hence the unique_ptr around each one in these
    // tests.
    std::unique_ptr<CAppCommandBase> spShow(m_pkManager->CreateCommand("CID_UISHOW"));
    ASSERT_NE(nullptr, spShow);
    // Compares the exact type, so a class derived from CmdUIShow would not pass either.
    EXPECT_TRUE(NiIsExactKindOf(CmdUIShow::ms_kTypeRecord, spShow.get()));
    EXPECT_EQ(-1, spShow->GetID()); // created, not the prototype
    std::unique_ptr<CAppCommandBase> spAgain(m_pkManager->CreateCommand("CID_UISHOW"));
    // Two creations under one name give two objects, so an argument set on one does not have to be
    // shared with the other.
    EXPECT_NE(spShow.get(), spAgain.get());

    // 8 is the position of CID_LOGIN, as the table test pins it.
    std::unique_ptr<CAppCommandBase> spLogin(m_pkManager->CreateCommandByID(8));
    EXPECT_TRUE(NiIsExactKindOf(CmdLogin::ms_kTypeRecord, spLogin.get()));
    // The lobby's and the quit's commands are built.
    for (std::int32_t iID : {23, 24, 25})
    {
        std::unique_ptr<CAppCommandBase> spLobby(m_pkManager->CreateCommandByID(iID));
        EXPECT_EQ(nullptr, NiCastTo<CmdNotBuilt>(spLobby.get())) << iID;
    }
    std::unique_ptr<CAppCommandBase> spExit(m_pkManager->CreateCommand("CID_EXITCLIENT"));
    EXPECT_TRUE(NiIsExactKindOf(CmdExitClient::ms_kTypeRecord, spExit.get()));
    std::unique_ptr<CAppCommandBase> spHomepage(m_pkManager->CreateCommandByID(26));
    EXPECT_TRUE(NiIsExactKindOf(CmdHomepage::ms_kTypeRecord, spHomepage.get()));
    std::unique_ptr<CAppCommandBase> spSave(m_pkManager->CreateCommand("CID_SAVESKILLEFFECTDATA"));
    EXPECT_TRUE(NiIsExactKindOf(CmdSaveSkillEffectData::ms_kTypeRecord, spSave.get()));
    EXPECT_EQ(nullptr, m_pkManager->CreateCommandByID(100000)); // past every registered name
}

TEST_F(RegisterAllCommandsTest, StageCommandsAreBuiltOrWaitForTheirMessageFamilies)
{
    std::unique_ptr<CAppCommandBase> spExit(m_pkManager->CreateCommand("CID_EXITTOWNSTAGE"));
    ASSERT_TRUE(NiIsExactKindOf(CmdExitTownStage::ms_kTypeRecord, spExit.get()));
    // The command refuses an argument but still runs without one.
    EXPECT_FALSE(spExit->SetArgument("1"));
    EXPECT_EQ(0, spExit->Execute());
    std::unique_ptr<CAppCommandBase> spChange(m_pkManager->CreateCommand("CID_CHANGESTAGE"));
    EXPECT_TRUE(NiIsExactKindOf(CmdChangeStage::ms_kTypeRecord, spChange.get()));

    // The ship family's zone requests, the way into the dock and the dock window's commands are built.
    for (const char* pcName :
         {"CID_SENDLANDTOPORT", "CID_SENDPORTTOSEA", "CID_SENDPORTTOLAND", "CID_SENDSEATOPORT", "CID_SENDSELECTSHIP",
          "CID_SENDLANDTOOCEANTUTORIAL", "CID_SENDOCEANTUTORIALTOLAND", "CID_SENDDOCKTOTOWN", "CID_LEAVEDOCK",
          "CID_USEDOCKINVENSLOT", "CID_REGISTDOCKSHIP", "CID_SELECTDOCKSHIP", "CID_SENDTOWNTODOCK"})
    {
        std::unique_ptr<CAppCommandBase> spCommand(m_pkManager->CreateCommand(pcName));
        EXPECT_EQ(nullptr, NiCastTo<CmdNotBuilt>(spCommand.get())) << pcName;
    }
    // The sea-to-port request keeps its code in lower case; a slot without a ship is no ship choice.
    std::unique_ptr<CAppCommandBase> spSeaToPort(m_pkManager->CreateCommand("CID_SENDSEATOPORT"));
    // Null is refused, while "AC1" is accepted and read back as "ac1".
    EXPECT_FALSE(spSeaToPort->SetArgument(nullptr));
    ASSERT_TRUE(spSeaToPort->SetArgument("AC1"));
    EXPECT_STREQ(spSeaToPort->GetArgument(), "ac1");
    std::unique_ptr<CAppCommandBase> spSelect(m_pkManager->CreateCommand("CID_SENDSELECTSHIP"));
    EXPECT_FALSE(spSelect->SetArgument(nullptr));
}

// The sea control's three commands are built: the steering stop takes "true" or "false" by their first four letters
// and refuses anything else; the two mode switches take no argument and run without a ship at sea.
TEST_F(RegisterAllCommandsTest, TheSeaControlsCommandsAreBuilt)
{
    // Each command runs here before it has been given any argument and still has to return 0.
    for (const char* pcName : {"CID_SHIPMOVE", "CID_SHIPTOGGLESHIPMODE", "CID_SHIPTOGGLEBATTLEMODE"})
    {
        std::unique_ptr<CAppCommandBase> spCommand(m_pkManager->CreateCommand(pcName));
        ASSERT_NE(nullptr, spCommand) << pcName;
        EXPECT_EQ(nullptr, NiCastTo<CmdNotBuilt>(spCommand.get())) << pcName;
        EXPECT_EQ(0, spCommand->Execute()) << pcName;
    }
    std::unique_ptr<CAppCommandBase> spMove(m_pkManager->CreateCommand("CID_SHIPMOVE"));
    // Case does not matter: "Falsehood" passes through its first four letters, "tru" is one letter
    // short, and "yes!" has four letters that match neither word.
    for (const auto& [pcArgument, bAccepted] : {std::pair<const char*, bool>{"true", true},
                                                {"TRUE", true},
                                                {"false", true},
                                                {"Falsehood", true},
                                                {"tru", false},
                                                {"yes!", false},
                                                {"", false},
                                                {nullptr, false}})
        EXPECT_EQ(spMove->SetArgument(pcArgument), bAccepted) << (pcArgument ? pcArgument : "null");
    // The last argument offered was the refused null; the run still returns 0.
    EXPECT_EQ(0, spMove->Execute());
    // The fixture destroys only the command manager, so the ocean system singleton is removed
    // here.
    CAppOceanSystem::DestroyInstance();
}

} // namespace
