// The client's login flow against the built demo server (tools/demoserver), started as a separate program on free
// loopback ports: the demo accounts, the world list, the world server's entry and the character list.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppAreaNameMessage.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppFontManager.h"
#include "CAppGlobalLock.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppItemNetServicesStub.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNetServices.h"
#include "CAppMainActorHud.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyNetServices.h"
#include "CAppPartySystem.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "CAppWarMsgProtocolManager.h"
#include "CGWTerritoryData.h"
#include "ChatTestFakes.h"
#include "CmdDuel.h"
#include "GuildWarNetworkWorld.h"
#include "NetworkTestFixture.h"
#include "RecordingSocialServices.h"

extern char** environ;

namespace nettest
{
// The demo server as a child process; its first two lines name its ports.
class DemoServerProcess
{
public:
    bool Start()
    {
        int aiPipe[2];
        if (pipe(aiPipe) != 0)
            return false;
        posix_spawn_file_actions_t kActions;
        posix_spawn_file_actions_init(&kActions);
        posix_spawn_file_actions_adddup2(&kActions, aiPipe[1], 1);
        posix_spawn_file_actions_addclose(&kActions, aiPipe[0]);
        char* apcArgs[] = {const_cast<char*>(DEMOSERVER_PATH), const_cast<char*>("--login-port"),
                           const_cast<char*>("0"), nullptr};
        const int iSpawn = posix_spawn(&m_iPid, DEMOSERVER_PATH, &kActions, nullptr, apcArgs, environ);
        posix_spawn_file_actions_destroy(&kActions);
        close(aiPipe[1]);
        if (iSpawn != 0)
        {
            close(aiPipe[0]);
            m_iPid = -1;
            return false;
        }
        m_pkOutput = fdopen(aiPipe[0], "r");
        unsigned uiLogin = 0, uiWorld = 0;
        char acLogin[64] = {}, acWorld[64] = {};
        const bool bRead = m_pkOutput && std::fgets(acLogin, sizeof acLogin, m_pkOutput) &&
                           std::fgets(acWorld, sizeof acWorld, m_pkOutput) &&
                           std::sscanf(acLogin, "login port %u", &uiLogin) == 1 &&
                           std::sscanf(acWorld, "world port %u", &uiWorld) == 1;
        m_usLoginPort = static_cast<WORD>(uiLogin);
        return bRead && uiLogin != 0 && uiWorld != 0;
    }
    // Stops the server by its id and returns its exit code.
    int Stop()
    {
        if (m_iPid <= 0)
            return -1;
        kill(m_iPid, SIGTERM);
        int iStatus = 0;
        waitpid(m_iPid, &iStatus, 0);
        m_iPid = -1;
        return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }
    // Everything it printed after the ports (read once it has stopped).
    std::string Output()
    {
        std::string kText;
        char acBuffer[512];
        while (m_pkOutput && std::fgets(acBuffer, sizeof acBuffer, m_pkOutput))
            kText += acBuffer;
        return kText;
    }
    ~DemoServerProcess()
    {
        Stop();
        if (m_pkOutput)
            std::fclose(m_pkOutput);
    }

    pid_t m_iPid = -1;
    FILE* m_pkOutput = nullptr;
    WORD m_usLoginPort = 0;
};

// Runs the client's network update until done() holds.
bool PumpClient(const std::function<bool()>& done)
{
    for (int i = 0; i < 4000; ++i)
    {
        CAppNetworkManager::GetInstance()->Update(0.0f, 0.05f);
        if (done())
            return true;
        Sleep(2);
    }
    return false;
}
} // namespace nettest

class DemoServerTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        m_usPreviousPort = GetNetLoginPort();
        ASSERT_TRUE(m_kServer.Start());
        SetNetLoginPort(m_kServer.m_usLoginPort);
    }
    void TearDown() override
    {
        SetAvatar(nullptr);
        CAppItemNetServicesStub::Uninstall();
        CAppChattingSystem::DestroyInstance();
        // An area the server's world entry names shows its name, whose texts made the fonts.
        CAppAreaNameMessage::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppMainActorHud::Reset();
        CAppObjectRegistry::DestroyInstance();
        SetNetLoginPort(m_usPreviousPort);
        NetworkFixture::TearDown();
    }
    void Login(const char* pcAccount, const char* pcPassword)
    {
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(2); }));
        ASSERT_TRUE(m_pkLogin->Login(pcAccount, pcPassword, 0));
    }

    // The demo account's first character of the first group's first world enters the world (login state 19).
    void EnterTheWorld()
    {
        Login("demo", "demo");
        ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(5); })) << m_pkLogin->GetState();
        m_pkLogin->SetCurGroupIndex(0);
        m_pkLogin->EnterGroup();
        m_pkLogin->SetCurWorldIndex(0);
        m_pkLogin->SelectWorld();
        ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(14); })) << m_pkLogin->GetState();
        ASSERT_TRUE(m_pkLogin->SelectCharacter());
        ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(19); })) << m_pkLogin->GetState();
    }

    nettest::DemoServerProcess m_kServer;
    WORD m_usPreviousPort = 0;
};

TEST_F(DemoServerTest, TheDemoAccountReachesItsThreeCharacters)
{
    Login("demo", "demo");
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(5); })) << m_pkLogin->GetState();
    EXPECT_FALSE(m_pkLogin->HasAccountLevel(1));
    // Two groups of three and two worlds: the groups' entries, then the worlds'.
    ASSERT_EQ(m_pkLogin->GetGroupCount(), 2u);
    ASSERT_EQ(m_pkLogin->GetServerListSize(), 7u);
    EXPECT_EQ(m_pkLogin->GetServerEntry(0)->m_usWorldCount, 3);
    EXPECT_EQ(m_pkLogin->GetServerEntry(1)->m_usWorldCount, 2);

    // The first world of the second group.
    m_pkLogin->SetCurGroupIndex(1);
    m_pkLogin->EnterGroup();
    m_pkLogin->SetCurWorldIndex(0);
    m_pkLogin->SelectWorld();
    EXPECT_EQ(m_pkLogin->GetState(), 8);
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(14); })) << m_pkLogin->GetState();
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);
    for (std::uint8_t ucSlot : {0, 2, 4})
        EXPECT_NE(m_pkLogin->FindCharacterBySlot(ucSlot), nullptr) << int(ucSlot);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 0);
    EXPECT_EQ(m_pkLogin->GetCharacterName(2), "Brisa");

    // A deletion of an owned character is answered and applied; the selection of the remaining one succeeds.
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->DeleteCharacter(m_pkLogin->GetCharacterID(4), "Corvin"));
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->GetCharacterCount() == 2; }));
    m_pkLogin->SetCurSelecetCharacter(2);
    ASSERT_TRUE(m_pkLogin->SelectCharacter());
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(18); })) << m_pkLogin->GetState();

    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    EXPECT_NE(kOutput.find("login: family 2 subtype 1 length 38"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("world: family 3 subtype 17 length 58"), std::string::npos) << kOutput;
    // The account name is shown once with its authority, the password (here the same text) never.
    EXPECT_NE(kOutput.find("login of \"demo\", authority 0"), std::string::npos) << kOutput;
    std::size_t stCount = 0;
    for (std::size_t st = kOutput.find("demo"); st != std::string::npos; st = kOutput.find("demo", st + 1))
        stCount += kOutput.compare(st, 10, "demoserver") != 0 ? 1 : 0;
    EXPECT_EQ(stCount, 1u) << kOutput;
}

TEST_F(DemoServerTest, AccountsAreCheckedAndAuthorityIsSent)
{
    LoadStrings({"LOGIN_INFO_WRONG_MSG\twrong"});
    Login("demo", "nope");
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(0); })) << m_pkLogin->GetState();
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"wrong"});

    ASSERT_TRUE(nettest::PumpClient([&] { return !m_pkNetwork->IsConnected(0, 0); }));
    Login("gm", "gm");
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(5); })) << m_pkLogin->GetState();
    EXPECT_TRUE(m_pkLogin->HasAccountLevel(4));
}

TEST_F(DemoServerTest, TheTownWelcomesTheCharacterAndEchoesItsChat)
{
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());

    // The world-loaded answer brings the town's welcome line (a system line: the text alone).
    ChatTestHarness kChat;
    kChat.Install();
    kChat.m_kWorld.m_kAvatarName = "Arden";
    std::vector<std::uint8_t> kRow(16 + 12 * 12, 0);
    std::memcpy(kRow.data() + 16, "MONSTER_IDLE", 12);
    kChat.m_kWorld.m_kObjectRows[7001] = kRow;
    const auto& kLines = CAppChattingSystem::GetInstance()->GetRows(CAppChattingSystem::LIST_ALL);
    ASSERT_TRUE(nettest::PumpClient([&] { return kLines.size() == 2 && !kChat.m_kWorld.m_kSpeech.empty(); }));
    EXPECT_EQ(kLines[0].m_ucKind, CAppChattingSystem::SYSTEM);
    EXPECT_EQ(kLines[0].m_kText, "Welcome to the demo town!");
    // A GM's line in the GM colour of NORMAL, and the town monster's first idle line.
    EXPECT_EQ(kLines[1].m_kText, "<n|Admiral|0> Fair winds to all hands!");
    EXPECT_EQ(kLines[1].m_kColor, CAppChattingSystem::GetInstance()->GetGMColor(CAppChattingSystem::NORMAL));

    // A chat line comes back under the character's name; a cheat is answered as accepted.
    auto* pkChat = static_cast<CAppChatMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(9));
    ASSERT_TRUE(pkChat->SendChat(CAppChattingSystem::SHOUT, "hello town"));
    ASSERT_TRUE(nettest::PumpClient([&] { return kLines.size() == 3; }));
    EXPECT_EQ(kLines[2].m_ucKind, CAppChattingSystem::SHOUT);
    EXPECT_EQ(kLines[2].m_kText, "<n|Arden|1001> hello town");
    EXPECT_EQ(kChat.m_kWorld.m_kBalloons.back(), "(own): hello town");
    ASSERT_TRUE(pkChat->SendCheat("level 5"));
    ASSERT_TRUE(nettest::PumpClient([&] { return kLines.size() == 4; }));
    EXPECT_EQ(kLines[3].m_ucKind, CAppChattingSystem::CHEAT);
    EXPECT_EQ(kLines[3].m_kText, "cheat success");
    EXPECT_EQ(kChat.m_kWorld.m_kSpeech, std::vector<std::string>{"7001 MONSTER_IDLE"});
    // A whisper comes back as the character's own whisper line, which keeps the target's name.
    CAppChattingSystem::GetInstance()->SetWhisperTarget("Ann");
    ASSERT_TRUE(pkChat->SendWhisper("psst", "Ann"));
    ASSERT_TRUE(nettest::PumpClient([&] { return kLines.size() == 5; }));
    EXPECT_EQ(kLines[4].m_kText, "<n|Arden|1001> psst");
    EXPECT_EQ(CAppChattingSystem::GetInstance()->GetWhisperNames(), std::vector<std::string>{"Ann"});

    EXPECT_EQ(m_kServer.Stop(), 0);
    EXPECT_EQ(m_kServer.Output().find("refused"), std::string::npos) << m_kServer.Output();
}

namespace nettest
{
// The inventory and the game messages of the item families, as the demo's loot reaches them.
struct LootInventory : CAppItemNetServicesStub
{
    bool AddItem(const CAppNetItem& kItem) override
    {
        m_kItems.push_back(kItem.m_usSerial);
        m_kPositions.push_back(kItem.m_usPosition);
        return true;
    }
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kMessages.push_back(pcKey); }
    void ShowLoot(std::uint32_t uiObjectID, std::uint32_t uiCorpse) override
    {
        m_kLooted.push_back(uiObjectID);
        m_kCorpses.push_back(uiCorpse);
    }
    void UpdateAmount(std::uint32_t uiStorage, std::uint16_t usSerial, std::uint16_t usSlot) override
    {
        m_kMoves.push_back({uiStorage, usSerial, usSlot});
    }
    void SetActorEquipValue(std::uint32_t uiObjectID, std::int16_t) override { m_kEquipValues.push_back(uiObjectID); }
    void RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t, bool) override { m_kRemoved.push_back(uiObjectID); }
    std::vector<std::uint32_t> m_kCorpses;
    std::vector<std::array<std::uint32_t, 3>> m_kMoves;
    std::vector<std::uint32_t> m_kEquipValues;
    std::vector<std::uint32_t> m_kRemoved;
    std::vector<std::uint16_t> m_kItems;
    std::vector<std::uint16_t> m_kPositions;
    std::vector<std::string> m_kMessages;
    std::vector<std::uint32_t> m_kLooted;
};
} // namespace nettest

TEST_F(DemoServerTest, APickUpPutsTheLootInTheInventory)
{
    nettest::LootInventory kInventory;
    kInventory.Install();
    EnterTheWorld();
    if (HasFatalFailure())
        return;

    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    CAppUserActor kAvatar(1001);
    SetAvatar(&kAvatar);
    // The loot window's take: {7, the entry's second value, the entry id}; the answer names the entry and its corpse.
    CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
    ASSERT_TRUE(pkGround->SendPickupItem(7, 9001, 77));
    ASSERT_TRUE(nettest::PumpClient([&] { return !kInventory.m_kItems.empty(); }));
    EXPECT_EQ(kInventory.m_kItems, std::vector<std::uint16_t>{501});
    EXPECT_EQ(kInventory.m_kPositions, std::vector<std::uint16_t>{3});
    EXPECT_EQ(kInventory.m_kLooted, std::vector<std::uint32_t>{9001});
    EXPECT_EQ(kInventory.m_kCorpses, std::vector<std::uint32_t>{7001});
    EXPECT_EQ(kInventory.m_kMessages, std::vector<std::string>{"ITEMPICKUP_MSG2"});

    // The loot is gone: taking it again, or an entry the server never dropped, is refused and gives nothing.
    ASSERT_TRUE(pkGround->SendPickupItem(7, 9001, 77));
    ASSERT_TRUE(nettest::PumpClient([&] { return kInventory.m_kMessages.size() == 2; }));
    ASSERT_TRUE(pkGround->SendPickupItem(7, 9002, 77));
    ASSERT_TRUE(nettest::PumpClient([&] { return kInventory.m_kMessages.size() == 3; }));
    EXPECT_EQ(kInventory.m_kMessages,
              (std::vector<std::string>{"ITEMPICKUP_MSG2", "CANNOTPICKUPITEM", "CANNOTPICKUPITEM"}));
    EXPECT_EQ(kInventory.m_kItems.size(), 1u);

    EXPECT_EQ(m_kServer.Stop(), 0);
    EXPECT_NE(m_kServer.Output().find("pick-up of object 9001"), std::string::npos) << m_kServer.Output();
}

TEST_F(DemoServerTest, AnEquipMoveAnswersTheNewPlaceAndTheNewLook)
{
    nettest::LootInventory kInventory;
    kInventory.Install();
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    CAppUserActor kAvatar(1001);
    SetAvatar(&kAvatar);
    CAppObjectRegistry::GetInstance()->Register(1001, &kAvatar);
    auto* pkItems = static_cast<CAppItemMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(7));
    CAppItemMsgProtocolManager::SetRequestPending(false);

    // A knife (kind 4, index 1, serial 501) from bag slot 3 to the main hand (slot 4), then back to the bag.
    CAppItemMsgProtocolManager::EquipPlace kBag{0, 3, 4, 1, 501};
    CAppItemMsgProtocolManager::EquipPlace kHand{1, 4, 255, 0, 0};
    ASSERT_TRUE(pkItems->SendEquipMove(kBag, kHand));
    ASSERT_TRUE(nettest::PumpClient([&] { return kInventory.m_kEquipValues.size() == 1; }));
    EXPECT_FALSE(CAppItemMsgProtocolManager::IsRequestPending());
    CAppItemMsgProtocolManager::EquipPlace kWorn{1, 4, 4, 1, 501};
    CAppItemMsgProtocolManager::EquipPlace kFree{0, 3, 255, 0, 0};
    ASSERT_TRUE(pkItems->SendEquipMove(kWorn, kFree));
    ASSERT_TRUE(nettest::PumpClient([&] { return kInventory.m_kRemoved.size() == 1; }));
    // Each answer placed the item (storage, serial, slot) and changed the character's look: the knife went on and
    // the main hand was emptied.
    EXPECT_EQ(kInventory.m_kMoves, (std::vector<std::array<std::uint32_t, 3>>{{1, 501, 4}, {0, 501, 3}}));
    EXPECT_EQ(kInventory.m_kRemoved, std::vector<std::uint32_t>{1001});

    // A move the server does not know (storage 2) is refused as "no such item".
    CAppItemMsgProtocolManager::EquipPlace kCargo{2, 0, 4, 1, 501};
    ASSERT_TRUE(pkItems->SendEquipMove(kCargo, kHand));
    ASSERT_TRUE(nettest::PumpClient([&] { return !kInventory.m_kMessages.empty(); }));
    EXPECT_EQ(kInventory.m_kMessages, std::vector<std::string>{"NOTEXISTENCE_ITEM"});
    CAppObjectRegistry::GetInstance()->Unregister(1001);
    EXPECT_EQ(m_kServer.Stop(), 0);
}

namespace nettest
{
// Stands in for the act result commands: keeps the name it was registered under and the record's first five words.
struct FightRun
{
    std::string m_kName;
    std::uint32_t m_uiSize;
    std::uint32_t m_auiWords[5];
};
std::vector<FightRun> g_kFightRuns;

class CmdFightRecord : public CAppCommandBase
{
public:
    explicit CmdFightRecord(const char* pcName) : m_kName(pcName) {}
    CAppCommandBase* Clone() const override { return new CmdFightRecord(m_kName.c_str()); }
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        m_kRecord.assign(static_cast<const std::uint8_t*>(pvData), static_cast<const std::uint8_t*>(pvData) + uiSize);
        return true;
    }
    std::int32_t Execute() override
    {
        FightRun kRun = {m_kName, std::uint32_t(m_kRecord.size()), {}};
        std::memcpy(kRun.m_auiWords, m_kRecord.data(), std::min<std::size_t>(20, m_kRecord.size()));
        g_kFightRuns.push_back(kRun);
        return 0;
    }

private:
    std::string m_kName;
    std::vector<std::uint8_t> m_kRecord;
};

// The experience and level-up of the fight's last hit.
struct FightParameters : CAppItemNetServicesStub
{
    void SetExperience(std::uint32_t uiKind, double dExperience) override { m_dExperience = dExperience; }
    void OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel) override { m_iLevel = ucLevel; }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    double m_dExperience = 0.0;
    int m_iLevel = 0;
    std::vector<std::string> m_kSounds;
};
} // namespace nettest

TEST_F(DemoServerTest, TwoSkillHitsKillTheDemoMonsterAndLevelTheCharacterUp)
{
    nettest::g_kFightRuns.clear();
    CAppCommandManager* pkCommands = CAppCommandManager::Create();
    for (const char* pcName : {CAppActMsgProtocolManager::CASTING_RESULT, CAppActMsgProtocolManager::ACT_SUCCESS,
                               CAppActMsgProtocolManager::DIE, CAppParamMsgProtocolManager::HP_COMMAND})
        pkCommands->Register(pcName, new nettest::CmdFightRecord(pcName));
    nettest::FightParameters kParameters;
    kParameters.Install();
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    CAppUserActor kAvatar(1001);
    SetAvatar(&kAvatar);
    SetAvatarObjectID(1001);
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());

    // Anything but the monster cannot be targeted; the act error reaches the game services.
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    ASSERT_TRUE(pkAct->SendSkillToTarget(0, 3, 0, 5001, 0, 0, 0));
    // Two hits of 60 on the monster's 100 HP: the first answers cast and hit, the second also the death.
    ASSERT_TRUE(pkAct->SendSkillToTarget(0, 3, 0, 7001, 0, 0, 0));
    ASSERT_TRUE(pkAct->SendSkillToTarget(0, 3, 0, 7001, 0, 0, 0));
    ASSERT_TRUE(nettest::PumpClient([&] { return kParameters.m_iLevel != 0; }));
    ASSERT_EQ(nettest::g_kFightRuns.size(), 5u);
    for (std::size_t st : {0, 2})
    {
        EXPECT_EQ(nettest::g_kFightRuns[st].m_kName, CAppActMsgProtocolManager::CASTING_RESULT);
        EXPECT_EQ(nettest::g_kFightRuns[st].m_uiSize, 31u);
        EXPECT_EQ(nettest::g_kFightRuns[st + 1].m_kName, CAppActMsgProtocolManager::ACT_SUCCESS);
        EXPECT_EQ(nettest::g_kFightRuns[st + 1].m_uiSize, CAppActMsgProtocolManager::ACT_SUCCESS_SIZE);
        EXPECT_EQ(nettest::g_kFightRuns[st + 1].m_auiWords[0], 1001u);
        EXPECT_EQ(nettest::g_kFightRuns[st + 1].m_auiWords[1], 7001u);
    }
    // The death record names the monster and then its killer; the own character's kill runs at once.
    EXPECT_EQ(nettest::g_kFightRuns[4].m_kName, CAppActMsgProtocolManager::DIE);
    EXPECT_EQ(nettest::g_kFightRuns[4].m_auiWords[0], 7001u);
    EXPECT_EQ(nettest::g_kFightRuns[4].m_auiWords[1], 1001u);
    // Each hit's HP record came before it: the monster's new HP (40, then 0), a delayed damage (kind 5) from the
    // character, the HP lost; the monster is not the own character, so its records were posted to the low lane.
    {
        CAppGlobalLockGuard kLock;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
        CAppObjectCommandQueue::DestroyInstance();
    }
    ASSERT_EQ(nettest::g_kFightRuns.size(), 7u);
    // The second hit's change is the 40 HP the monster had left.
    const std::uint32_t auiNewHP[2] = {40, 0};
    const std::int32_t aiChange[2] = {-60, -40};
    for (std::size_t st : {0, 1})
    {
        const nettest::FightRun& kHP = nettest::g_kFightRuns[5 + st];
        EXPECT_EQ(kHP.m_kName, CAppParamMsgProtocolManager::HP_COMMAND);
        EXPECT_EQ(kHP.m_uiSize, CAppParamMsgProtocolManager::HP_RECORD_SIZE);
        const std::uint32_t auiExpected[5] = {auiNewHP[st], 7001u, 5u, 1001u, std::uint32_t(aiChange[st])};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(kHP.m_auiWords[i], auiExpected[i]) << st << " " << i;
    }
    CAppCommandManager::DestroyInstance();
    EXPECT_EQ(kParameters.m_dExperience, 250.0);
    EXPECT_EQ(kParameters.m_iLevel, 2);
    EXPECT_EQ(kParameters.m_kSounds, std::vector<std::string>{"landlevelup"});
    SetAvatarObjectID(0xFFFFFFFFu);

    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    EXPECT_NE(kOutput.find("skill 3 on the monster, serial 3"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("the monster dies"), std::string::npos) << kOutput;
}

namespace nettest
{
// The target panel's side of the parameter family: the selections it took and how often it was cleared.
struct TargetPanel : CAppItemNetServicesStub
{
    void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) override
    {
        m_kTargets.push_back({uiObjectID, uiLevel});
    }
    void ClearPanelTarget() override { ++m_iCleared; }
    void ConfirmPanelTarget() override { ++m_iConfirmed; }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kTargets;
    int m_iCleared = 0;
    int m_iConfirmed = 0;
};
} // namespace nettest

// A target selection in the town is answered with the object and the level the panel shows; an object the town
// does not have is refused (the panel clears), and a release is confirmed.
TEST_F(DemoServerTest, TargetSelectionsAreAnsweredWithTheLevelOrRefused)
{
    nettest::TargetPanel kPanel;
    kPanel.Install();
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    ASSERT_TRUE(pkParam->SendSelectTarget(0, 6001));
    ASSERT_TRUE(pkParam->SendSelectTarget(0, 7001));
    ASSERT_TRUE(nettest::PumpClient([&] { return kPanel.m_kTargets.size() == 2; }));
    EXPECT_EQ(kPanel.m_kTargets, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{6001, 12}, {7001, 7}}));
    ASSERT_TRUE(pkParam->SendSelectTarget(0, 4242));
    ASSERT_TRUE(nettest::PumpClient([&] { return kPanel.m_iCleared == 1; }));
    ASSERT_TRUE(pkParam->SendReleaseTarget());
    ASSERT_TRUE(nettest::PumpClient([&] { return kPanel.m_iConfirmed == 1; }));
    EXPECT_EQ(kPanel.m_kTargets.size(), 2u);
    CAppItemNetServicesStub::Uninstall();
    EXPECT_EQ(m_kServer.Stop(), 0);
    EXPECT_NE(m_kServer.Output().find("target 6001 selected"), std::string::npos) << m_kServer.Output();
}

namespace nettest
{
// The party's request notice, answered yes at once as the notice's button would; the mails the box is given.
struct AcceptingParty : CAppPartyNetServices, CAppMailNetServices
{
    void OpenRequestNotice(const CAppPartyRequest& kRequest) override
    {
        m_kInviter = kRequest.m_kName;
        CAppPartyMsgProtocolManager::Get()->SendPartyMakeAnswer(0, kRequest.m_uiA, kRequest.m_uiB, kRequest.m_ucValue);
    }
    void OpenLootDice(const char*, std::uint32_t) override {}
    void HideLootDice() override {}
    std::string GetItemNameByCode(const char*) override { return {}; }
    std::string GetItemName(std::uint8_t, std::uint16_t) override { return {}; }
    bool IsPartyRefused() override { return false; }
    bool IsPickUpShown() override { return false; }
    void OnJoinedParty() override {}

    void ShowBox(const char* pcKey, const std::vector<std::string>&) override { m_kBoxes.push_back(pcKey); }
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void AddMail(std::int32_t, const CAppMailEntry& kEntry) override
    {
        m_kMails.push_back(kEntry.m_kName + ": " + kEntry.m_kTitle);
    }
    void SetPage(std::int32_t, std::int32_t, std::int32_t) override {}
    void Refresh(std::int32_t) override {}
    void OnNewMail(const CAppMailEntry&) override {}
    void SetMailContent(std::int32_t, std::uint32_t, const std::string& kText, double,
                        const CAppMailAttachment (&)[4]) override
    {
        m_kTexts.push_back(kText);
    }
    void RemoveMail(std::int32_t, std::uint32_t) override {}
    void OnTakeMoney(std::uint32_t) override {}
    void OnTakeItem(std::uint32_t, std::uint32_t) override {}
    void OnBoxNotice(const char*, std::uint32_t) override {}
    void OnBoxNotice2(const char*, std::uint32_t) override {}
    void AddSentMail(const CAppMailEntry&) override {}
    void OnSendResult(std::uint32_t, const std::string&) override {}

    std::string m_kInviter;
    std::vector<std::string> m_kBoxes;
    std::vector<std::string> m_kMails;
    std::vector<std::string> m_kTexts;
};
} // namespace nettest

TEST_F(DemoServerTest, TheWalkersInvitationAcceptedMakesAPartyOfTwoAndTheMailReads)
{
    nettest::AcceptingParty kServices;
    CAppPartyNetServices::Set(&kServices);
    CAppMailMsgProtocolManager::SetServices(&kServices);
    // The services go when the test ends, however it ends.
    struct Uninstall
    {
        ~Uninstall()
        {
            CAppMailMsgProtocolManager::SetServices(nullptr);
            CAppPartyNetServices::Set(nullptr);
            CAppPartySystem::DestroyInstance();
        }
    } kUninstall;
    EnterTheWorld();
    if (!HasFatalFailure())
    {
        auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
        ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
        // The walker invites on arrival; the answer yes brings the party's list of the two, the walker leading.
        CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
        ASSERT_TRUE(nettest::PumpClient([&] { return pkParty->GetPartyID() == 77; }));
        EXPECT_EQ(kServices.m_kInviter, "Rowan");
        EXPECT_EQ(pkParty->GetLeaderID(), 6001);
        // The party system keeps the other members: the walker, Marin aboard at sea and Tide logged off (the
        // character's own record is not kept).
        ASSERT_TRUE(nettest::PumpClient(
            [&] { return pkParty->FindMember(6101) && pkParty->FindMember(6101)->GetLevelText() == "30"; }));
        ASSERT_EQ(pkParty->GetMembers().size(), 3u);
        EXPECT_EQ(pkParty->FindMember(6001)->GetName(), "Rowan");
        EXPECT_TRUE(pkParty->FindMember(6101)->IsDurabilityBarShown());
        EXPECT_NEAR(pkParty->FindMember(6101)->GetDurabilityBarValue(), 0.6f, 1e-6f);
        EXPECT_EQ(pkParty->FindMember(6101)->GetLevelText(), "30");
        EXPECT_TRUE(pkParty->FindMember(6102)->IsOffline());

        // The mailbox's first page holds eight of its 17 letters, the game master's first; it reads with its text.
        CAppMailMsgProtocolManager* pkMail = CAppMailMsgProtocolManager::Get();
        ASSERT_TRUE(pkMail->SendMailListRequest(0));
        ASSERT_TRUE(nettest::PumpClient([&] { return !kServices.m_kMails.empty(); }));
        ASSERT_EQ(kServices.m_kMails.size(), 8u);
        EXPECT_EQ(kServices.m_kMails[0], "GM Aster: Event reward");
        EXPECT_EQ(kServices.m_kMails[1], "Mira: Letter 2");
        ASSERT_TRUE(pkMail->SendMailRead(1));
        ASSERT_TRUE(nettest::PumpClient([&] { return !kServices.m_kTexts.empty(); }));
        EXPECT_EQ(kServices.m_kTexts, std::vector<std::string>{"Thank you for playing."});
        EXPECT_EQ(m_kServer.Stop(), 0);
        const std::string kOutput = m_kServer.Output();
        EXPECT_NE(kOutput.find("party: Arden joined Rowan's party"), std::string::npos) << kOutput;
        EXPECT_NE(kOutput.find("mail: 1 read"), std::string::npos) << kOutput;
    }
}

// A duel request at the walking player is accepted at once: the challenger's lane 1 gets the walker's answer and
// the start against the walker with its countdown; a request at the monster is refused as out of reach.
TEST_F(DemoServerTest, ADuelRequestAtTheWalkerIsAcceptedAndStartsWithACountdown)
{
    nettest::CallLog kLog;
    nettest::RecordingGameMessages kMessages(kLog);
    CAppChatGameServices::Set(&kMessages);
    EnterTheWorld();
    if (HasFatalFailure())
    {
        CAppChatGameServices::Set(nullptr);
        return;
    }
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    CAppWarMsgProtocolManager* pkWar = CAppWarMsgProtocolManager::Get();
    ASSERT_NE(pkWar, nullptr);
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 1));
    ASSERT_TRUE(pkWar->SendWarPvpRequest(0, 6001, 0.05f));
    ASSERT_TRUE(nettest::PumpClient([&] { return kLane.GetSize() == 2; }));
    std::vector<std::unique_ptr<CAppCommandBase>> kCommands;
    while (!kLane.IsEmpty())
        kCommands.emplace_back(kLane.Remove());
    ASSERT_EQ(kCommands.size(), 2u);
    EXPECT_NE(NiCastTo<CmdWarPvpAskInform>(kCommands[0].get()), nullptr);
    const auto* pkStart = NiCastTo<CmdWarPvpStartInform>(kCommands[1].get());
    ASSERT_NE(pkStart, nullptr);
    EXPECT_EQ(pkStart->GetOpponentID(), 6001u);
    EXPECT_EQ(pkStart->GetMilliseconds(), 10000u);
    EXPECT_EQ(pkStart->GetFlagPosition()[0], 0.0f);
    EXPECT_EQ(pkStart->GetFlagPosition()[1], -500.0f);
    EXPECT_TRUE(kLog.empty()) << kLog.front();

    ASSERT_TRUE(pkWar->SendWarPvpRequest(0, 7001, 0.0f));
    ASSERT_TRUE(nettest::PumpClient([&] { return !kLog.empty(); }));
    EXPECT_EQ(kLog, nettest::CallLog{"msg:TARGETPC_FAR_FROMPC_MSG1"});
    EXPECT_EQ(kLane.GetSize(), 0u);
    CAppCommandQueue::DestroyInstance();
    CAppChatGameServices::Set(nullptr);
    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    EXPECT_NE(kOutput.find("duel: request of 6001 (second id 0) at rate 0.05"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("duel: 6001 accepted, countdown 10000 ms"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("duel: request of 7001"), std::string::npos) << kOutput;
}

// At sea the game master's ship asks for the battle mode and fires: a mode above 2 and a cannon request from no
// side of the ship are refused; each broadside takes 100 of the monster ship's 300 HP, and once it is sunk a
// further request is refused.
TEST_F(DemoServerTest, TheBroadsidesSinkTheMonsterShipInThreeVolleys)
{
    Login("gm", "gm");
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(5); })) << m_pkLogin->GetState();
    m_pkLogin->SetCurGroupIndex(0);
    m_pkLogin->EnterGroup();
    m_pkLogin->SetCurWorldIndex(0);
    m_pkLogin->SelectWorld();
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(14); })) << m_pkLogin->GetState();
    ASSERT_TRUE(m_pkLogin->SelectCharacter());
    ASSERT_TRUE(nettest::PumpClient([&] { return m_pkLogin->IsState(19); })) << m_pkLogin->GetState();
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    ASSERT_NE(pkShips, nullptr);
    ASSERT_NE(pkAct, nullptr);
    ASSERT_TRUE(pkShips->SendBattleMode(3));
    ASSERT_TRUE(pkShips->SendBattleMode(1));
    const std::uint32_t auiValues[5] = {0, 0, 0, 0, 0};
    const std::uint8_t aucShells[] = {10};
    ASSERT_TRUE(pkAct->SendActToTargets(1, 255, auiValues, aucShells));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pkAct->SendActToTargets(i % 2 ? 2 : 3, 255, auiValues, aucShells));
    // A while of the client's updates, so the server has read every request before it stops.
    int iPasses = 0;
    nettest::PumpClient([&] { return ++iPasses > 250; });
    CAppCommandQueue::DestroyInstance();
    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    EXPECT_NE(kOutput.find("  refused: not a battle mode\n"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("  battle mode request 1\n"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("  refused: not a cannon request\n"), std::string::npos) << kOutput;
    const std::size_t stFirst = kOutput.find("hit monster ship 7002: hp 200\n");
    const std::size_t stSecond = kOutput.find("hit monster ship 7002: hp 100\n", stFirst);
    const std::size_t stThird = kOutput.find("hit monster ship 7002: hp 0\n", stSecond);
    ASSERT_NE(stThird, std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("  refused: no monster ship afloat\n", stThird), std::string::npos) << kOutput;
}

// The character's own guild: the download carries its 458-byte record, the member list ten 81-byte records and the
// applicant list three of 64 bytes. The walker's duel request (the cheat "duel") arrives as a notice of 15 s without
// a stake; the acceptance starts the duel against the walker with the server's 5 s countdown.
TEST_F(DemoServerTest, TheCharactersGuildArrivesWithItsListsAndTheWalkersDuelStartsOnAcceptance)
{
    nettest::CallLog kLog;
    nettest::RecordingGuildServices kGuild(kLog);
    nettest::RecordingBattleServices kBattle(kLog);
    CAppGuildServices::Set(&kGuild);
    CAppBattleServices::Set(&kBattle);
    struct Uninstall
    {
        ~Uninstall()
        {
            CAppCommandQueue::DestroyInstance();
            CAppBattleServices::Set(nullptr);
            CAppGuildServices::Set(nullptr);
        }
    } kUninstall;
    const auto Logged = [&](const char* pcLine) { return std::find(kLog.begin(), kLog.end(), pcLine) != kLog.end(); };
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(nettest::PumpClient([&] { return Logged("LoadGuildRecord|458"); }));
    auto* pkDown = static_cast<CAppDownMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(17));
    ASSERT_TRUE(pkDown->SendDownloadRequest(86));
    ASSERT_TRUE(pkDown->SendDownloadRequest(88));
    ASSERT_TRUE(nettest::PumpClient([&] { return Logged("LoadMemberList|815") && Logged("LoadCandidateList|197"); }));

    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    auto* pkChat = static_cast<CAppChatMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(9));
    ASSERT_TRUE(pkChat->SendCheat("duel"));
    ASSERT_TRUE(nettest::PumpClient([&] { return !kBattle.m_kNotices.empty(); }));
    ASSERT_EQ(kBattle.m_kNotices.size(), 1u);
    const CAppBattleNotice& kNotice = kBattle.m_kNotices[0];
    EXPECT_FALSE(kNotice.m_bTeam);
    EXPECT_EQ(kNotice.m_auiValues[1], 6001u);
    EXPECT_EQ(kNotice.m_fLifeSeconds, 15.0f);
    EXPECT_EQ(kNotice.m_fRate, 0.0f);

    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 1));
    ASSERT_TRUE(CAppWarMsgProtocolManager::Get()->SendWarPvpAnswer(0, kNotice.m_auiValues[0], 6001));
    ASSERT_TRUE(nettest::PumpClient([&] { return kLane.GetSize() == 1; }));
    std::unique_ptr<CAppCommandBase> pkCommand(kLane.Remove());
    const auto* pkStart = NiCastTo<CmdWarPvpStartInform>(pkCommand.get());
    ASSERT_NE(pkStart, nullptr);
    EXPECT_EQ(pkStart->GetOpponentID(), 6001u);
    EXPECT_EQ(pkStart->GetMilliseconds(), 5000u);
    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    EXPECT_NE(kOutput.find("duel: started against 6001, countdown 5000 ms"), std::string::npos) << kOutput;
    EXPECT_EQ(kOutput.find("refused"), std::string::npos) << kOutput;
}

namespace
{
// The guild-war family's answers passed to the guild-war system, as the client's link passes them; recorded too.
class GuildWarSystemServices : public nettest::RecordingGuildWarServices
{
public:
    using RecordingGuildWarServices::RecordingGuildWarServices;
    static CAppGuildWarSystem* War() { return CAppGuildWarSystem::GetInstance(); }
    bool OnInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnInstanceServerReservateInfo(pMsg, uiLength);
        return War()->OnCallIn(pMsg, uiLength);
    }
    bool OnReservationState(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnReservationState(pMsg, uiLength);
        return War()->OnReservationState(pMsg, uiLength);
    }
    bool OnWarPhaseSync(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnWarPhaseSync(pMsg, uiLength);
        return War()->OnPhaseInfo(pMsg, uiLength);
    }
    bool OnWarPhase(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnWarPhase(pMsg, uiLength);
        return War()->OnPhaseChanged(pMsg, uiLength);
    }
    bool OnPointEffect(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnPointEffect(pMsg, uiLength);
        return War()->OnScore(pMsg, uiLength);
    }
    bool CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::CallChangePointOwnerShip(pMsg, uiLength);
        return War()->CallChangePointOwnerShip(pMsg, uiLength);
    }
    bool OnWarGuilds(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnWarGuilds(pMsg, uiLength);
        return War()->OnGuildNames(pMsg, uiLength);
    }
    bool OnWarResult(const char* pMsg, std::uint32_t uiLength) override
    {
        RecordingGuildWarServices::OnWarResult(pMsg, uiLength);
        return War()->OnBattleResult(pMsg, uiLength);
    }
    void WarpHome() override
    {
        RecordingGuildWarServices::WarpHome();
        War()->WarpHome();
    }
};
} // namespace

TEST_F(DemoServerTest, TheGuildWarCallsInSwitchesToTheBattleServerPlaysTheBattleAndComesHome)
{
    EnterTheWorld();
    if (HasFatalFailure())
        return;
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    nettest::CallLog kLog;
    GuildWarSystemServices kServices(kLog);
    CAppGuildWarServices::Set(&kServices);
    nettest::GuildWarNetworkWorld kWorld;
    kWorld.m_kPortals = {{"tr0000/tr0000", 1}, {"tr0001/tr0001", 2}};
    kWorld.m_uiAvatarID = m_pkLogin->GetCharacterID(0);
    CAppGuildWarWorld::Set(&kWorld);
    CGWTerritoryData::Create();
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    auto Frames = [&](const std::function<bool()>& done)
    {
        return nettest::PumpClient(
            [&]
            {
                pkWar->Update(0.0f, 0.05f);
                kWorld.FireQueued(); // the delayed scores and result, as the client's delayed actions fire them
                return done();
            });
    };
    const std::uint32_t uiHomePort = static_cast<std::uint32_t>(GetSharedValue(1));

    // The cheat calls the character in: territory 0 on the offence, the portal pairs of the demo's portal table.
    auto* pkChat = static_cast<CAppChatMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(9));
    ASSERT_TRUE(pkChat->SendCheat("guildwar"));
    const CGWReservation& kReservation = CGWTerritoryData::GetInstance()->GetReservation();
    ASSERT_TRUE(Frames([&] { return kReservation.m_uiState == 1; }));
    EXPECT_EQ(kReservation.m_uiTerritory, 0u);
    EXPECT_EQ(kReservation.m_uiSide, 1u);
    EXPECT_EQ(kReservation.m_kBattlePortal, "tr0000");
    EXPECT_EQ(kReservation.m_kHomePortal, "tr0001");

    // To the battle server: the portal is granted, the client's loading state lets the switch go on, and the
    // session logs in there with its key; the character data that arrives while suspended is not taken again.
    pkWar->WarpBattleField();
    ASSERT_TRUE(Frames([&] { return GetSharedState(3) == 0; }));
    kWorld.m_bPortWarLoading = true;
    ASSERT_TRUE(Frames([&] { return pkWar->IsSettled(); }));
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_FALSE(kWorld.Has("quit box"));
    EXPECT_TRUE(kWorld.Has("enter game battle"));
    EXPECT_EQ(m_pkLogin->GetState(), 19);
    EXPECT_TRUE(nettest::NoneSuspended());
    EXPECT_EQ(GetSharedValue(4), GetSharedValue(1));

    // The field: the character is placed and the battle plays, the offence taking a capture point, to its result
    // and the notice that sends everyone home from the port-war stage.
    CAppStageBase* pkStage = new CAppStageBase;
    pkStage->SetStageID(7);
    ASSERT_TRUE(CAppStageManager::GetInstance()->SetStage(pkStage));
    kWorld.m_bPortWarLoading = false;
    pkWar->SetMode(CAppGuildWarSystem::eModeInWar);
    ASSERT_TRUE(pkLobby->NotifyWorldLoaded());
    ASSERT_TRUE(Frames([&] { return pkWar->GetPhase() == CAppGuildWarSystem::ePhaseBattle; }));
    ASSERT_TRUE(Frames([&] { return pkWar->GetOffenceScore() == 25; }));
    EXPECT_EQ(pkWar->GetDefenceScore(), 5u);
    EXPECT_EQ(pkWar->GetPointModelCount(), 1u);
    EXPECT_TRUE(kWorld.Has("model gwobjef01.nif"));
    ASSERT_TRUE(Frames([&] { return pkWar->GetPhase() == CAppGuildWarSystem::ePhaseAfter; }));
    ASSERT_TRUE(Frames([&] { return pkWar->GetMode() == CAppGuildWarSystem::eModeLeaving; }));
    EXPECT_NE(std::find(kLog.begin(), kLog.end(), "OnWarResult|1636"), kLog.end());

    // Home again with the same session.
    ASSERT_TRUE(Frames([&] { return pkWar->IsSettled(); }));
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_TRUE(kWorld.Has("finish home"));
    EXPECT_FALSE(kWorld.Has("quit box"));
    EXPECT_EQ(m_pkLogin->GetState(), 19);
    EXPECT_EQ(static_cast<std::uint32_t>(GetSharedValue(1)), uiHomePort);
    EXPECT_TRUE(m_kBoxes.Texts().empty());

    CAppGuildWarServices::Set(nullptr);
    CAppGuildWarWorld::Set(nullptr);
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
    EXPECT_EQ(m_kServer.Stop(), 0);
    const std::string kOutput = m_kServer.Output();
    for (const char* pcLine :
         {"guild war: called in", "guild war: battle portal", "guild war: battle server address",
          "guild war: moving to the battle server", "guild war: logged in on the battle server",
          "guild war: placed on the battle field", "guild war: the battle starts",
          "guild war: the offence takes a capture point", "guild war: the battle is over", "guild war: everyone home",
          "guild war: home portal", "guild war: moving home", "guild war: logged in at home"})
        EXPECT_NE(kOutput.find(pcLine), std::string::npos) << pcLine << "\n" << kOutput;
}
