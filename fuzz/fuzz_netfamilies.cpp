// Fuzzes the handlers of the world's message families through the network manager's handler table, then uses
// what they stored: the main-actor HUD's map, placement and avatar, the login flow's state, the chat lines, the
// objects the position family's commands built, the drops and area names it handed on, the records the act
// family's commands were given, the wind the notice family set, the items, ships, skills, skill points and
// cooldowns the download's blocks handed on, the fleet, dock and removed parts of the ship family, the fishing
// flag and kept catch, the map's marker lists, the party's members and the main-actor HUD's kept values, the own
// guild's data, what the guild, guild-war and battle systems were handed and the battle commands of lane 1.
//
// Input: byte 0 chooses the family (17 download, 5 position, 6 act, 9 chat, 14 ship, 18 notice, 7 item, 8
// parameter, 12 ground item, 15 item use, 16 item link, 33 level trial, 29 fishing, 11 party, 25 war, 27 guild, 80
// guild war, 35 bank, 36 item fusion, any other value: a family without handlers; bit 7 sets the download's, the
// chat's, the ship's, the level trial's and the bank's suspension flags), byte 1 the subtype; the rest is the payload.
// Families 10 trade, 13 quest, 24 mail, 26 friend and 28 free market reach one sink of their services (bit 7 also sets
// the quest family's suspension flag). Ship inputs run in the world type of the subtype's low two bits (land, port,
// sea, dock), with the dock's slot 0 current, so the dock and port branches run too. The item families' game systems
// are a sink that uses every value and record they are given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAreaNameMessage.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppBattleServices.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppChattingSystem.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppDownGameServicesStub.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppFishingSystem.h"
#include "CAppFontManager.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppGlobalLock.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppGroundObjectManager.h"
#include "CAppGuildInfo.h"
#include "CAppGuildServices.h"
#include "CAppGuildWarServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemNetServicesStub.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLevelTrialSystem.h"
#include "CAppLoginSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapMarkerStore.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppPetServicesStub.h"
#include "CAppPetSystem.h"
#include "CAppPetWindowServices.h"
#include "CAppPortShipDisplay.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppShipBase.h"
#include "CAppShipControlHud.h"
#include "CAppShipData.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppUserActor.h"
#include "CTimerCommandMgr.h"
#include "CmdAct.h"
#include "CmdPlayerAllInfo.h"
#include "CmdSkillBuff.h"
#include "FuzzBankFusionSinks.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "QuestSystemFuzz.h"
#include "SocialServicesFuzz.h"

namespace
{
// Counts the boxes instead of showing them.
class CountingBoxes : public CAppNetMessageBox
{
public:
    // Measuring both texts reads them up to their terminators, so a text without one shows up as a
    // read past its end. The answer is 1 for each box.
    std::int32_t Show(const char* pcTitle, const char* pcText, std::int32_t, bool, const char*, bool) override
    {
        m_stBytes += std::strlen(pcTitle) + std::strlen(pcText);
        return 1;
    }
    void Close(std::int32_t) override {}
    void ShowSystem(const char* pcCaption, const char* pcText) override
    {
        m_stBytes += std::strlen(pcCaption) + std::strlen(pcText);
    }
    // A running total over all inputs; it is added to the global sink and not reset.
    std::size_t m_stBytes = 0;
};

// The item families' game systems: every text, value and record handed over is used.
class SinkItemServices : public CAppItemNetServicesStub
{
public:
    // Reads the key up to its terminator and takes the size of each argument. An empty argument
    // list adds nothing beyond the key.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stSum += std::strlen(pcKey);
        for (const std::string& kArg : kArgs)
            m_stSum += kArg.size();
    }
    void ShowSystemLine(const char* pcKey, bool) override { m_stSum += std::strlen(pcKey); }
    void PlayEventSound(const char* pcName) override { m_stSum += std::strlen(pcName); }
    // The buff and skill-state messages become the real buff commands, as the client's link builds them: the own
    // run at once, the others wait in the low lane, which the harness runs after the message.
    void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) override
    {
        m_stSum += kBuff.m_uiObjectID + kBuff.m_usValue + static_cast<std::size_t>(kBuff.m_iCaster);
        CmdAddBuf kCommand;
        kCommand.SetInfo(kBuff.m_uiObjectID, kBuff.m_usValue, kBuff.m_sBuffID, kBuff.m_ucKind, kBuff.m_fTime,
                         kBuff.m_ucExtra, kBuff.m_iCaster);
        CmdAddBuf::Dispatch(kCommand, bOwn);
    }
    // Takes the same way as AddBuff: the values are summed, then a real command is filled and
    // dispatched, with bOwn choosing between running at once and waiting in the low lane.
    void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond, std::uint8_t ucActType,
                    std::uint16_t usActIndex, bool bOwn) override
    {
        m_stSum += uiObjectID + uiValue + ucSecond + ucActType + usActIndex;
        CmdDelBuf kCommand;
        kCommand.SetInfo(uiObjectID, static_cast<std::int32_t>(uiValue), ucSecond, ucActType, usActIndex);
        CmdDelBuf::Dispatch(kCommand, bOwn);
    }
    void AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID, std::int32_t iLast,
                 bool bOwn) override
    {
        CmdAddResp kCommand;
        // The command takes a flag here, so every nonzero iLast counts as true, negative values
        // included.
        kCommand.SetInfo(uiObjectID, ucKind, sID, iLast != 0);
        CmdAddResp::Dispatch(kCommand, bOwn);
    }
    void RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID, bool bOwn) override
    {
        CmdDelResp kCommand;
        kCommand.SetInfo(uiObjectID, ucKind, usID);
        CmdDelResp::Dispatch(kCommand, bOwn);
    }
    void SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool) override
    {
        m_stSum += uiObjectID ^ uiValue;
    }
    void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) override { m_stSum += uiIndex ^ uiValue; }
    void SetCharStats(const char* pcRecord, std::uint32_t uiSize) override { Use(pcRecord, uiSize); }
    void SkillWindowEvent(std::int32_t, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC, const char* pcBlock,
                          std::uint32_t uiBlockSize) override
    {
        m_stSum += uiA + uiB + uiC;
        Use(pcBlock, uiBlockSize);
    }
    // The pet messages reach the real pet system, with a combat pet summoned.
    void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override
    {
        Use(pcMsg, uiLength);
        CAppPetSystem* pkPet = CAppPetSystem::GetInstance();
        // The pet is set again only when none is there, so a message that removed it does not
        // leave later pet messages without one. The ID is the one GetOwnPetID reports.
        if (pkPet->GetPetID() == CAppPetSystem::NO_PET)
            pkPet->SetPet(900, 7, nullptr);
        // Runs after the pet is set, and the stat words are read after it, so they show what the
        // message left behind.
        pkPet->OnServerMessage(iFamily, iSubtype, pcMsg, uiLength);
        for (std::int32_t i = 0; i < CAppPetSystem::STAT_WORDS; ++i)
            m_stSum += static_cast<std::uint32_t>(pkPet->GetStatWord(i));
    }
    std::uint32_t GetOwnPetID() override { return 900; }
    // Odd serials count as held and even ones as not held, so the input itself chooses the answer:
    // 5 is found, 4 is not.
    bool HasItem(std::uint16_t usSerial) override { return (usSerial & 1) != 0; }
    bool AddItem(const CAppNetItem& kItem) override
    {
        Use(kItem.m_pcRecord, kItem.m_uiRecordSize);
        // The record is read in full before the answer; an item with amount 0 is refused, so
        // callers also meet a failed add.
        return kItem.m_usAmount != 0;
    }
    // Another player's full information applied as the loader lane would, to whatever object the families made.
    void PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize) override
    {
        Use(pcRecord, uiSize);
        CmdRecvPlayerAllInfoResult kCommand;
        // A record that SetData refuses is not executed. The object lookup below runs in both
        // cases, with whatever ID the command then holds.
        if (kCommand.SetData(pcRecord, uiSize))
            kCommand.Execute();
        CAppObjectBase* pkObject = CAppObjectRegistry::GetInstance()->GetObject(kCommand.GetObjectID());
        // An object of another kind gives a null cast and skips the loop. For a user actor each
        // equipment slot's state is read back after the command has run.
        if (const CAppUserActor* pkActor = NiCastTo<CAppUserActor>(pkObject))
            for (std::int32_t iSlot = 0; iSlot < CmdRecvPlayerAllInfoResult::EQUIP_SLOTS; ++iSlot)
                m_stSum += pkActor->GetAppearanceValue() + pkActor->GetPartState(iSlot);
    }
    void SetShipNameValue(std::uint32_t, const char* pcName, std::uint32_t uiValue) override
    {
        m_stSum += std::strlen(pcName) + uiValue;
    }
    bool ServiceAnswer(std::int32_t, std::int32_t, const char* pcMsg, std::uint32_t uiLength) override
    {
        Use(pcMsg, uiLength);
        // An empty message counts as not answered and every other one as answered, so both results
        // can be reached through the payload length.
        return uiLength != 0;
    }
    void ShowPanelTargetName(const char* pcName) override { m_stSum += std::strlen(pcName); }
    void SetExtraSlots(std::int32_t iExtra) override { m_stSum += static_cast<std::size_t>(iExtra); }

    // Unsigned, so the additions may wrap without undefined behaviour. It grows over the whole run
    // and is not cleared between inputs.
    std::size_t m_stSum = 0;

private:
    // Touches each byte of the range, so a length larger than the data behind it is noticed. A
    // null pointer reads nothing, whatever the size. The cast makes a byte of 0xFF add 255 instead
    // of a negative value.
    void Use(const char* pcBytes, std::uint32_t uiSize)
    {
        for (std::uint32_t i = 0; pcBytes && i < uiSize; ++i)
            m_stSum += static_cast<std::uint8_t>(pcBytes[i]);
    }
};

// Holds the items of one input; position 7 is always taken, so refused records reach the second pass.
class FuzzItemHolder : public CAppItemHolder
{
public:
    // Searches the placed items one by one. A refused item is not among them, so its serial does
    // not count as held.
    bool HasItemSerial(std::uint16_t usSerial) override
    {
        for (const auto& spItem : m_kItems)
            if (spItem->GetSerial() == usSerial)
                return true;
        return false;
    }
    // On true the holder owns the item and deletes it when cleared; on false the pointer stays
    // with the caller. Position 7 is the sole reason for refusal, so two items may share another
    // position or a serial.
    bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usPosition) override
    {
        if (usPosition == 7)
            return false;
        pkItem->SetStorage(ucStorage);
        pkItem->SetSlot(usPosition);
        m_kItems.emplace_back(pkItem);
        return true;
    }
    // Sole owner of the placed items. FindItemByInvenIndex hands out plain pointers to them, which
    // are valid until UseAndClear empties the list.
    std::vector<std::unique_ptr<CAppItemBase>> m_kItems;
};

// The game systems behind the download's blocks. The holders are emptied after each input, while
// the ten ships live as long as the harness, so what one input writes to a ship is still there for
// the next.
class FuzzDownServices : public CAppDownGameServicesStub
{
public:
    // The repeat list reaches the real quest system.
    void SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes) override
    {
        CAppQuestSystem::GetInstance()->SetRepeatQuests(iCount, pcEntries, uiBytes);
    }
    // After the engine started: the ship data come from its heap.
    void CreateShips()
    {
        for (CAppShipDataPtr& spShip : m_aspShips)
            spShip = new CAppShipData;
    }
    CAppItemHolder& GetInventory() override { return m_kInventory; }
    // Looks through the inventory and not the banks. The first item with the index wins when
    // several share it, the holder keeps ownership, and no match gives null.
    CAppItemBase* FindItemByInvenIndex(std::uint8_t ucIndex) override
    {
        for (const auto& spItem : m_kInventory.m_kItems)
            if (spItem->GetInvenIndex() == ucIndex)
                return spItem.get();
        return nullptr;
    }
    // Reads through each pointer of the list, so an entry whose item has already been deleted is
    // noticed here.
    void RebuildSerialMap(const std::vector<CAppItemBase*>& kItems) override
    {
        for (CAppItemBase* pkItem : kItems)
            m_stSum += pkItem->GetSerial();
    }
    CAppItemHolder& GetBank(bool bShared) override { return m_akBanks[bShared ? 1 : 0]; }
    // Slots 0 to 9 have a ship and 10 to 255 give null, so callers are tested with a slot byte out
    // of range. CreateShips has to run first, or the valid slots give null too.
    CAppShipData* GetShipData(std::uint8_t ucSlot) override { return ucSlot < 10 ? m_aspShips[ucSlot] : nullptr; }
    // Reads the name up to its terminator and then each part slot with its fusion value, so all of
    // the ship's part entries are visited after a change.
    void CheckShip(CAppShipData* pkShip) override
    {
        m_stSum += std::strlen(pkShip->GetName()) + static_cast<std::size_t>(pkShip->GetMaxDurability());
        for (std::int32_t iSlot = 0; iSlot < CAppShipData::SLOT_CNT; ++iSlot)
            m_stSum += pkShip->GetPartItem(iSlot) + static_cast<std::size_t>(pkShip->GetPartFusionValue(9, iSlot));
    }

    void LearnSkill(std::int32_t iActType, std::uint8_t ucSlot, std::uint16_t usRow) override
    {
        m_stSum += static_cast<std::size_t>(iActType) + ucSlot + usRow;
    }
    // Reads two entries from each array, so both pointers must refer to at least two values. Each
    // entry is widened before the addition, which keeps two large signed numbers from overflowing.
    void SetSkillPoints(const std::int32_t* piPoints, const std::uint8_t* pucResetPoints) override
    {
        m_stSum += static_cast<std::size_t>(piPoints[0]) + static_cast<std::size_t>(piPoints[1]) + pucResetPoints[0] +
                   pucResetPoints[1];
    }
    void ApplySkillCooldown(std::uint8_t ucKey, std::uint32_t uiRemainingMs) override
    {
        m_stSum += ucKey + static_cast<std::size_t>(uiRemainingMs);
    }

    // Uses every item the input left and empties the holders for the next one.
    std::size_t UseAndClear()
    {
        // Starts from what the service calls added since the last clear; the items are added on
        // top.
        std::size_t stSum = m_stSum;
        for (FuzzItemHolder* pkHolder : {&m_kInventory, &m_akBanks[0], &m_akBanks[1]})
        {
            for (const auto& spItem : pkHolder->m_kItems)
                stSum += spItem->GetSerial() + spItem->GetAmount() + spItem->GetSlot() +
                         static_cast<std::size_t>(spItem->GetFusionOptionValue(9) + spItem->GetSealOptionCount());
            // Deletes the items. The destructor of the harness relies on this to have them gone
            // before the item factory is destroyed.
            pkHolder->m_kItems.clear();
        }
        // Reset because the sum is returned: the caller adds it to the sink, and keeping it would
        // count it again with the next input.
        m_stSum = 0;
        return stSum;
    }

    FuzzItemHolder m_kInventory;
    FuzzItemHolder m_akBanks[2];
    CAppShipDataPtr m_aspShips[10];
    std::size_t m_stSum = 0;
};

// Global because the registered commands hold no pointer to the harness. It keeps growing over the
// run.
std::size_t g_stActBytes = 0;

// Stands in for the act family's result commands: reads every byte of the record it was given when it runs.
class CmdFuzzActRecord : public CAppCommandBase
{
    AppDeclareCommand(CmdFuzzActRecord, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        // Copies the record, since the command may run after the message buffer is gone. The copy
        // itself already reads all uiSize bytes, so a wrong size is noticed here and not first in
        // Execute.
        m_kRecord.assign(static_cast<const std::uint8_t*>(pvData), static_cast<const std::uint8_t*>(pvData) + uiSize);
        return true;
    }
    std::int32_t Execute() override
    {
        for (std::uint8_t ucByte : m_kRecord)
            g_stActBytes += ucByte;
        return 0;
    }

private:
    std::vector<std::uint8_t> m_kRecord;
};

// The guild systems: every text and value they are handed is used; they keep one member and one applicant.
class SinkGuildServices : public CAppGuildServices
{
public:
    // The calls that get a raw message read all of it through Bytes, and those that get strings go
    // through Text. Calls without data only count themselves, so each leaves a trace in the sum.
    void OnCreateGuildResult(const char* pMsg, std::uint32_t uiLength) override { Bytes(pMsg, uiLength); }
    void OnGuildListPageLoaded() override { ++m_stSum; }
    // Reports success whatever the bytes hold, so the caller goes on as after a good load. The
    // same holds for the member and candidate lists.
    bool LoadGuildRecord(const char* pMsg, std::uint32_t uiLength, bool bSendBlocked) override
    {
        Bytes(pMsg, uiLength);
        m_stSum += bSendBlocked;
        return true;
    }
    bool LoadMemberList(const char* pMsg, std::uint32_t uiLength) override
    {
        Bytes(pMsg, uiLength);
        return true;
    }
    bool LoadCandidateList(const char* pMsg, std::uint32_t uiLength) override
    {
        Bytes(pMsg, uiLength);
        return true;
    }
    void ResetGuild() override { ++m_stSum; }
    void SetLeaveLock(bool bLocked) override { m_stSum += bLocked; }
    void ApplySelectedEmblem() override { ++m_stSum; }
    void OnJoinAskSent() override { ++m_stSum; }
    void ShowInviteAsk(std::uint32_t uiFirst, std::uint32_t uiSecond, const std::string& kInviter,
                       const std::string& kGuild) override
    {
        m_stSum += uiFirst + uiSecond + Text(kInviter) + Text(kGuild);
    }
    void OnInviteResult(std::uint32_t uiResult, const std::string& kName) override
    {
        m_stSum += uiResult + Text(kName);
    }
    void ShowTransferAsk(const std::string& kName) override { m_stSum += Text(kName); }
    void ShowGuildIntroduce(std::uint32_t uiID, const std::string& kText) override { m_stSum += uiID + Text(kText); }
    void RefreshGuildView() override { ++m_stSum; }
    void ShowGuildView(bool bShow) override { m_stSum += bShow; }
    void ReleaseAll() override { ++m_stSum; }
    void OnUpgraded() override { ++m_stSum; }
    // Reports an open dialog each time, so code that asks first takes its open-dialog path.
    bool IsNpcDialogOpen() override { return true; }
    void SetNpcDialogScript(std::int32_t iStage, const char* pcKey) override
    {
        m_stSum += static_cast<std::uint32_t>(iStage) + std::strlen(pcKey);
    }
    void AddListEntry(const CAppGuildListEntry& kEntry) override
    {
        m_stSum += kEntry.m_uiGuildID + Text(kEntry.m_kName) + Text(kEntry.m_kMaster);
    }
    void RemoveListEntry(std::uint32_t uiID) override { m_stSum += uiID; }
    // Hands out the kept member itself, not a copy, so a caller's changes stay in it. After
    // members 5 and then 8 are added, 5 gives null and 8 gives the entry. Before the first
    // AddMember the ID of the default entry is compared.
    CAppGuildMember* FindMember(std::uint32_t uiID) override { return uiID == m_kMember.m_uiID ? &m_kMember : nullptr; }
    void AddMember(const CAppGuildMember& kMember) override { m_kMember = kMember; }
    // Adds the ID and leaves the kept member in place, so it can still be found after a removal,
    // also by later inputs. RemoveCandidate does the same for the applicant.
    void RemoveMember(std::uint32_t uiID) override { m_stSum += uiID; }
    void ClearMembers() override { ++m_stSum; }
    // Reads the kept member's name and class, and so meets the values the family's handlers wrote
    // through the pointer from FindMember.
    void RefreshMemberList() override { m_stSum += Text(m_kMember.m_kName) + m_kMember.m_uiClass; }
    void RequestMemberList() override { ++m_stSum; }
    void CloseMemberWindows() override { ++m_stSum; }
    // Uses the same test as FindMember, so a member counts as shown exactly when it can be found.
    bool IsMemberShown(std::uint32_t uiID) override { return uiID == m_kMember.m_uiID; }
    void ShowMemberInfo(std::uint32_t uiID, const std::string& kText) override { m_stSum += uiID + Text(kText); }
    void ShowChannelError() override { ++m_stSum; }
    // Works as FindMember does: one applicant is kept, each AddCandidate replaces it, and the
    // pointer refers to the kept entry.
    CAppGuildCandidate* FindCandidate(std::uint32_t uiID) override
    {
        return uiID == m_kCandidate.m_uiID ? &m_kCandidate : nullptr;
    }
    void AddCandidate(const CAppGuildCandidate& kCandidate) override { m_kCandidate = kCandidate; }
    void RemoveCandidate(std::uint32_t uiID) override { m_stSum += uiID; }
    void ClearCandidates() override { ++m_stSum; }
    void RequestCandidateList() override { ++m_stSum; }
    void ShowCandidateText(std::uint32_t uiID, const std::string& kText) override { m_stSum += uiID + Text(kText); }
    void HideGuildDisplay(std::uint32_t uiID) override { m_stSum += uiID; }

    std::size_t m_stSum = 0;
    CAppGuildMember m_kMember;
    CAppGuildCandidate m_kCandidate;

private:
    // There is no null test, unlike in the item sink, so a null pointer is acceptable only with
    // length 0.
    void Bytes(const char* pc, std::uint32_t uiLength)
    {
        for (std::uint32_t i = 0; i < uiLength; ++i)
            m_stSum += static_cast<std::uint8_t>(pc[i]);
    }
    // Uses the length and the last character; "abc" gives 3 + 99 = 102. The test for an empty
    // string is needed because back() on one is undefined.
    static std::size_t Text(const std::string& kText) { return kText.size() + (kText.empty() ? 0 : kText.back()); }
};

// The guild-war system: reads every byte of each checked record it is handed, as it would.
class SinkGuildWarServices : public CAppGuildWarServices
{
public:
// Each use defines one override that reads the whole record and returns true. Because of the
// override keyword, a name or signature that does not match the base class fails to compile
// instead of adding a method nobody calls.
#define FUZZ_GUILD_WAR_SINK(name)                                                                                      \
    bool name(const char* pMsg, std::uint32_t uiLength) override                                                       \
    {                                                                                                                  \
        for (std::uint32_t i = 0; i < uiLength; ++i)                                                                   \
            m_stSum += static_cast<std::uint8_t>(pMsg[i]);                                                             \
        return true;                                                                                                   \
    }
    FUZZ_GUILD_WAR_SINK(OnReservationResult)
    FUZZ_GUILD_WAR_SINK(OnReservationCancelResult)
    FUZZ_GUILD_WAR_SINK(OnInstanceServerReservateInfo)
    FUZZ_GUILD_WAR_SINK(OnTerritoryInfo)
    FUZZ_GUILD_WAR_SINK(OnWarPhaseSync)
    FUZZ_GUILD_WAR_SINK(OnWarPhase)
    FUZZ_GUILD_WAR_SINK(OnWarEntrance)
    FUZZ_GUILD_WAR_SINK(OnRebirth)
    FUZZ_GUILD_WAR_SINK(OnResurrect)
    FUZZ_GUILD_WAR_SINK(OnPointEffect)
    FUZZ_GUILD_WAR_SINK(PrintMessage_ObtainScoreBy)
    FUZZ_GUILD_WAR_SINK(CallChangePointOwnerShip)
    FUZZ_GUILD_WAR_SINK(CallDie)
    FUZZ_GUILD_WAR_SINK(OnWarGuilds)
    FUZZ_GUILD_WAR_SINK(OnWarResult)
    FUZZ_GUILD_WAR_SINK(OnTerritoryList)
    FUZZ_GUILD_WAR_SINK(OnTaxRateChanged)
    FUZZ_GUILD_WAR_SINK(OnTaxInfo)
    FUZZ_GUILD_WAR_SINK(OnTaxDrawout)
    FUZZ_GUILD_WAR_SINK(OnTaxRates)
    FUZZ_GUILD_WAR_SINK(OnReservationState)
    FUZZ_GUILD_WAR_SINK(OnHomeServer)
#undef FUZZ_GUILD_WAR_SINK
    void WarpHome() override
    {
        // The three calls without a record have nothing to read and are only counted.
        ++m_stSum;
    }
    void OnBattleServerDead() override
    {
        ++m_stSum;
    }
    void ClearAreaName() override
    {
        ++m_stSum;
    }
    std::size_t m_stSum = 0;
};

// The request notices and the battle system: every value and member entry of the commands.
class SinkBattleServices : public CAppBattleServices
{
public:
    void AddRequestNotice(const CAppBattleNotice& kNotice) override
    {
        // The rate is compared and not converted, because turning a NaN or a huge float into an
        // integer is undefined. The comparison adds 0 or 1 for every value, and a NaN adds 1.
        m_stSum += kNotice.m_auiValues[0] + kNotice.m_auiValues[2] + static_cast<std::size_t>(kNotice.m_fRate != 0.0f);
    }
    std::size_t m_stSum = 0;
};

// Gives the real pet system one equipped pet backed by a plain byte buffer. What the pet system
// writes into the record stays there for later inputs, because the constructor runs once.
class FuzzPetServices : public CAppPetServicesStub
{
public:
    FuzzPetServices()
    {
        const std::int32_t iCombat = 2, iSummoned = 1;
        // Copied bytewise, because an offset into a byte array need not be aligned for a 32-bit
        // value.
        std::memcpy(m_aucRecord + CAppPetRecord::FORM, &iCombat, 4);
        std::memcpy(m_aucRecord + CAppPetRecord::CONDITION, &iSummoned, 4);
        m_aucRecord[CAppPetRecord::LEVEL] = 3;
    }
    bool HasAvatar() override { return true; }
    const std::uint8_t* GetEquippedPetRecord() override { return m_aucRecord; }
    bool WriteEquippedPetRecord(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiSize) override
    {
        // The offset is tested first, so the subtraction cannot wrap. Adding offset and size
        // instead could overflow: offset 8 with size 0xFFFFFFFC would sum to 4 and pass. A write
        // that ends exactly at SIZE is accepted.
        if (uiOffset > CAppPetRecord::SIZE || uiSize > CAppPetRecord::SIZE - uiOffset)
            return false;
        std::memcpy(m_aucRecord + uiOffset, pvData, uiSize);
        return true;
    }
    // Reports the same form, 2, that the constructor puts into the record. The answer is fixed and
    // does not follow later writes to the record.
    bool GetEquippedPetKind(std::int32_t& iForm, std::int32_t& iAttackKind) override
    {
        iForm = 2;
        iAttackKind = 1;
        return true;
    }
    std::uint8_t m_aucRecord[CAppPetRecord::SIZE] = {};
};

// Stands in for the pet window: it reads each text up to its terminator, reduces the numbers to a
// sum, and gives answers that let the pet system take both its success and its failure paths.
class FuzzPetWindow : public CAppPetWindowServices
{
public:
    void SetBar(const char* pcBar, float fMaximum, float fValue) override
    {
        // A float outside the integer's range must not be converted, so values from 1e9 up, zero
        // and negatives count as 0. A NaN fails both comparisons and also gives 0. A value of
        // 250.5 adds 250.
        m_stSum += std::strlen(pcBar) + static_cast<std::size_t>(fMaximum > 0 && fMaximum < 1e9f ? fMaximum : 0) +
                   static_cast<std::size_t>(fValue > 0 && fValue < 1e9f ? fValue : 0);
    }
    void SetControlState(const char* pcName, std::int32_t iState) override
    {
        m_stSum += std::strlen(pcName) + static_cast<std::uint32_t>(iState);
    }
    void ShowControl(const char* pcName, bool bShow) override { m_stSum += std::strlen(pcName) + bShow; }
    void SetControlAlpha(const char* pcName, float fAlpha) override
    {
        m_stSum += std::strlen(pcName) + static_cast<std::size_t>(fAlpha > 0 && fAlpha < 2 ? 1 : 0);
    }
    void FillBuffIcons(std::uint32_t uiObjectID, const char* pcBuffs, const char* pcDebuffs,
                       std::uint32_t uiSlots) override
    {
        // Both lists are measured as strings, so each must be non-null and terminated, even when
        // empty.
        m_stSum += uiObjectID + std::strlen(pcBuffs) + std::strlen(pcDebuffs) + uiSlots;
    }
    // Grows with the level: level 3 gives 3000, and level 0 or below gives 0. Callers therefore
    // meet a zero amount for a level out of range and a positive one for each level from 1.
    double GetPetLevelExp(std::int32_t iLevel) override { return iLevel <= 0 ? 0.0 : 1000.0 * iLevel; }
    void PlayEventSound(const char* pcName) override { m_stSum += std::strlen(pcName); }
    void AttachPetEffect(std::uint32_t uiPetID, const char* pcFile) override
    {
        m_stSum += uiPetID + std::strlen(pcFile);
    }
    void SetPetActorValues(std::uint32_t uiPetID, std::int32_t iMaxHP, std::int32_t iHP, std::int32_t iMaxMP,
                           std::int32_t iMP) override
    {
        // The four values come together by exclusive or, which cannot overflow as a signed sum
        // could.
        m_stSum += uiPetID + static_cast<std::uint32_t>(iMaxHP ^ iHP ^ iMaxMP ^ iMP);
    }
    bool ReplaceBankPetRecord(std::int32_t iStorage, std::uint16_t usSlot, const std::uint8_t* pucRecord) override
    {
        // Reading the last byte is enough to show a record shorter than SIZE.
        m_stSum += static_cast<std::uint32_t>(iStorage) + usSlot + pucRecord[CAppPetRecord::SIZE - 1];
        // Odd slots accept the record and even ones refuse it, so the input chooses the path.
        return (usSlot & 1) != 0;
    }
    void RenamePetActor(std::uint32_t uiPetID, const char* pcName) override
    {
        m_stSum += uiPetID + std::strlen(pcName);
    }
    std::int32_t GetPetFace(std::string& kFolder, std::string& kFace) override
    {
        kFolder = "Pets\\";
        kFace = "pet";
        return 1;
    }
    bool SetControlImage(const char* pcName, const char* pcFile) override
    {
        m_stSum += std::strlen(pcName) + std::strlen(pcFile);
        // Follows the parity of the running total, so an image that loads and one that does not
        // can both come up during a run.
        return (m_stSum & 1) != 0;
    }
    void ShowErrorBox(const char* pcText, const char* pcCaption) override
    {
        m_stSum += std::strlen(pcText) + std::strlen(pcCaption);
    }
    bool ReplacePetItemRecord(std::uint16_t usSerial, const std::uint8_t* pucRecord) override
    {
        // Reads the whole record and not just its end, so an unset byte in the middle is used as
        // well.
        for (std::uint32_t i = 0; i < CAppPetRecord::SIZE; ++i)
            m_stSum += pucRecord[i];
        return (usSerial & 1) != 0;
    }
    std::size_t m_stSum = 0;
};

// Holds everything that lasts for the whole run: the service objects, the network manager, the
// table folder and the ships. The setup is done once, since repeating it would cost far more than
// a message.
struct Harness
{
    // The members already exist when this body runs, but the engine does not until the second
    // call. Whatever needs the engine is therefore made here and not in the members' own
    // constructors.
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_kItems.Install();
        CAppPetServices::Set(&m_kPet);
        CAppPetSystem::SetWindowServices(&m_kPetWindow);
        CAppGuildServices::Set(&m_kGuild);
        CAppGuildWarServices::Set(&m_kGuildWar);
        CAppBattleServices::Set(&m_kBattle);
        m_pkNetwork = CAppNetworkManager::Create();
        // The process id keeps parallel fuzzers apart, since each deletes its own folder at exit.
        m_kTableFolder = std::filesystem::temp_directory_path() / ("netfamilies_" + std::to_string(::getpid()));
        m_spTables = std::make_unique<ItemTableTree>(m_kTableFolder.string());
        m_kDown.CreateShips();
        CAppDownGameServices::Set(&m_kDown);
        CAppCommandManager* pkCommands = CAppCommandManager::Create();
        // Each name gets its own command object, and the harness keeps no pointer to it. A result
        // command added to the act family needs its name in this list to have its record read.
        for (const char* pcName :
             {CAppActMsgProtocolManager::CASTING_RESULT, CAppActMsgProtocolManager::CASTING_CANCEL,
              CAppActMsgProtocolManager::ACT_SUCCESS, CAppActMsgProtocolManager::ITEM_SUCCESS,
              CAppActMsgProtocolManager::ACT_MISS, CAppActMsgProtocolManager::CASTING_TIME,
              CAppActMsgProtocolManager::DIE, CAppActMsgProtocolManager::DASH_ATTACK, CAppActMsgProtocolManager::STUN,
              CAppActMsgProtocolManager::BONUS_GAME_START_RESULT, CAppActMsgProtocolManager::SUCCESS_BONUS_SKILL,
              CAppActMsgProtocolManager::BONUS_GAME_START})
            pkCommands->Register(pcName, new CmdFuzzActRecord);
        // The mine explosion and the push back run as the client's own commands, which check their records.
        pkCommands->Register(CmdExploMine::NAME, new CmdExploMine);
        pkCommands->Register(CmdPushPosAfterDamage::NAME, new CmdPushPosAfterDamage);
    }
    // Takes things down in dependency order. The download services are unset and their items
    // deleted first, while the item factory still exists, and the table files are removed only
    // after the object that uses them.
    ~Harness()
    {
        CAppDownGameServices::Set(nullptr);
        m_kDown.UseAndClear();
        CAppItemFactory::DestroyInstance();
        m_spTables.reset();
        std::error_code kError;
        std::filesystem::remove_all(m_kTableFolder, kError);
        CAppMainActorHud::Reset();
        CAppShipControlHud::DestroyInstance();
        CAppChattingSystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        CAppPortShipDisplay::DestroyInstance();
        CAppStageManager::DestroyInstance();
        {
            // The object command queue is handled under the global lock here, as it is when an
            // input's commands run. The inner block gives the lock back before the actors and
            // objects are destroyed.
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppGroundObjectManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppCommandManager::DestroyInstance();
        // The boxes and services stay installed until the systems above are gone, so a call made
        // during their teardown still finds a receiver. They are unset here because the members
        // behind them are destroyed right after this body.
        CAppNetMessageBox::Set(nullptr);
        CAppItemNetServicesStub::Uninstall();
        CAppPetSystem::DestroyInstance();
        CAppPetSystem::SetWindowServices(nullptr);
        CAppPetServices::Set(nullptr);
        CAppGuildServices::Set(nullptr);
        CAppGuildWarServices::Set(nullptr);
        CAppBattleServices::Set(nullptr);
    }
    CountingBoxes m_kBoxes;
    SinkItemServices m_kItems;
    FuzzPetServices m_kPet;
    FuzzPetWindow m_kPetWindow;
    SinkGuildServices m_kGuild;
    SinkGuildWarServices m_kGuildWar;
    SinkBattleServices m_kBattle;
    // Borrowed: Create makes it and Destroy ends it, so the harness does not delete it.
    CAppNetworkManager* m_pkNetwork = nullptr;
    std::filesystem::path m_kTableFolder;
    std::unique_ptr<ItemTableTree> m_spTables;
    FuzzDownServices m_kDown;
};

// Volatile, so the compiler must keep the final store and the sums that lead to it. Without that
// it could drop many of the reads that are meant to touch the stored data.
volatile std::size_t g_stSink = 0;
} // namespace

// Runs one message per input: set flags and services, dispatch, run the queued commands, read back
// what was stored, and destroy most of the systems so the next input finds little left over. The
// return value is 0 in all cases; a broken rule ends the process through a trap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static Harness s_kHarness;
    // The family and subtype bytes are needed. An input of exactly two bytes is valid and
    // dispatches an empty payload.
    if (stSize < 2)
        return 0;
    // The low seven bits are the family and the top bit the suspension flag: 0x91 is family 17
    // with the flag set, 0x11 the same family without it.
    const std::uint8_t ucFamily = pucData[0] & 0x7F;
    // A family has to be listed here to reach its handler; one left out runs as family 1 whatever
    // its byte says.
    const bool bHandled = ucFamily == 17 || ucFamily == 5 || ucFamily == 9 || ucFamily == 7 || ucFamily == 8 ||
                          ucFamily == 12 || ucFamily == 15 || ucFamily == 16 || ucFamily == 18 || ucFamily == 14 ||
                          ucFamily == 6 || ucFamily == 33 || ucFamily == 29 || ucFamily == 11 || ucFamily == 25 ||
                          ucFamily == 10 || ucFamily == 13 || ucFamily == 24 || ucFamily == 26 || ucFamily == 28 ||
                          ucFamily == 27 || ucFamily == 80 || ucFamily == 35 || ucFamily == 36;
    const std::int32_t iFamily = bHandled ? ucFamily : 1;
    // Set from the input each time, both on and off, so a suspended input does not leave the next
    // one suspended.
    CAppDownMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppChatMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppShipMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppLevelTrialMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    CAppQuestMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    // The social and trade families' services: one sink that uses what they are handed.
    static SocialServicesSink s_kSocial;
    // Installed again for every input. The quest services in particular may have been replaced
    // below by the previous input, and this puts the social sink back.
    CAppPartyNetServices::Set(&s_kSocial);
    CAppTradeMsgProtocolManager::SetServices(&s_kSocial);
    CAppQuestMsgProtocolManager::SetServices(&s_kSocial);
    CAppFriendMsgProtocolManager::SetServices(&s_kSocial);
    CAppMailMsgProtocolManager::SetServices(&s_kSocial);
    CAppFreeMarketMsgProtocolManager::SetServices(&s_kSocial);
    // Families 13 and 17 drive the real quest system over generated quests.
    static QuestRuntimeFuzzSink s_kQuestSink;
    static QuestSystemFuzzServices s_kQuestSystem;
    if (iFamily == 13 || iFamily == 17)
    {
        QuestSystemFuzzServices::Create(s_kQuestSink);
        // Replaces the social sink for the quest family. It has to come after the general
        // installation above, which would otherwise undo it.
        CAppQuestMsgProtocolManager::SetServices(&s_kQuestSystem);
    }
    CAppBankMsgProtocolManager::SetSuspended((pucData[0] & 0x80) != 0);
    // The bank's current bank by the subtype: personal below 30, shared from 30, none for subtypes 60 and up.
    static FuzzBankServices s_kBank;
    static FuzzFusionServices s_kFusion;
    s_kBank.m_iCurrent = pucData[1] < 30 ? 0 : pucData[1] < 60 ? 1 : 2;
    // Each of these two services is present for its own family only and is unset again after the
    // dispatch, so the other families run without a bank or fusion service.
    CAppBankServices::Set(iFamily == 35 ? &s_kBank : nullptr);
    CAppFusionServices::Set(iFamily == 36 ? &s_kFusion : nullptr);
    if (iFamily == 36)
        s_kFusion.Fill();
    if (iFamily == 14)
    {
        static const std::int32_t s_aiWorlds[4] = {eWorldLand, eWorldPort, eWorldSea, eWorldDock};
        // The low two bits fix the world for each subtype: subtype 6 gives 6 & 3 = 2, the sea, and
        // so do 2 and 10. One subtype therefore does not run in all four worlds.
        CAppStageManager::GetInstance()->SetWorldType(s_aiWorlds[pucData[1] & 3]);
        CAppDockSystem::GetInstance()->SetCurrentSlot(0);
        // A ship with parts in slot 0, so the parts messages find the removed-parts map filled.
        CAppShipData* pkShip = CAppShipStatusWindow::GetInstance()->GetOrCreateShip(0);
        // The part and its key are set before the ship is selected and the tuning record is sent,
        // so both steps work on a ship that already has a part.
        pkShip->SetPartItem(0, 1);
        pkShip->SetPartKey(0, 500);
        CAppShipStatusWindow::GetInstance()->SelectShip(0);
        if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
            pkShips->SendShipTuning(CAppShipMsgProtocolManager::TuningRecord());
    }
    // The map marker lists are kept under the current map's name.
    if (iFamily == 5 && pucData[1] >= 173 && pucData[1] <= 175)
    {
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        // The code "fz1" has to match the name "map_fz1" under which the marker lists are read
        // back below, and the ID set as current has to be this record's.
        pkMaps->AddRecord(new CAppMapInfo(1, 0, "fz1"));
        pkMaps->SetCurrentMapID(1);
    }
    // The payload points straight into the input and has no terminator, so handlers must keep to
    // the length. An input of 10 bytes passes 8.
    const bool bTaken = s_kHarness.m_pkNetwork->DispatchMessage(
        0, 0, iFamily, pucData[1], reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));

    // Use everything the handler may have stored.
    std::size_t stSum = bTaken ? 1 : 0;
    stSum += s_kBank.Use() + s_kFusion.Use();
    CAppBankServices::Set(nullptr);
    CAppFusionServices::Set(nullptr);
    stSum += std::strlen(CAppMainActorHud::GetMapName()) + CAppMainActorHud::GetAvatarID();
    // Each value is widened before the addition, since the sum of two signed values from a message
    // could overflow.
    stSum += static_cast<std::size_t>(CAppMainActorHud::GetPendingValue()) +
             static_cast<std::size_t>(CAppMainActorHud::GetPendingCampCode()) +
             static_cast<std::size_t>(CAppMainActorHud::GetPendingCampID());
    const NiVector3& kSaved = CAppMainActorHud::GetSavedPosition();
    // A float differs from itself only when it is NaN, so this reads the value and adds 1 for a
    // NaN without converting it to an integer.
    stSum +=
        static_cast<std::size_t>(kSaved.x != kSaved.x) + static_cast<std::size_t>(CAppMainActorHud::GetSavedHeading());
    if (CAppObjectBase* pkAvatar = GetAvatar())
    {
        // An avatar may have no node, so the position is read only when there is one.
        if (NiNode* pkNode = pkAvatar->GetNode())
            stSum += static_cast<std::size_t>(pkNode->GetTranslate().z != 0.0f);
        // Looks the avatar up by its own ID and counts whether the registry gives back the same
        // object. A mismatch changes the sum and does not trap.
        stSum += CAppObjectRegistry::GetInstance()->GetObject(pkAvatar->GetObjectID()) == pkAvatar ? 1 : 0;
    }
    stSum += static_cast<std::size_t>(CAppLoginSystem::GetInstance()->GetState());
    // A wind that reached the ships is a unit vector in the horizontal plane.
    const NiVector3& kWind = CAppShipBase::GetWind();
    // The squared length, which avoids a square root; the limits apply to the square. A wind of
    // (0.6, 0.8) gives 0.36 + 0.64 = 1. Exactly zero is allowed as well, for the case that no wind
    // was set.
    const float fWindLength = kWind.x * kWind.x + kWind.y * kWind.y;
    if (kWind.z != 0.0f || (fWindLength != 0.0f && (fWindLength < 0.99f || fWindLength > 1.01f)))
        __builtin_trap();
    // This and the similar blocks below read a system only when its instance pointer is not null,
    // so a message that never touched a system skips its block.
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        stSum += static_cast<std::size_t>(pkHud->GetWindDirection() != pkHud->GetWindDirection());
    std::uint32_t auiPickup[3] = {};
    CAppGroundMsgProtocolManager::GetLastPickup(auiPickup[0], auiPickup[1], auiPickup[2]);
    stSum += auiPickup[0] + auiPickup[1] + auiPickup[2] + CAppGroundMsgProtocolManager::GetSeaStateA() +
             CAppUseMsgProtocolManager::GetPendingName().size();
    // Run the object commands the position family posted, then use the objects they built.
    {
        CAppGlobalLockGuard kLock;
        // Runs commands until none is left. The buff commands for other objects also wait here.
        // Commands left over would act on the next input's objects, and the walk below would miss
        // what they build.
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
    }
    CAppObjectRegistry::GetInstance()->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (NiNode* pkNode = pkObject->GetNode())
                stSum += static_cast<std::size_t>(pkNode->GetTranslate().x != 0.0f);
            return false;
        });
    // Comes after the walk above, which still reads the objects' nodes.
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
    {
        for (const CAppChattingSystem::Row& kRow : pkChat->GetRows(CAppChattingSystem::LIST_ALL))
            stSum += kRow.m_kText.size();
        // Destroyed once its rows have been summed, because the loop refers to rows inside the
        // system.
        CAppChattingSystem::DestroyInstance();
    }
    stSum += s_kHarness.m_kDown.UseAndClear();
    // The drops and area names the position family handed on.
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
    {
        stSum += pkLoot->GetPendingCount(0) + pkLoot->GetShownEntries().size();
        CAppLootingSystem::DestroyInstance();
    }
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
    {
        stSum += pkAreaName->GetNameText().size() + pkAreaName->GetPendingCount();
        CAppAreaNameMessage::DestroyInstance();
    }
    // The map's marker lists, the guards and the tutorial mark the position family filled, and the jumps it
    // posted to the main queue.
    if (CAppMapMarkerStore* pkMarkers = CAppMapMarkerStore::GetInstancePointer())
    {
        for (std::int32_t iList = 0; iList < CAppMapMarkerStore::LIST_COUNT; ++iList)
        {
            // Uses the same map name that was made current before the dispatch. The inner loop
            // ends at the first index for which GetEntry returns false.
            const std::uint8_t* pucRecord = pkMarkers->Get(iList, "map_fz1");
            CAppMapMarkerEntry kEntry{};
            for (std::uint32_t i = 0; CAppMapMarkerStore::GetEntry(pucRecord, i, kEntry); ++i)
                stSum += static_cast<std::uint32_t>(kEntry.m_iX) + static_cast<std::uint8_t>(kEntry.m_acCode[0]);
        }
        CAppMapMarkerStore::DestroyInstance();
    }
    CAppMapInfoTable::DestroyInstance();
    if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
    {
        std::int32_t iGuard = 0;
        // The guard value is used only when the lookup succeeds; otherwise 0 is added.
        stSum += pkQuests->GetGuardInfo(5001, iGuard) ? static_cast<std::size_t>(iGuard) : 0;
    }
    // Called for every family although Create runs only for 13 and 17, so Use has to cope with an
    // input that created nothing.
    stSum += QuestSystemFuzzServices::Use() + s_kQuestSink.m_stSum + s_kQuestSystem.m_stSum;
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
    {
        stSum += pkTutorial->IsPositionReached() ? 1 : 0;
        CAppTutorialSystem::DestroyInstance();
    }
    if (CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer())
    {
        // The swap comes first, then lane 0, then lane 1. The systems read further down are
        // reached after this, so they include what these commands changed. Destroying the queue
        // drops whatever the commands posted in turn.
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        pkQueue->ExecuteLane1();
        CAppCommandQueue::DestroyInstance();
    }
    // The fishing flag and the kept catch of the fishing family.
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
    {
        stSum += pkFishing->GetCatchCode().size() + pkFishing->GetCatchNumber() + (pkFishing->IsFishing() ? 1 : 0);
        CAppFishingSystem::DestroyInstance();
    }
    // These two are destroyed without reading anything from them, so that nothing they hold passes
    // to the next input.
    CAppTimeLimitObjectManager::DestroyInstance();
    CAppFontManager::DestroyInstance();
    // The fleet the ship family filled.
    if (CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer())
    {
        // A slot without a ship gives null and is skipped. For the others the name, the first
        // part, the durability and the crew are read.
        for (std::int32_t i = 0; i < CAppShipStatusWindow::SLOT_COUNT; ++i)
            if (const CAppShipData* pkShip = pkFleet->GetShip(i))
                stSum += std::strlen(pkShip->GetName()) + pkShip->GetPartItem(0) +
                         static_cast<std::size_t>(pkShip->GetCurDurability()) + pkShip->GetCrewID();
        stSum += pkFleet->GetFittedSerials().size() + static_cast<std::size_t>(pkFleet->GetCrewCondition());
        CAppShipStatusWindow::DestroyInstance();
    }
    // The level trial's countdowns run out, then what the family stored is used.
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
    {
        // One very large step brings the pending countdowns to their end within this input. It
        // must run before the level trial system is read and destroyed below, so the state they
        // leave is included.
        pkTimers->Update(1.0e9f);
        CTimerCommandMgr::DestroyInstance();
    }
    // The party the party family kept.
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
    {
        // Summed as unsigned: two ids from a message may overflow an int.
        stSum += static_cast<std::uint32_t>(pkParty->GetPartyID()) + static_cast<std::uint32_t>(pkParty->GetLeaderID());
        for (const auto& [uiID, pkMember] : pkParty->GetMembers())
        {
            // The last byte of the record is read, so a member whose record was kept shorter than
            // MEMBER_RECORD_SIZE is noticed.
            stSum += uiID + pkMember->GetName().size() + pkMember->GetRecord()[CAppPartySystem::MEMBER_RECORD_SIZE - 1];
            stSum += pkMember->GetBuffs().size() + pkMember->GetBuffIcons().size() + pkMember->GetMapCode().size() +
                     pkMember->GetLevel(0) + pkMember->GetLevelText().size() +
                     static_cast<std::size_t>(pkMember->GetHPRate() != 0.0f);
        }
        // The party battle the war family's announcements set: the arena and both line-ups.
        const CAppPartySystem::BattleArena& kArena = pkParty->GetBattleRecord();
        // The centre's third value is only compared with itself, as a message may have put a NaN
        // there.
        stSum += kArena.m_kMapCode.size() + static_cast<std::size_t>(kArena.m_afCentre[2] != kArena.m_afCentre[2]) +
                 static_cast<std::uint32_t>(pkParty->GetOpponentPartyID()) + (pkParty->IsInPartyBattle() ? 1 : 0);
        for (const CAppPartySystem::BattleSide* pkSide : {&pkParty->GetOwnSide(), &pkParty->GetOpponentSide()})
        {
            // Checked before the loop, which uses the count as its limit into the records. Too
            // large a count would read past the line-up, and a negative one would pass unseen, as
            // the loop would simply not run.
            if (pkSide->m_iCount < 0 || pkSide->m_iCount > static_cast<std::int32_t>(CAppPartySystem::BATTLE_SLOTS))
                __builtin_trap();
            for (std::int32_t i = 0; i < pkSide->m_iCount; ++i)
                stSum += pkSide->m_akRecords[i].m_kName.size() + pkSide->m_akRecords[i].m_uiObjectID;
            stSum += static_cast<std::uint32_t>(pkSide->m_iLiveCount);
        }
        // The arena and both sides are references into this system, so it is destroyed after their
        // last use.
        CAppPartySystem::DestroyInstance();
    }
    if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
    {
        // The last byte of the ranking and of the result is read to show that both blocks exist at
        // full size.
        stSum += static_cast<std::size_t>(pkTrial->GetLastTowerState() + pkTrial->GetFloor()) +
                 pkTrial->GetRanking()[CAppLevelTrialSystem::RANKING_SIZE - 1] +
                 pkTrial->GetResult()[CAppLevelTrialSystem::RESULT_SIZE - 1] +
                 static_cast<std::size_t>(pkTrial->GetRemainingSeconds() > 0.0f);
        CAppLevelTrialSystem::DestroyInstance();
    }
    // Read but not destroyed, so the shown slot and the refresh count carry over to the next input
    // until the harness ends.
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        stSum += static_cast<std::size_t>(pkInfo->GetShownSlot() + pkInfo->GetRefreshes());
    // The own guild's data the guild family kept.
    if (CAppGuildInfo* pkGuild = CAppGuildInfo::GetInstancePointer())
    {
        // Takes the sizes of all the kept texts. The emblem index is cut to its low 16 bits, so a
        // negative index adds a small positive number.
        stSum += pkGuild->GetGuildName().size() + pkGuild->GetMasterName().size() + pkGuild->GetNotice().size() +
                 pkGuild->GetIntro().size() + pkGuild->GetGradeText().size() +
                 static_cast<std::size_t>(pkGuild->GetEmblem().GetIndex() & 0xFFFF);
        CAppGuildInfo::DestroyInstance();
    }
    // Read this late because the lane 1 commands reach the battle sink only when the main queue
    // runs. The three totals keep growing over the run.
    stSum += s_kHarness.m_kGuild.m_stSum + s_kHarness.m_kGuildWar.m_stSum + s_kHarness.m_kBattle.m_stSum;
    // The next input starts without an avatar.
    CAppMainActorHud::Reset();
    // The login system is kept between inputs, so its state is put back by hand.
    CAppLoginSystem::GetInstance()->SetState(0);
    // Adds the input's sum and the running totals to the volatile sink in one step, after
    // everything has been read. Only the fact that the value is stored matters, not the value, so
    // wrapping is harmless.
    g_stSink = g_stSink + stSum + s_kHarness.m_kBoxes.m_stBytes + s_kHarness.m_kItems.m_stSum + g_stActBytes +
               s_kSocial.m_stSum;
    return 0;
}
