// The parameter, item, ground item, item use and item link families: their sends against the scripted loopback
// peer, their handlers on messages given straight to the handler table, with the game systems behind a recording
// fake and real actors in the object registry.
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppFontManager.h"
#include "CAppGlobalLock.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppItemNetServicesStub.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppNPCActor.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppUserActor.h"
#include "CAppUserEquipViewSystem.h"
#include "CmdBackGround.h"
#include "LoginExchangeFixture.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIconSet.h"
#include "UIMouseOverManager.h"
#include "UIStaticText.h"
#include "UITextureCache.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace itemfamilytest
{
// Index of the server set that Expect checks requests against; the families here all send over the
// login server connection that Connect opens.
constexpr DWORD LOGIN_SERVER = 0;
constexpr std::uint32_t OWN_ID = 1001;
constexpr std::uint32_t PLAYER_ID = 6001;
// Together with PLAYER_ID this fits in 16 bits (5001 is 0x1389, 6001 is 0x1771), and the equipment
// test relies on it: it turns one id into the other by rewriting two payload bytes.
constexpr std::uint32_t NPC_ID = 5001;

// Stands in for the game systems behind the message handlers. Calls become text lines or map
// entries, and the tests mostly compare whole vectors, so a missing, extra or reordered call shows
// up as a difference.
struct RecordingItemServices : CAppItemNetServicesStub
{
    void Log(const std::string& kLine) { m_kLog.push_back(kLine); }

    // Key and arguments are joined with "|", so a message with two arguments reads
    // "ITEM_BUY_MSG1|item42|3" and one without arguments is the bare key.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kShown = pcKey;
        for (const std::string& kArg : kArgs)
            kShown += "|" + kArg;
        m_kMessages.push_back(kShown);
    }
    // Goes into the same list as ShowMessage, with the prefix "line " to tell the two ways of
    // showing a text apart; a line shown with bSecond set ends in " 2".
    void ShowSystemLine(const char* pcKey, bool bSecond) override
    {
        m_kMessages.push_back(std::string("line ") + pcKey + (bSecond ? " 2" : ""));
    }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    void ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount) override
    {
        // Kept among the messages and not in m_kLog, because the tests check whether the box
        // window is served before or after the message text.
        m_kMessages.push_back("box shows " + std::to_string(ucType) + " " + std::to_string(usIndex) + " " +
                              std::to_string(usAmount));
    }
    void HideRandomBox() override { m_kMessages.push_back("box hidden"); }
    // Stores a copy of the arguments beside the own flag, so the test can read both after the
    // handler has returned.
    void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) override { m_kBuffs.push_back({kBuff, bOwn}); }
    void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond, std::uint8_t ucActType,
                    std::uint16_t usActIndex, bool bOwn) override
    {
        // The suffix " own" appears only for the player's own character, so one string comparison
        // covers the values and the ownership decision together.
        Log("remove " + std::to_string(uiObjectID) + " " + std::to_string(uiValue) + " " + std::to_string(ucSecond) +
            " " + std::to_string(ucActType) + " " + std::to_string(usActIndex) + (bOwn ? " own" : ""));
    }
    void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn) override
    {
        Log("value " + std::to_string(uiObjectID) + " " + std::to_string(uiValue) + (bOwn ? " own" : ""));
    }
    // A later value for the same index replaces the earlier one, so the size of the map is the
    // number of different indices written.
    void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) override { m_kStats[uiIndex] = uiValue; }
    void SetCurrentHP(std::int32_t iHP) override { Log("hp " + std::to_string(iHP)); }
    void SetCurrentACT(std::int32_t iACT) override { Log("act " + std::to_string(iACT)); }
    void SetShipDurability(std::int32_t iSlot, std::uint32_t uiValue) override
    {
        Log("ship durability " + std::to_string(iSlot) + " " + std::to_string(uiValue));
    }
    // Amounts add up per index, which lets a removal show as a return to 0. An index gets an entry
    // only when it is first modified, so a count of 0 proves that it was never touched.
    void AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount) override
    {
        (bMultiplier ? m_kMultipliers : m_kBonuses)[iIndex] += fAmount;
    }
    // Knows a single row, kind 1 with id 7, and reports false for the rest. Its three slots cover
    // the cases of the modifier code: a plain "+", a "+" on index 174, which the handler has to
    // skip, and a "*".
    bool FindBuffRow(std::uint8_t ucKind, std::int16_t sID, CAppStatModSlot (&akSlots)[3]) override
    {
        if (ucKind != 1 || sID != 7)
            return false;
        akSlots[0] = {3, '+', 2.5f};
        akSlots[1] = {174, '+', 100.0f};
        akSlots[2] = {173, '*', 0.25f};
        return true;
    }
    void OnJobChanged(std::uint32_t uiNewClass) override { Log("job " + std::to_string(uiNewClass)); }

    // Existence is decided by m_kSlots alone, the map that AddItem and SetItemSlot write, so a
    // test can give the player items by filling that map directly.
    bool HasItem(std::uint16_t usSerial) override { return m_kSlots.count(usSerial) != 0; }
    void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) override { m_kSlots[usSerial] = iSlot; }
    void ClearSlot(std::int32_t iSlot) override { Log("clear " + std::to_string(iSlot)); }
    // Takes every item and reports success; an item with a known serial overwrites the earlier
    // slot and amount.
    bool AddItem(const CAppNetItem& kItem) override
    {
        m_kSlots[kItem.m_usSerial] = kItem.m_usPosition;
        m_kAmounts[kItem.m_usSerial] = kItem.m_usAmount;
        return true;
    }
    // Ignores the item type and builds the name from the index, so index 42 reads "item42" in the
    // expected messages.
    std::string GetItemName(std::uint8_t, std::uint16_t usIndex) override { return "item" + std::to_string(usIndex); }
    void SetExtraSlots(std::int32_t iExtra) override { Log("extra " + std::to_string(iExtra)); }
    void SetLayout(std::int32_t iLayout) override { m_iLayout = iLayout; }
    void SetShellLink(std::int16_t sSerial) override { Log("shell " + std::to_string(sSerial)); }
    void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) override
    {
        Log("link " + std::to_string(ucIndex) + " " + std::to_string(sSerial) + " " + std::to_string(uiType));
    }
    // Only counts the reports and accepts each of them; which actor, part or value was meant is
    // not kept.
    bool RecordActorPart(std::uint32_t uiObjectID, std::uint32_t uiPart, std::uint8_t ucValue) override
    {
        ++m_iParts;
        return true;
    }
    void ShowLoot(std::uint32_t uiObjectID, std::uint32_t uiValue) override
    {
        Log("loot " + std::to_string(uiObjectID) + " " + std::to_string(uiValue));
    }
    // Logs the four values in the order they arrive, so the reordering done by the handler stays
    // visible.
    void SetActorClassValues(std::uint32_t uiObjectID, const std::uint8_t (&aucValues)[4]) override
    {
        std::string kLine = "class " + std::to_string(uiObjectID);
        for (std::uint8_t uc : aucValues)
            kLine += " " + std::to_string(uc);
        Log(kLine);
    }
    void SetAvatarFeature(std::uint32_t uiWord) override { Log("feature " + std::to_string(uiWord)); }
    void SetAvatarName(const char* pcName) override { Log(std::string("name ") + pcName); }

    std::vector<std::string> m_kLog;
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kSounds;
    std::vector<std::pair<CAppBuffArgs, bool>> m_kBuffs;
    std::map<std::uint32_t, std::uint32_t> m_kStats;
    std::map<std::int32_t, float> m_kBonuses;
    std::map<std::int32_t, float> m_kMultipliers;
    std::map<std::uint16_t, std::int32_t> m_kSlots;
    std::map<std::uint16_t, std::uint16_t> m_kAmounts;
    // Starts at -1, a value none of the layout cases expects, so a layout that was never set
    // cannot pass for layout 0.
    std::int32_t m_iLayout = -1;
    int m_iParts = 0;
};

// Takes the first part by value and appends to that copy, so the caller's payload stays as it was.
Bytes Join(Bytes kA, const Bytes& kB)
{
    kA.insert(kA.end(), kB.begin(), kB.end());
    return kA;
}

// Adds the recording services and real actors to the login fixture. A test either calls Connect
// and compares what is sent, or hands a payload to Dispatch and looks at the services and actors;
// some do both. Actors belong to m_kObjects, while the registry and the avatar pointer only refer
// to them.
class ItemFamiliesTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        m_kServices.Install();
        // Land is the starting point for each test, since the buff and level-up tests switch to
        // sea and the world type would otherwise carry over.
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    }
    void TearDown() override
    {
        {
            // The queue is dropped under the global lock, and the inner block releases that lock
            // before the rest of the teardown runs.
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        // The avatar pointer and the registry both refer to actors owned by m_kObjects, so they
        // are cleared before m_kObjects frees them; the other way round they would dangle for a
        // moment.
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        CAppObjectRegistry::DestroyInstance();
        m_kObjects.clear();
        CAppItemNetServicesStub::Uninstall();
        // The pending flag is static and outlives the test. Both move tests end with a move still
        // unanswered, and without this reset the first move of a later test would be refused.
        CAppItemMsgProtocolManager::SetRequestPending(false);
        LoginExchangeFixture::TearDown();
    }
    void Connect()
    {
        // A failed ASSERT here leaves only this helper, not the test that called it. Tests that
        // merely dispatch messages do not need the connection.
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    // Takes ownership of the object before registering it. The returned raw pointer is good until
    // TearDown, and T has to derive from CAppObjectBase.
    template <class T> T* AddObject(T* pkObject, std::uint32_t uiID)
    {
        m_kObjects.emplace_back(pkObject);
        CAppObjectRegistry::GetInstance()->Register(uiID, pkObject);
        return pkObject;
    }
    // Sets the avatar's id and its pointer, which are separate: some handlers only compare ids,
    // while others, such as the own level-up, also need the actor. Tests of the first sort set
    // just the id.
    CAppUserActor* AddAvatar()
    {
        CAppUserActor* pkAvatar = AddObject(new CAppUserActor(OWN_ID), OWN_ID);
        SetAvatarObjectID(OWN_ID);
        SetAvatar(pkAvatar);
        return pkAvatar;
    }
    std::size_t Queued()
    {
        // Counting takes the same global lock that TearDown holds when it destroys the queue.
        CAppGlobalLockGuard kLock;
        return CAppObjectCommandQueue::GetInstance()->GetLowCount();
    }
    // A request sent last, as the marker that nothing was sent before it.
    void ExpectNothingBefore(std::uint16_t usMarker)
    {
        // Requests are compared in the order they arrive. If a call that should have been refused
        // had sent something, Expect would meet that request here instead of the marker, so no
        // waiting for silence is needed.
        ASSERT_TRUE(CAppLinkMsgProtocolManager::Get()->SendQuickSlotLink(usMarker));
        Expect(LOGIN_SERVER, 16, 17, PayloadBuilder().U16(usMarker).Get());
    }

    // Builds the level-up message: kind, object id, then two values whose meaning depends on the
    // kind. For kind 0 they become the maximum hit points and the maximum MP.
    static Bytes LevelUp(std::uint8_t ucKind, std::uint32_t uiID, std::uint32_t uiA, std::uint32_t uiB)
    {
        return PayloadBuilder().U8(ucKind).Fill(3).U8(41).U32(uiID).U32(uiA).U32(uiB).U32(15).Get();
    }

    RecordingItemServices m_kServices;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

// The arguments are chosen so that their bytes differ, as in 0x0302 arriving as 2, 3. A swapped
// field, a wrong width or the wrong byte order therefore changes the payload.
TEST_F(ItemFamiliesTest, SendsLayTheirArgumentsInWireOrder)
{
    Connect();
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    CAppLinkMsgProtocolManager* pkLink = CAppLinkMsgProtocolManager::Get();
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    CAppItemMsgProtocolManager* pkItem = CAppItemMsgProtocolManager::Get();
    // Wire order differs from argument order: the third argument, 4, travels second, ahead of the
    // two bytes of 0x0302.
    ASSERT_TRUE(pkParam->SendSkillLearnRequest(1, 0x0302, 4));
    Expect(LOGIN_SERVER, 8, 41, {1, 4, 2, 3});
    // The last argument goes first and the first goes last, around the four bytes of the middle
    // one.
    ASSERT_TRUE(pkParam->SendParam70(1, 0x05040302, 6));
    Expect(LOGIN_SERVER, 8, 70, {6, 2, 3, 4, 5, 1});
    ASSERT_TRUE(pkParam->SendSkillBookLearnB(0x0201, 0x0403, 5));
    Expect(LOGIN_SERVER, 8, 45, {1, 2, 3, 4, 5});
    // The job number fills four bytes on the wire, so 7 arrives as 7, 0, 0, 0.
    ASSERT_TRUE(pkParam->SendJobChange(7));
    Expect(LOGIN_SERVER, 8, 80, {7, 0, 0, 0});
    ASSERT_TRUE(pkLink->SendLinkItem(9, 0x0201, 0x06050403));
    Expect(LOGIN_SERVER, 16, 1, {1, 2, 3, 4, 5, 6, 9});
    // The 16-bit 0x0302 takes four bytes here (2, 3, 0, 0), and the first argument closes the
    // message.
    ASSERT_TRUE(pkUse->SendUseOnItem(0x08070605, 1, 0x0302));
    Expect(LOGIN_SERVER, 15, 44, {1, 2, 3, 0, 0, 5, 6, 7, 8});
    ASSERT_TRUE(pkUse->SendUseCommand30(0x0302, 1));
    Expect(LOGIN_SERVER, 15, 30, {1, 2, 3});
    const std::uint8_t ucIndex = 4;
    ASSERT_TRUE(pkUse->SendUseItem(&ucIndex, true));
    Expect(LOGIN_SERVER, 15, 1, {4, 255});
    // A false flag and a missing index are both turned down with the same message, and the marker
    // at the end of the test confirms that neither was sent.
    EXPECT_FALSE(pkUse->SendUseItem(&ucIndex, false));
    EXPECT_FALSE(pkUse->SendUseItem(nullptr, true));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"ITEMUSEMSG_WRONGPLACE", "ITEMUSEMSG_WRONGPLACE"}));
    ASSERT_TRUE(pkItem->SendItemInfo(0x04030201, 0x0605, 7, 0x0908, 0x0B0A));
    Expect(LOGIN_SERVER, 7, 75, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ExpectNothingBefore(4);
}

// The requests the item and skill commands confirm, byte for byte: random box, split, sex and face change, pet
// skill drop.
TEST_F(ItemFamiliesTest, TheConfirmedItemRequestsAreExact)
{
    Connect();
    CAppItemMsgProtocolManager* pkItem = CAppItemMsgProtocolManager::Get();
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
    // One row per request: the call to make, the family and subtype it has to arrive under, and
    // its exact bytes. The lambdas capture the manager pointers by reference, so those locals have
    // to outlive the table.
    struct Case
    {
        const char* m_pcName;
        std::function<bool()> m_kSend;
        std::uint8_t m_ucFamily, m_ucSubtype;
        Bytes m_kPayload;
    };
    const Case akCases[] = {
        {"random box",
         [&] { return pkItem->SendItemReq150(0x04030201, 0x0605, 0x0807, 9); },
         7,
         150,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"split to slot 255",
         [&] { return pkItem->SendItemReq184(0x04030201, 255, 7); },
         7,
         184,
         {1, 2, 3, 4, 255, 0, 7, 0}},
        {"sex change", [&] { return pkUse->SendUseCommand22(3, 0x0201, 0x07060504); }, 15, 22, {3, 1, 2, 4, 5, 6, 7}},
        {"face change", [&] { return pkUse->SendUseCommand53(0x0201, 3, 0x07060504); }, 15, 53, {3, 1, 2, 4, 5, 6, 7}},
        {"pet skill drop", [&] { return pkParam->SendParamCommand(2, 0x0504); }, 8, 46, {2, 4, 5}},
    };
    for (const Case& kCase : akCases)
    {
        // Each request is read back before the next is sent, which keeps a mismatch tied to its
        // own row; the row's name is printed when the send itself fails.
        ASSERT_TRUE(kCase.m_kSend()) << kCase.m_pcName;
        Expect(LOGIN_SERVER, kCase.m_ucFamily, kCase.m_ucSubtype, kCase.m_kPayload);
    }
    ExpectNothingBefore(5);
}

TEST_F(ItemFamiliesTest, OwnLandLevelUpFillsStatsAndAvatarAndPlaysItsSound)
{
    CAppUserActor* pkAvatar = AddAvatar();
    // A low maximum set beforehand makes the change to 480 visible, and the current hit points
    // checked below show that the character is also filled up to the new maximum.
    pkAvatar->SetMaxHP(100);
    ASSERT_TRUE(Dispatch(8, 30, LevelUp(0, OWN_ID, 480, 260)));
    EXPECT_EQ(m_kServices.m_kStats[8], 480u);
    EXPECT_EQ(m_kServices.m_kStats[9], 260u);
    EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"landlevelup"});
    EXPECT_EQ(pkAvatar->GetMaxHP(), 480);
    EXPECT_EQ(pkAvatar->GetMaxMP(), 260);
    EXPECT_EQ(pkAvatar->GetHP(), 480);

    // Sea kind: the ship status window takes a, the land maximum stays, the sea sound plays.
    m_kServices.m_kSounds.clear();
    m_kServices.m_kLog.clear();
    // The world type changes together with the message kind, so this part covers sea kind at sea,
    // not a mixture of the two.
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(8, 30, LevelUp(1, OWN_ID, 900, 70)));
    EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"sealevelup"});
    EXPECT_EQ(pkAvatar->GetMaxHP(), 480);
    // Only the first value, 900, is recorded, under slot 0; the second value, 70, leaves no trace
    // in the log.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"ship durability 0 900"});

    // Another object takes its values; without the object or the avatar: false.
    CAppUserActor* pkPlayer = AddObject(new CAppUserActor(PLAYER_ID), PLAYER_ID);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    ASSERT_TRUE(Dispatch(8, 30, LevelUp(0, PLAYER_ID, 300, 120)));
    EXPECT_EQ(pkPlayer->GetMaxHP(), 300);
    EXPECT_EQ(pkPlayer->GetMaxMP(), 120);
    EXPECT_FALSE(Dispatch(8, 30, LevelUp(0, 7777, 1, 1)));
    // The id still names a registered actor after this, yet the own level-up is refused: for the
    // own id the avatar pointer counts, not the registry entry.
    SetAvatar(nullptr);
    EXPECT_FALSE(Dispatch(8, 30, LevelUp(0, OWN_ID, 1, 1)));
    // Twelve bytes end before the message's last fields, so the handler refuses it by size.
    EXPECT_FALSE(Dispatch(8, 30, Bytes(12, 0)));
}

TEST_F(ItemFamiliesTest, ParameterObjectsHitPointsAndJobAnswers)
{
    CAppUserActor* pkPlayer = AddObject(new CAppUserActor(PLAYER_ID), PLAYER_ID);
    // The new value comes first and the object id second in these messages; an id that is not
    // registered, such as 4242 below, makes the handler answer false.
    ASSERT_TRUE(Dispatch(8, 11, PayloadBuilder().U32(77).U32(PLAYER_ID).U32(0).Get()));
    EXPECT_EQ(pkPlayer->GetHP(), 77);
    EXPECT_FALSE(Dispatch(8, 11, PayloadBuilder().U32(77).U32(4242).U32(0).Get()));
    ASSERT_TRUE(Dispatch(8, 14, PayloadBuilder().U32(500).U32(PLAYER_ID).Get()));
    ASSERT_TRUE(Dispatch(8, 15, PayloadBuilder().U32(90).U32(PLAYER_ID).Get()));
    EXPECT_EQ(pkPlayer->GetMaxHP(), 500);
    EXPECT_EQ(pkPlayer->GetMaxMP(), 90);

    // The job change answer is false in both cases; success reaches the job change system first.
    EXPECT_FALSE(Dispatch(8, 81, PayloadBuilder().U32(0).U32(5).Get()));
    EXPECT_FALSE(Dispatch(8, 81, PayloadBuilder().U32(3).U32(6).Get()));
    // Only the successful answer, with 0 in front, reaches the job change; the one with code 3
    // leaves no entry.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"job 5"});
}

TEST_F(ItemFamiliesTest, BuffCasterAndStatModifiers)
{
    // The id alone is enough here: whether a buff is the player's own is decided by comparing ids,
    // with no avatar actor present.
    SetAvatarObjectID(OWN_ID);
    auto AddBuf = [](std::uint32_t uiID, std::uint8_t ucKind, std::uint32_t uiCaster)
    { return PayloadBuilder().U32(uiID).U8(ucKind).U16(12).U16(3).Fill(2).U8(4).U32(uiCaster).Get(); };
    // The three messages differ in one condition at a time. Kind 2 on land keeps caster 55, kind 9
    // on land loses it, and kind 2 at sea loses it too; a lost caster is stored as -1.
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(OWN_ID, 2, 55)));
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(PLAYER_ID, 9, 55)));
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(PLAYER_ID, 2, 55)));
    ASSERT_EQ(m_kServices.m_kBuffs.size(), 3u);
    EXPECT_TRUE(m_kServices.m_kBuffs[0].second);
    EXPECT_EQ(m_kServices.m_kBuffs[0].first.m_iCaster, 55);
    EXPECT_EQ(m_kServices.m_kBuffs[0].first.m_sBuffID, 12);
    EXPECT_EQ(m_kServices.m_kBuffs[0].first.m_usValue, 3);
    EXPECT_EQ(m_kServices.m_kBuffs[0].first.m_ucExtra, 4);
    EXPECT_FLOAT_EQ(m_kServices.m_kBuffs[0].first.m_fTime, -1.0f);
    EXPECT_FALSE(m_kServices.m_kBuffs[1].second);
    EXPECT_EQ(m_kServices.m_kBuffs[1].first.m_iCaster, -1); // kind 9
    EXPECT_EQ(m_kServices.m_kBuffs[2].first.m_iCaster, -1); // at sea

    // A buff list: its count must fit the payload.
    const Bytes kList = PayloadBuilder().U32(PLAYER_ID).U8(2).U8(1).U16(8).U32(6).U8(0).U8(3).U16(9).U32(7).U8(1).Get();
    // After the object id and a count byte come entries of 8 bytes each, here 4 + 1 + 2 * 8 = 21
    // bytes for two buffs. Cutting one byte makes the second entry incomplete, and a count of 255
    // would need 2040 bytes of entries where only 16 follow.
    ASSERT_TRUE(Dispatch(8, 151, kList));
    EXPECT_EQ(m_kServices.m_kBuffs.size(), 5u);
    EXPECT_FALSE(Dispatch(8, 151, Bytes(kList.begin(), kList.end() - 1)));
    EXPECT_FALSE(Dispatch(8, 151, PayloadBuilder().U32(PLAYER_ID).U8(255).Fill(16).Get()));
    // Still five: a refused list adds nothing at all, not even the entries that were complete.
    EXPECT_EQ(m_kServices.m_kBuffs.size(), 5u);

    // Modifier rows: "+" and "*" reach their arrays, index 174 is skipped, removal subtracts, a missing row is
    // nothing.
    ASSERT_TRUE(Dispatch(8, 102, PayloadBuilder().U8(1).U16(7).Get()));
    EXPECT_FLOAT_EQ(m_kServices.m_kBonuses[3], 2.5f);
    EXPECT_FLOAT_EQ(m_kServices.m_kMultipliers[173], 0.25f);
    // Looked up with count because operator[] would create the entry and hide whether the handler
    // had written it.
    EXPECT_EQ(m_kServices.m_kBonuses.count(174), 0u);
    // Subtype 103 applies the same row with the sign turned, so the bonus goes from 2.5 back to 0.
    ASSERT_TRUE(Dispatch(8, 103, PayloadBuilder().U8(1).U16(7).Get()));
    EXPECT_FLOAT_EQ(m_kServices.m_kBonuses[3], 0.0f);
    // Kind 2 has no row in the fake; the message is still taken, but it changes no modifier.
    ASSERT_TRUE(Dispatch(8, 102, PayloadBuilder().U8(2).U16(7).Get()));
    EXPECT_FLOAT_EQ(m_kServices.m_kBonuses[3], 0.0f);
}

TEST_F(ItemFamiliesTest, BuffRemovalCarriesTheSkillsActTypeAndWholeActIndex)
{
    // Only the id is needed, as the own flag comes from comparing it with the object id in the
    // message.
    SetAvatarObjectID(OWN_ID);
    // {u32 object, u32 buff value, u8 second value, u8 act type, u16 act index}: an index above 255 stays whole.
    ASSERT_TRUE(Dispatch(8, 150, PayloadBuilder().U32(OWN_ID).U32(77).U8(3).U8(2).U16(300).Get()));
    ASSERT_TRUE(Dispatch(8, 150, PayloadBuilder().U32(PLAYER_ID).U32(78).U8(0).U8(4).U16(5).Get()));
    // The act index is given as one byte instead of two, leaving the payload one byte short.
    EXPECT_FALSE(Dispatch(8, 150, PayloadBuilder().U32(OWN_ID).U32(79).U8(3).U8(2).U8(1).Get()));
    // The parameter value of subtype 180, own or another's.
    ASSERT_TRUE(Dispatch(8, 180, PayloadBuilder().U32(OWN_ID).U32(9).Get()));
    ASSERT_TRUE(Dispatch(8, 180, PayloadBuilder().U32(PLAYER_ID).U32(4).Get()));
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"remove 1001 77 3 2 300 own", "remove 6001 78 0 4 5",
                                                            "value 1001 9 own", "value 6001 4"}));
}

TEST_F(ItemFamiliesTest, StatBlocksAndListsAreCheckedAgainstThePayload)
{
    PayloadBuilder kAll;
    // Each value is ten times its index, so a shifted block shows at once: index 54 has to hold
    // 540.
    for (std::uint32_t i = 0; i < 55; ++i)
        kAll.U32(i * 10);
    ASSERT_TRUE(Dispatch(8, 50, kAll.Get()));
    EXPECT_EQ(m_kServices.m_kStats.size(), 55u);
    EXPECT_EQ(m_kServices.m_kStats[54], 540u);
    const Bytes kAllStats = kAll.Get();
    // One value short of 55, the block is refused as a whole.
    EXPECT_FALSE(Dispatch(8, 50, Bytes(kAllStats.begin(), kAllStats.end() - 4)));
    // Subtype 51 starts with a count byte, followed by pairs of index and value. One pair sets
    // index 60 to 7; the next message announces three pairs but carries one, and index 61 is never
    // written.
    EXPECT_TRUE(Dispatch(8, 51, PayloadBuilder().U8(1).U32(60).U32(7).Get()));
    EXPECT_EQ(m_kServices.m_kStats[60], 7u);
    EXPECT_FALSE(Dispatch(8, 51, PayloadBuilder().U8(3).U32(61).U32(7).Get()));
    EXPECT_EQ(m_kServices.m_kStats.count(61), 0u);
    EXPECT_FALSE(Dispatch(8, 53, PayloadBuilder().U8(2).U32(1).U32(2).Get()));
    EXPECT_FALSE(Dispatch(8, 52, Bytes(57 * 4, 0)));
}

TEST_F(ItemFamiliesTest, ItemMoveWaitsForItsAnswer)
{
    Connect();
    CAppItemMsgProtocolManager* pkItem = CAppItemMsgProtocolManager::Get();
    const CAppItemMsgProtocolManager::Location kFrom{1, 2, 3};
    const CAppItemMsgProtocolManager::Location kTo{4, 5, 6};
    const Bytes kMove = PayloadBuilder().U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).Get();
    ASSERT_TRUE(pkItem->SendItemMove(kFrom, kTo));
    Expect(LOGIN_SERVER, 7, 60, kMove);
    // The first move has not been answered yet, so this one is refused and nothing is sent; the
    // marker at the end of the test proves the second half.
    EXPECT_FALSE(pkItem->SendItemMove(kFrom, kTo));
    // A zero error code leaves the flag; another clears it; so does an amount answer.
    ASSERT_TRUE(Dispatch(7, 70, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(pkItem->SendItemMove(kFrom, kTo));
    ASSERT_TRUE(Dispatch(7, 70, PayloadBuilder().U32(3).Get()));
    ASSERT_TRUE(pkItem->SendItemMove(kFrom, kTo));
    Expect(LOGIN_SERVER, 7, 60, kMove);
    // The amount answer releases the flag just as an error does, which the next successful move
    // shows.
    ASSERT_TRUE(Dispatch(7, 100, PayloadBuilder().U16(1).U32(2).U16(3).Get()));
    ASSERT_TRUE(pkItem->SendItemMove(kFrom, kTo));
    Expect(LOGIN_SERVER, 7, 60, kMove);
    ExpectNothingBefore(1);
}

TEST_F(ItemFamiliesTest, EquipMoveCarriesTwelveBytePlacesAndWaitsForItsAnswer)
{
    Connect();
    CAppItemMsgProtocolManager* pkItem = CAppItemMsgProtocolManager::Get();
    CAppItemMsgProtocolManager::EquipPlace kFrom;
    kFrom.m_iStorage = 0;
    kFrom.m_usSlot = 7;
    kFrom.m_ucKind = 5;
    kFrom.m_usIndex = 300;
    kFrom.m_usSerial = 41;
    // Only the storage and slot of the target are set. The fields left alone go out with their
    // defaults: kind 255, index 0 and serial 0.
    CAppItemMsgProtocolManager::EquipPlace kTo;
    kTo.m_iStorage = 1;
    kTo.m_usSlot = 4;
    const Bytes kMove =
        PayloadBuilder().U32(0).U16(7).U8(5).U8(0).U16(300).U16(41).U32(1).U16(4).U8(255).U8(0).U16(0).U16(0).Get();
    // Each place takes 4 + 2 + 1 + 1 + 2 + 2 = 12 bytes, including one zero byte after the kind,
    // so the two places make 24.
    ASSERT_EQ(kMove.size(), 24u);
    ASSERT_TRUE(pkItem->SendEquipMove(kFrom, kTo));
    Expect(LOGIN_SERVER, 7, 60, kMove);
    // A second move goes nowhere until the move answer (subtype 100) arrives.
    EXPECT_FALSE(pkItem->SendEquipMove(kFrom, kTo));
    // Both kinds of move share one pending flag, so an equip move under way blocks a plain item
    // move as well.
    EXPECT_FALSE(pkItem->SendItemMove({}, {}));
    ASSERT_TRUE(Dispatch(7, 100, PayloadBuilder().U16(41).U32(1).U16(4).Get()));
    ASSERT_TRUE(pkItem->SendEquipMove(kFrom, kTo));
    Expect(LOGIN_SERVER, 7, 60, kMove);
    ExpectNothingBefore(1);
}

TEST_F(ItemFamiliesTest, ItemErrorsAndObtainedReasonsShowTheirMessages)
{
    struct ErrorCase
    {
        std::uint32_t m_uiCode;
        const char* m_pcShown;
    };
    // Each code has its own text; code 32 is the one that goes out as a system line instead of a
    // message.
    const ErrorCase akErrors[] = {{3, "NOTEXISTENCE_ITEM"},
                                  {8, "PARTITEM_MSG1"},
                                  {16, "IMPOSSIBLELEVEL_MSG1"},
                                  {32, "line PET_ITEM_USE_NO_CHANGE"},
                                  {5, "NOTCONDITION_PARTITEM_MSG"}};
    for (const ErrorCase& kCase : akErrors)
    {
        m_kServices.m_kMessages.clear();
        ASSERT_TRUE(Dispatch(7, 70, PayloadBuilder().U32(kCase.m_uiCode).Get()));
        EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{kCase.m_pcShown}) << kCase.m_uiCode;
    }

    struct ReasonCase
    {
        std::uint32_t m_uiReason;
        const char* m_pcShown; // null: nothing
    };
    // Several reasons share a text, and reasons 1 and 99 show none. The item is added in each
    // case, so the message is independent of the item arriving.
    const ReasonCase akReasons[] = {{0, "ITEM_BUY_MSG1"},   {17, "ITEM_BUY_MSG1"},   {2, "ITEMPICKUP_MSG2"},
                                    {4, "ITEMPICKUP_MSG2"}, {10, "ITEMPICKUP_MSG2"}, {37, "ITEMPICKUP_MSG3"},
                                    {1, nullptr},           {99, nullptr},           {32, "RANDOMITEM_COMPENSATION"}};
    // Raised before each use, so every case gets a serial of its own, from 101 on, and the slot
    // and amount checks cannot be met by an item an earlier case left behind.
    std::uint16_t usSerial = 100;
    for (const ReasonCase& kCase : akReasons)
    {
        m_kServices.m_kMessages.clear();
        // The fields the checks read back are type 1, index 42, amount 3 and position 9; the
        // serial is appended next and the rest of the record is padded with zeros to its full
        // size.
        Bytes kRecord = PayloadBuilder().U32(kCase.m_uiReason).U8(1).U16(42).U16(0).U16(3).U32(0).U8(0).U16(9).Get();
        kRecord = Join(kRecord, PayloadBuilder().U16(++usSerial).Get());
        kRecord.resize(CAppItemMsgProtocolManager::OBTAINED_RECORD_SIZE, 0);
        ASSERT_TRUE(Dispatch(7, 80, kRecord));
        EXPECT_EQ(m_kServices.m_kSlots[usSerial], 9);
        EXPECT_EQ(m_kServices.m_kAmounts[usSerial], 3);
        std::vector<std::string> kExpected = kCase.m_pcShown
                                                 ? std::vector<std::string>{std::string(kCase.m_pcShown) + "|item42|3"}
                                                 : std::vector<std::string>{};
        // What the random box gave goes to its window before the message.
        if (kCase.m_uiReason == 32)
            kExpected.insert(kExpected.begin(), "box shows 1 42 3");
        EXPECT_EQ(m_kServices.m_kMessages, kExpected) << kCase.m_uiReason;
        // One byte short of the record: refused, nothing added.
        kRecord.pop_back();
        EXPECT_FALSE(Dispatch(7, 80, kRecord));
    }
}

// The answer to a random box's open request: codes 30 and 31 tell the level is too low, and every error hides the
// window; 0 leaves it to the result.
TEST_F(ItemFamiliesTest, TheRandomBoxAnswerHidesTheWindowOnEveryError)
{
    struct Case
    {
        std::uint32_t m_uiCode;
        std::vector<std::string> m_kShown;
    } const akCases[] = {{0, {}},
                         {30, {"IMPOSSIBLELEVEL_MSG1", "box hidden"}},
                         {31, {"IMPOSSIBLELEVEL_MSG1", "box hidden"}},
                         {5, {"box hidden"}}};
    // The whole list is compared, so the order counts too: for codes 30 and 31 the level message
    // comes before the window is hidden.
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        ASSERT_TRUE(Dispatch(7, 151, PayloadBuilder().U32(kCase.m_uiCode).Get()));
        EXPECT_EQ(m_kServices.m_kMessages, kCase.m_kShown) << kCase.m_uiCode;
    }
    m_kServices.m_kMessages.clear();
    // Two bytes cannot hold the 32-bit code; the message is refused without a text and without
    // hiding the window.
    EXPECT_FALSE(Dispatch(7, 151, PayloadBuilder().U16(5).Get()));
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
}

TEST_F(ItemFamiliesTest, SwapsAndBagSizes)
{
    m_kServices.m_kSlots = {{10, 1}, {20, 2}};
    // Each serial comes with the slot it is in now, and the two items trade places: 10 goes from
    // slot 1 to 2 and 20 from slot 2 to 1.
    ASSERT_TRUE(Dispatch(7, 63, PayloadBuilder().U16(10).U8(1).U16(20).U8(2).Get()));
    EXPECT_EQ(m_kServices.m_kSlots[10], 2);
    EXPECT_EQ(m_kServices.m_kSlots[20], 1);
    // Serial 99 is unknown, so the swap turns into a plain move: item 10 goes to slot 7 and the
    // slot it left, 2, is cleared. With both serials unknown, as below, the message is refused.
    ASSERT_TRUE(Dispatch(7, 63, PayloadBuilder().U16(10).U8(2).U16(99).U8(7).Get()));
    EXPECT_EQ(m_kServices.m_kSlots[10], 7);
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"clear 2"});
    EXPECT_FALSE(Dispatch(7, 63, PayloadBuilder().U16(98).U8(2).U16(99).U8(7).Get()));

    m_kServices.m_kLog.clear();
    // The extra slots are what exceeds the basic 18: 66 gives 48, 18 gives 0, and 5 is held at 0
    // instead of going negative.
    for (std::uint16_t usSize : {5, 18, 66})
        ASSERT_TRUE(Dispatch(7, 0, PayloadBuilder().U16(usSize).Get()));
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"extra 0", "extra 0", "extra 48"}));
    EXPECT_FALSE(Dispatch(7, 0, Bytes{5}));
}

TEST_F(ItemFamiliesTest, EquipmentAllPostsOneBackgroundCommandPerSlot)
{
    AddObject(new CAppUserActor(PLAYER_ID), PLAYER_ID);
    AddObject(new CAppNPCActor(NPC_ID, 2), NPC_ID);
    PayloadBuilder kAll;
    // The header is the result, the player's id and two filler bytes; 18 slot records of ten bytes
    // follow. The item codes run from 100, which ties each command to its record.
    kAll.U32(0).U32(PLAYER_ID).Fill(2);
    for (std::uint16_t i = 0; i < 18; ++i)
        kAll.U8(static_cast<std::uint8_t>(i)).U16(static_cast<std::uint16_t>(100 + i)).U16(5).Fill(4).U8(1);
    const Bytes kRecord = kAll.Get();
    ASSERT_TRUE(Dispatch(7, 50, kRecord));
    ASSERT_EQ(Queued(), 18u);
    EXPECT_EQ(m_kServices.m_iParts, 18);
    {
        CAppGlobalLockGuard kLock;
        // PeekLow leaves the command in the queue, so the count checked later is still 18. The
        // static_cast is unchecked and depends on the handler having posted nothing but equip
        // commands.
        auto* pkFirst = static_cast<CmdBackGroundEquipItem*>(CAppObjectCommandQueue::GetInstance()->PeekLow());
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(pkFirst->GetActorID(), PLAYER_ID);
        EXPECT_EQ(pkFirst->GetItemKind(), 0);
        EXPECT_EQ(pkFirst->GetItemCode(), 100);
        EXPECT_EQ(pkFirst->GetSlot(), 0);
        EXPECT_EQ(pkFirst->GetExtra(), 5);
    }

    // Refused and posting nothing: a non-player, a failed result, fewer than 18 slot records.
    Bytes kNPC = kRecord;
    // The object id starts at byte 4 with its low byte first. Replacing bytes 4 and 5 turns 0x1771
    // into 0x1389; the upper two bytes are zero in both ids.
    kNPC[4] = static_cast<std::uint8_t>(NPC_ID);
    kNPC[5] = static_cast<std::uint8_t>(NPC_ID >> 8);
    EXPECT_FALSE(Dispatch(7, 50, kNPC));
    Bytes kFailed = kRecord;
    // The result occupies the first four bytes, so a 1 here makes it non-zero and the record
    // counts as failed.
    kFailed[0] = 1;
    EXPECT_FALSE(Dispatch(7, 50, kFailed));
    EXPECT_FALSE(Dispatch(7, 50, Bytes(kRecord.begin(), kRecord.end() - 1)));
    EXPECT_EQ(Queued(), 18u);
}

TEST_F(ItemFamiliesTest, PickUpsAreSentOncePerTripleUntilAnswered)
{
    Connect();
    // A pick-up needs the avatar: the last check of this test tries a fresh triple without one and
    // is refused.
    AddAvatar();
    CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
    // The second and third arguments change places on the wire: the call (1, 2, 3) sends 1, 3, 2.
    const Bytes kPickup = PayloadBuilder().U32(1).U32(3).U32(2).Get();
    ASSERT_TRUE(pkGround->SendPickupItem(1, 2, 3));
    Expect(LOGIN_SERVER, 9, 60, PayloadBuilder().U16(80).Get()); // the pick-up social action goes first
    Expect(LOGIN_SERVER, 12, 170, kPickup);
    EXPECT_FALSE(pkGround->SendPickupItem(1, 2, 3));
    // Any answer lets the same triple go again and resets the last request to (10, -1, -1).
    EXPECT_FALSE(Dispatch(12, 171, PayloadBuilder().U32(9).U32(0).U32(0).Get()));
    // The last request is static state of the manager, read back through references; the reset to
    // values no request here uses is what lets the same triple pass again.
    std::uint32_t auiLast[3] = {};
    CAppGroundMsgProtocolManager::GetLastPickup(auiLast[0], auiLast[1], auiLast[2]);
    EXPECT_EQ(auiLast[0], 10u);
    EXPECT_EQ(auiLast[1], 0xFFFFFFFFu);
    EXPECT_EQ(auiLast[2], 0xFFFFFFFFu);
    ASSERT_TRUE(pkGround->SendPickupItem(1, 2, 3));
    Expect(LOGIN_SERVER, 9, 60, PayloadBuilder().U16(80).Get());
    Expect(LOGIN_SERVER, 12, 170, kPickup);

    // Drops: nothing above the item's amount or of 0.
    CAppNetItem kItem;
    kItem.m_usSerial = 77;
    kItem.m_usAmount = 5;
    kItem.m_ucType = 2;
    kItem.m_usIndex = 300;
    kItem.m_ucStorage = 1;
    // The item holds 5, so 6 is too many and 0 is nothing; 5, the full amount, is accepted.
    EXPECT_FALSE(pkGround->SendDropItem(kItem, 6));
    EXPECT_FALSE(pkGround->SendDropItem(kItem, 0));
    ASSERT_TRUE(pkGround->SendDropItem(kItem, 5));
    Expect(LOGIN_SERVER, 12, 150, PayloadBuilder().U32(0).U16(77).U16(5).U8(2).U16(300).U8(1).U8(0).Get());
    ExpectNothingBefore(2);

    // The answers' messages.
    EXPECT_FALSE(Dispatch(12, 171, PayloadBuilder().U32(0).U32(40).U32(2).Get()));
    // The pick-up answer handler returns false for success and failure alike, so its effect is
    // checked through the recorded loot and messages.
    EXPECT_FALSE(Dispatch(12, 171, PayloadBuilder().U32(6).U32(0).U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"loot 40 2"});
    // The messages were not cleared during this test, so these two are all that it has shown up to
    // here.
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"CANNOTPICKUPITEM", "INVENFULL_COMMON_MSG1"}));
    SetAvatar(nullptr);
    EXPECT_FALSE(pkGround->SendPickupItem(4, 5, 6));
}

TEST_F(ItemFamiliesTest, RenamesFollowTheNameRule)
{
    Connect();
    CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get();
    struct Case
    {
        const char* m_pcName;
        const char* m_pcShown;
    };
    // A space and the text "NULL" inside a name lead to the same message. The last name has 14
    // letters, one more than the 13 accepted further down.
    const Case akRefused[] = {{"", "CHARCREATE_NAME_NON_MSG"},
                              {"Ann Lee", "CHARCREATE_NAME_GAP_ERR_MSG"},
                              {"xNULLx", "CHARCREATE_NAME_GAP_ERR_MSG"},
                              {"ABCDEFGHIJKLMN", "CHARCREATE_NAME_LENGTH_MSG"}};
    for (const Case& kCase : akRefused)
    {
        m_kServices.m_kMessages.clear();
        EXPECT_FALSE(pkUse->SendCharRename(1, 2, kCase.m_pcName));
        EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{kCase.m_pcShown}) << kCase.m_pcName;
    }
    // A rename answer without a request is refused.
    EXPECT_FALSE(Dispatch(15, 36, PayloadBuilder().U32(0).Get()));

    ASSERT_TRUE(pkUse->SendCharRename(1, 2, "ABCDEFGHIJKLM"));
    Expect(LOGIN_SERVER, 15, 35,
           Join(PayloadBuilder().U8(1).U16(2).Get(), PayloadBuilder().Name("ABCDEFGHIJKLM").Get()));
    ExpectNothingBefore(3);
    // The answer carries only a result, so the name comes from the one remembered at the request.
    // Success gives it to the avatar and empties the pending name, which is why a second answer is
    // refused.
    ASSERT_TRUE(Dispatch(15, 36, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"name ABCDEFGHIJKLM"});
    EXPECT_TRUE(CAppUseMsgProtocolManager::GetPendingName().empty());
    EXPECT_FALSE(Dispatch(15, 36, PayloadBuilder().U32(0).Get()));
    // The pet's needs a summoned pet.
    m_kServices.m_kMessages.clear();
    EXPECT_FALSE(pkUse->SendPetRename(1, 2, "Rex"));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"line PET_NP_SUMMONS_MSG1"});
}

TEST_F(ItemFamiliesTest, ClassChangeOfAnotherPlayerChangesOnlyThatPlayer)
{
    AddObject(new CAppUserActor(PLAYER_ID), PLAYER_ID);
    AddObject(new CAppNPCActor(NPC_ID, 2), NPC_ID);
    SetAvatarObjectID(OWN_ID);
    ASSERT_TRUE(Dispatch(15, 54, PayloadBuilder().U32(0).U32(PLAYER_ID).U32(0x44332211).Get()));
    // The word 0x44332211 travels as 17, 34, 51, 68 in decimal, so taking bytes 2, 0, 3, 1 gives
    // 51, 17, 68, 34.
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"class 6001 51 17 68 34"}); // bytes 2, 0, 3, 1
    EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"landlevelup"});
    EXPECT_FALSE(Dispatch(15, 54, PayloadBuilder().U32(0).U32(NPC_ID).U32(1).Get()));
    EXPECT_FALSE(Dispatch(15, 54, PayloadBuilder().U32(0).U32(4040).U32(1).Get()));
    // The result is looked at before the object: id 4040 is not registered, yet the message is
    // taken.
    EXPECT_TRUE(Dispatch(15, 54, PayloadBuilder().U32(1).U32(4040).U32(1).Get())); // a failed result is ignored
    // The own character's feature value changes; without its equipment appearance the handler answers false.
    AddAvatar();
    EXPECT_FALSE(Dispatch(15, 54, PayloadBuilder().U32(0).U32(OWN_ID).U32(7).Get()));
    // The feature value was already passed on when the handler answered false, so a false answer
    // does not mean that nothing changed.
    EXPECT_EQ(m_kServices.m_kLog.back(), "feature 7");
}

TEST_F(ItemFamiliesTest, LinksAndInventoryModes)
{
    // The message holds the item's serial, its link type and an index. Type 23 goes to the shell
    // link, which drops the index, while type 24 keeps it: index 2, serial 6.
    ASSERT_TRUE(Dispatch(16, 3, PayloadBuilder().U16(5).U32(23).U8(0).Get()));
    ASSERT_TRUE(Dispatch(16, 3, PayloadBuilder().U16(6).U32(24).U8(2).Get()));
    ASSERT_TRUE(Dispatch(16, 3, PayloadBuilder().U16(7).U32(22).U8(1).Get())); // type 22: nothing
    EXPECT_FALSE(Dispatch(16, 3, PayloadBuilder().U16(8).U32(38).U8(3).Get()));
    EXPECT_EQ(m_kServices.m_kLog, (std::vector<std::string>{"shell 5", "link 2 6 24"}));

    struct ModeCase
    {
        std::uint32_t m_uiResult;
        std::uint32_t m_uiMode;
        bool m_bTaken;
        std::int32_t m_iLayout;
    };
    // Modes 6, 8 and 4 select layouts 1, 2 and 0. A row that is not taken expects the layout of
    // the row before it, so the order of the rows matters.
    const ModeCase akModes[] = {{0, 6, true, 1}, {0, 5, false, 1}, {0, 8, true, 2}, {1, 4, false, 2}, {0, 4, true, 0}};
    for (const ModeCase& kCase : akModes)
    {
        EXPECT_EQ(Dispatch(16, 11, PayloadBuilder().U32(kCase.m_uiResult).U32(kCase.m_uiMode).Get()), kCase.m_bTaken);
        EXPECT_EQ(m_kServices.m_iLayout, kCase.m_iLayout) << kCase.m_uiMode;
    }
}

TEST_F(ItemFamiliesTest, TheEquipmentAnswerOpensTheEquipmentView)
{
    // The view's window with its title and 18-slot icon set, bound as the game's layouts bind it.
    UIObjectBase::SetScreenSize(1024, 768);
    NiRefPtr<UIForm> spWindow = new UIForm;
    spWindow->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_USER_EQUIP_VIEW"));
    spWindow->SetSize(200, 150);
    NiRefPtr<UIStaticText> spTitle = new UIStaticText;
    spTitle->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_USER_EQUIP_VIEW_TITLE"));
    spTitle->SetSize(180, 16);
    spTitle->SetFont("TestSans", 12);
    NiRefPtr<UIIconSet> spIcons = new UIIconSet;
    spIcons->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_USER_EQUIP_VIEW_ICONSET"));
    for (std::int16_t i = 0; i < 18; ++i)
        spIcons->AddSlotRect(UIRect(std::int16_t(32 * i), 0, std::int16_t(32 * i + 30), 30));
    spWindow->AddChildNode(spTitle);
    spWindow->AddChildNode(spIcons);
    // The form, with its children and registered ids in place, is handed to the UI manager before
    // Bind, so the view system has a window to bind to.
    CAppUIManager::GetInstance()->AddForm(2, spWindow);
    CAppUserEquipViewSystem::GetInstance()->Bind();
    EXPECT_FALSE(spWindow->IsShow());
    // The message carries only the player's id; the title shown later is the name of the
    // registered actor.
    AddObject(new CAppUserActor(PLAYER_ID), PLAYER_ID)->SetName("Wanderer");

    // A failed result still counts as handled, so the return value is true and only the window's
    // state tells the two answers apart.
    EXPECT_TRUE(Dispatch(7, 191, PayloadBuilder().U32(3).U32(PLAYER_ID).U32(0).Get())); // failed: stays shut
    EXPECT_FALSE(spWindow->IsShow());
    EXPECT_TRUE(Dispatch(7, 191, PayloadBuilder().U32(0).U32(PLAYER_ID).U32(0).Get()));
    EXPECT_TRUE(spWindow->IsShow());
    EXPECT_STREQ(spTitle->GetText(), "Wanderer");

    // TearDown does not touch these singletons, so the test drops them itself, the view system
    // ahead of the UI manager that holds its window. The checks above are all EXPECT, which lets
    // the test run on to this cleanup even when one of them fails.
    CAppUserEquipViewSystem::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppFontManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIObjectBase::SetScreenSize(0, 0);
}
} // namespace itemfamilytest
