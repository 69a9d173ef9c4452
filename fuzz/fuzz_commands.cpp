// Fuzzes command arguments: every prototype of the start-up command table and of the guild lists' names is cloned,
// given the input as its argument text and run through the command queue, once with no UI and once on an empty UI
// whose lookups find nothing (any registered name answers a UI id with no object behind it); with the UI, the shell,
// quest, map, developer, object and social faces answer too (a talking NPC, an area, a chosen file name, a context
// menu opened on the target).
#include "CAppActorBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CmdGuildMember.h"
#include "CmdGuildWindow.h"
#include "DevCommandTarget.h"
#include "FriendCommandTarget.h"
#include "InventoryCommandTarget.h"
#include "MapCommandTarget.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "ObjectCommandTarget.h"
#include "QuestCommandTarget.h"
#include "RegisterAllCommands.h"
#include "ShellCommandTarget.h"
#include "ShipCommandTarget.h"
#include "SocialCommandTarget.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"
#include "UIMessageBoxManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Stands in for a UI in which nothing can be found. The finders return null, and each method that
// takes a UIObjectBase* aborts, so a command that skips the null test after a lookup ends the
// process at once and the fuzzer reports it. Methods that need no object return a fixed answer or
// do nothing, which lets a command run on past them.
class EmptyUI : public UICommandTarget
{
public:
    // Only the first character counts, and its case matters: a name starting with "U" gets 7,
    // while one starting with "u", an empty name and a null pointer all get -1. Since names share
    // the one id, commands cannot tell two windows apart here.
    std::int32_t GetID(const char* pcName) override { return pcName && pcName[0] == 'U' ? 7 : -1; }
    // Null even for the 7 that GetID hands out, so holding a valid id is no proof that an object
    // exists.
    UIObjectBase* FindObjectByID(std::int32_t) override { return nullptr; }
    UIObjectBase* FindObject(const char*) override { return nullptr; }
    UIObjectBase* FindForm(const char*) override { return nullptr; }
    bool IsForm(UIObjectBase*) override { std::abort(); }
    bool IsShown(UIObjectBase*) override { std::abort(); }
    void SetShow(UIObjectBase*, bool) override { std::abort(); }
    void BringToTop(UIObjectBase*) override { std::abort(); }
    void ScrollUp(UIObjectBase*) override { std::abort(); }
    void ScrollDown(UIObjectBase*) override { std::abort(); }
    void SetScrollPos(UIObjectBase*, double) override { std::abort(); }
    void StepStateImage(UIObjectBase*, bool) override { std::abort(); }
    void ToggleCheck(UIObjectBase*) override { std::abort(); }
    bool IsEditBox(UIObjectBase*) override { std::abort(); }
    const char* GetEditText(UIObjectBase*) override { std::abort(); }
    void RestoreEditText(UIObjectBase*) override { std::abort(); }
    void GetSize(UIObjectBase*, std::int32_t&, std::int32_t&) override { std::abort(); }
    void SetPos(UIObjectBase*, std::int16_t, std::int16_t) override { std::abort(); }
    // Nothing opens, and the same 1 comes back for each call, so boxes shown by different commands
    // share one number.
    std::int32_t ShowMessageBox(const char*, const char*, std::int32_t, std::int32_t, bool) override { return 1; }
    void CloseMessageBox(std::int32_t) override {}
    void ShowSubForm(UIObjectBase*, bool) override { std::abort(); }
    void SetChildPopup(UIObjectBase*, UIObjectBase*) override { std::abort(); }
    void SetPopup(UIObjectBase*) override { std::abort(); }
    void CloseCalculator() override {}
    void CloseButtonMenu() override {}
    // Keeps no record of the name. The 8 differs from GetID's 7, and a later GetID for the same
    // name still goes by its first letter.
    std::int32_t RegisterID(const char*) override { return 8; }
    UIObjectBase* FindObjectAndLayer(std::int32_t, std::int32_t& iLayer) override
    {
        // The layer is written although no object is found, so callers have to judge by the
        // returned pointer and not by the layer.
        iLayer = 5;
        return nullptr;
    }
    void BringToTopOfLayer(UIObjectBase*, std::int32_t) override { std::abort(); }
    bool IsTopLevelForm(UIObjectBase*) override { std::abort(); }
    const char* GetName(UIObjectBase*) override { std::abort(); }
    bool LinkMessageBoxButton(std::int32_t, bool, std::int32_t, const char*) override { return true; }
    bool BeginButtonMenu(const char*) override { return true; }
    bool AddButtonMenuItem(const char*, std::int32_t, const char*) override { return true; }
    bool ShowButtonMenu(std::int16_t, std::int16_t, bool) override { return true; }
    bool IsMenuBar(UIObjectBase*) override { std::abort(); }
    // Null here means that no menu came up; a command that goes on to use the result with this UI
    // hits one of the aborting methods.
    UIObjectBase* ShowPopupMenu(const char*, std::int32_t, const char*) override { return nullptr; }
    bool IsListControl(UIObjectBase*) override { std::abort(); }
    std::int32_t GetListSelectedIndex(UIObjectBase*) override { std::abort(); }
    std::int32_t GetListTopIndex(UIObjectBase*) override { std::abort(); }
    std::int32_t GetListSelectedRow(UIObjectBase*) override { std::abort(); }
    std::int32_t GetListRowCount(UIObjectBase*) override { std::abort(); }
    bool ShowMessageBoxWithID(std::int32_t, const char*, const char*, std::int32_t, std::int32_t, bool) override
    {
        return true;
    }
    void CloseAllMessageBoxes() override {}
    void ReleaseMouseOver() override {}
    std::int32_t GetListHoverRow(UIObjectBase*) override { std::abort(); }
    bool SetMessageBoxCountDown(std::int32_t, bool, float) override { return true; }
};

// Holds no state, so one object serves all runs. UICommandTarget is given its address for the
// second pass of each input.
EmptyUI s_kUI;

// The other command faces answer as a running client would, without systems behind them.
class AnsweringTargets : public ShellCommandTarget,
                         public QuestCommandTarget,
                         public MapCommandTarget,
                         public DevCommandTarget,
                         public InventoryCommandTarget,
                         public ObjectCommandTarget,
                         public SocialCommandTarget,
                         public TradeCommandTarget
{
public:
    std::int32_t GetWeaponMode() override { return 1; }
    // Slot 8 is the only filled one, so a command sees a filled or an empty slot depending on the
    // number it asks about.
    bool IsEquipSlotFilled(std::int32_t iSlot) override { return iSlot == 8; }
    void SetWeaponMode(std::int32_t) override {}
    // The fees answered further down are chosen around this 500: some lie above it, one equals it
    // and one is zero. Changing it shifts which branches the paying commands take.
    double GetMoney() override { return 500.0; }
    bool IsAvatarBusy(const CAppActorBase&) override { return false; }
    void UpdateShipFollow() override {}
    void PushBackAfterDamage(CAppObjectBase&, std::int32_t, std::int32_t, const NiVector3&, const NiVector3&) override
    {
    }
    // Duel and party battle (family 25).
    void SetDuelStance(CAppActorBase& kActor, bool bOn) override { m_uiDuelCalls += kActor.GetObjectID() + bOn; }
    // Asking the actor for its id makes the call touch the object it was given, so a dangling
    // reference can show up under a memory checker.
    void PlayDuelEndPose(CAppActorBase& kActor, bool bWon) override { m_uiDuelCalls += kActor.GetObjectID() + bWon; }
    // An unsigned running sum of object ids and flags; it may wrap around, which is well defined
    // for this type.
    std::uint32_t m_uiDuelCalls = 0;
    void ToggleChatForm(ChatForm, bool) override {}
    void ToggleChatOptionWindow() override {}
    // Fixed to true so that commands which act on the target of an open context menu get past that
    // test.
    bool IsContextMenuOnTarget() override { return true; }
    // Guild window commands: the texts they pass are read whole.
    void RunGuildOperation(GuildOperation) override {}
    void KeepGuildInputText() override {}
    // strlen walks the text up to its terminator, so a null pointer or an unterminated name fails
    // here and not unnoticed in an empty stub.
    void SendGuildInvite(const char* pcName) override { m_uiTextBytes += std::strlen(pcName); }
    void AnswerGuildInvitation(std::int32_t, std::int32_t, std::int32_t, const char* pcFirstName,
                               const char* pcSecondName) override
    {
        // Both names are measured, so each must be a terminated string; an empty one is fine and
        // adds 0.
        m_uiTextBytes += std::strlen(pcFirstName) + std::strlen(pcSecondName);
    }
    void SetGuildDisbandLock(bool) override {}
    void AnswerGuildCandidate(bool) override {}
    void AnswerGuildTransfer(std::int32_t) override {}
    void ShowGuildEmblemWindow(bool) override {}
    void SelectGuildEmblem(std::int32_t) override {}
    void UncheckGuildEmblemPage(std::int32_t) override {}
    // Sums the lengths so that the strlen results are used. It carries on from one input to the
    // next.
    std::size_t m_uiTextBytes = 0;
    void SelectGuildMemberRow(GuildMemberRows, std::int32_t) override {}
    void RunGuildMemberAction(GuildMemberAction) override {}
    // The guild war: every territory owned by the player's guild, whose leader he is, on land and free to enter.
    bool GetGuildWarTerritory(std::uint32_t uiTerritory, GuildWarTerritory& kTerritory) override
    {
        // The record is filled whatever the number, but only territories 0 to 3 report success: 3
        // returns true, 4 returns false with the same data in place. Callers must go by the return
        // value.
        kTerritory.m_kRequestKey = "GW_SYSTEM_ROXBURYREQ";
        kTerritory.m_uiMinMembers = 1;
        kTerritory.m_uiMaxMembers = 24;
        kTerritory.m_uiSeconds = 600;
        kTerritory.m_kOwnerGuild = "Owners";
        kTerritory.m_uiMoney = 100;
        kTerritory.m_uiMaxTaxRate = 10;
        return uiTerritory < 4;
    }
    GuildWarState GetGuildWarState() override { return {2, 0, 12, 30}; }
    // "Owners" has to stay equal to m_kOwnerGuild in GetGuildWarTerritory; if the two differ, the
    // player no longer belongs to the owning guild and the owner-only paths are not reached.
    GuildWarPlayer GetGuildWarPlayer() override { return {7, 5, "Owners", 3}; }
    GuildWarAdmission GetGuildWarAdmission() override
    {
        // Only the two flags below are set. The other members keep whatever the struct's own
        // initialisation gives them.
        GuildWarAdmission kState;
        kState.m_bLandWorld = kState.m_bHasAvatar = true;
        return kState;
    }
    void SetGuildWarChosenTerritory(std::uint32_t, const std::vector<std::uint32_t>&) override {}
    void SetGuildWarNewTaxRate(std::uint32_t, std::uint32_t) override {}
    bool IsPortWarStage() override { return true; }
    bool HasGuildWarForm(GuildWarForm) override { return true; }
    void ShowGuildWarForm(GuildWarForm, bool) override {}
    void ResetGuildWarForm(GuildWarForm) override {}
    void FillGuildWarRequestForm(const std::string&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void SelectGuildWarRequestMember(std::int32_t) override {}
    // Two members, which lies within the 1 to 24 that GetGuildWarTerritory allows, so a check of
    // the head count passes.
    std::vector<std::uint32_t> GetGuildWarChosenMembers() override { return {11, 12}; }
    void OpenGuildWarManageForm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void SetGuildWarManageNewRate(std::uint32_t) override {}
    void ShowGuildWarBox(GuildWarForm, const std::string&, const std::string&) override {}
    void RequestGuildWarTerritoryInfo(std::uint32_t) override {}
    void RequestGuildWarRanking(std::uint32_t) override {}
    void RequestGuildWarJoin(std::uint32_t, std::int32_t, const std::vector<std::uint32_t>&) override {}
    void RequestGuildWarCancel(std::uint32_t, std::int32_t) override {}
    void RequestGuildWarTaxRate(std::uint32_t, std::uint32_t) override {}
    void RequestGuildWarDrawOutTax(std::uint32_t, std::uint32_t) override {}
    void WarpGuildWarBattleField() override {}
    void WarpGuildWarHome() override {}
    void AskDropItem(std::int32_t) override {}
    void MoveBagItem(std::int32_t, std::int32_t) override {}
    void EquipFromBag(std::int32_t, std::int32_t) override {}
    void UnequipTo(std::int32_t, std::int32_t) override {}
    void RequestSwapEquip(std::int32_t, std::int32_t) override {}
    void SellToShop(std::int32_t) override {}
    void UseBagSlot(std::int32_t) override {}
    void PutToPersonalShop(std::int32_t) override {}
    void DepositToBank(std::int32_t, std::int32_t) override {}
    void SellCommerceItem(std::int32_t) override {}
    void Tell(const char*) override {}
    void OpenAmountDialog(const char*, const char*, const char*, const char*, std::int32_t, bool) override {}
    void SetAmountDialogText(const char*) override {}
    void OpenShopList() override {}
    void CloseShopList() override {}
    void OpenMyShopWindow() override {}
    void CloseMyShopWindow() override {}
    void ToggleMyShopWindow() override {}
    void OpenMyShop() override {}
    void CloseMyShop() override {}
    void SelectShop(std::int32_t) override {}
    void RefreshShopList() override {}
    void SearchShopsByTitle() override {}
    void ShowAllShops() override {}
    void ShowSellListAsIcons() override {}
    void ShowSellListAsRows() override {}
    void SelectSellItemRow(std::int32_t) override {}
    std::int32_t GetMarketWindowMode() override { return 2; }
    std::int32_t GetMyShopState() override { return 2; }
    // The slot number is arbitrary, because GetBagItem reports the same item for any slot.
    std::int32_t GetCurrentBagSlot() override { return 3; }
    bool IsBagTabShown() override { return true; }
    bool GetBagItem(std::int32_t, MarketItem& kItem) override
    {
        // Only these two members are written; the rest stay as the caller set them up. An amount
        // of 7, being more than one, suits commands that ask how many to take.
        kItem.m_bConsumable = true;
        kItem.m_iAmount = 7;
        return true;
    }
    void SetPendingSellItem(std::int32_t, std::uint16_t) override {}
    // SetPendingSellItem stores nothing, so the amount reads as 0 even straight after a command
    // has set one.
    std::uint16_t GetPendingSellAmount() override { return 0; }
    void AddSellItem(std::int32_t, std::int64_t) override {}
    void ReturnSellItem(std::int32_t, std::uint16_t) override {}
    void SelectBuySlot(std::int32_t, std::uint16_t) override {}
    bool GetSelectedShopSlot(MarketItem& kItem) override
    {
        // The total for this slot is 4 * 2000000000 = 8000000000, which does not fit in 32 bits,
        // so price sums have to be done in 64 bits. It is also far above the 500 of GetMoney.
        kItem.m_iAmount = 4;
        kItem.m_llUnitPrice = 2000000000;
        kItem.m_bTimeLimited = true;
        // Harmless as an argument to a formatting call, but if a command used the name itself as
        // the format, %s and %n would go through arguments that were not passed.
        kItem.m_kName = "%s%n";
        return true;
    }
    ViewedShop GetViewedShop() override { return ViewedShop::eOpen; }
    void BuySelectedItem(std::uint16_t) override {}
    void TellWithName(const char*, const char*) override {}
    void PlaceInService(std::int32_t, std::int32_t, std::int32_t) override {}
    void RemoveFromService(std::int32_t, std::int32_t) override {}
    void AddShopGoodsToBasket(std::int32_t) override {}
    void RemoveBasketItem(std::int32_t) override {}
    void RemoveTradeItem(std::int32_t) override {}
    void MoveCashItemToBag(std::int32_t, std::int32_t) override {}
    void WithdrawToBag(std::int32_t, std::int32_t) override {}
    void MoveBankItem(std::int32_t, std::int32_t) override {}
    bool HasBank() override { return true; }
    void OpenBank(std::int32_t) override {}
    void ToggleBank() override {}
    void HideBank() override {}
    void ShowBankPage(std::int32_t) override {}
    // Above the signed 32-bit maximum of 2147483647, so a command that converts the balance to a
    // 32-bit int goes out of range.
    double GetBankMoney() override { return 2500000000.0; }
    void DepositMoney(const char*) override {}
    void WithdrawMoney(const char*) override {}
    void AddBagItemToBank(std::int32_t, std::uint16_t) override {}
    void TakeBankItemToBag(std::int32_t) override {}
    bool GetPickedBankItem(MarketItem& kItem) override
    {
        // A part-filled stack: 40 pieces where 99 fit.
        kItem.m_iCategory = 2;
        kItem.m_iMaxStack = 99;
        kItem.m_iAmount = 40;
        return true;
    }
    void MoveBankItemToPage(std::int32_t, std::int32_t, const char*) override {}
    void RequestTrade() override {}
    void AnswerTradeRequest(std::uint8_t) override {}
    void CancelTrade() override {}
    void AskTradeMoney() override {}
    void OfferTradeMoney(const char*) override {}
    void ToggleTradeLock() override {}
    void ConfirmTrade() override {}
    void ConfirmTradeFinal() override {}
    void AddTradeBagItem(std::int32_t, std::uint16_t) override {}
    void AnswerTradeNotice(std::int32_t, std::uint32_t) override {}
    void OpenItemService(std::int32_t) override {}
    void CloseItemService(std::int32_t) override {}
    // The upgrade's fee is above the money, the seal's is free: both confirmation paths run.
    bool GetItemServiceTarget(std::int32_t iKind, ServiceItem& kItem) override
    {
        // Kinds other than 21 and 22 are refused, though the record is still filled, with a cost
        // of 0. Kind 21 costs 1000 against a balance of 500.
        kItem.m_kName = "Blade";
        kItem.m_iUpgradeLevel = 3;
        kItem.m_llCost = iKind == 21 ? 1000 : 0;
        return iKind == 21 || iKind == 22;
    }
    void StartItemService(std::int32_t) override {}
    // The NPC store's amount and return stone, the item change and the fusion services.
    std::int32_t GetShopWindowKind() override { return 1; }
    bool FindBagItemBySerial(std::int32_t, MarketItem& kItem) override
    {
        // Any serial number finds this item, so the argument text cannot make the lookup fail.
        kItem.m_bConsumable = true;
        kItem.m_iAmount = 40;
        return true;
    }
    bool GetTargetMerchant(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID) override
    {
        // The same pair of ids as GetTalkNPC gives, so the merchant and the talking NPC are one
        // and the same to the commands.
        uiSecondID = 7;
        uiObjectID = 9;
        return true;
    }
    void SaveReturnPoint(std::uint32_t, std::uint32_t) override {}
    void OpenItemChange() override {}
    void CloseItemChange() override {}
    void RemoveItemChangeSlot() override {}
    void StartItemChange(float) override {}
    void OpenFuseOption() override {}
    void CloseFuseOption() override {}
    void RemoveFuseOptionSlot(std::int32_t) override {}
    bool HasFuseOptionItem() override { return true; }
    // Twice the balance of 500, so a check of the money fails for this fee.
    std::int64_t GetFuseFee() override { return 1000; }
    // Exactly the balance of 500: a test for "less than" and one for "less than or equal" part
    // ways at this value.
    std::int64_t GetFuseDeleteFee() override { return 500; }
    void SetFuseOptionMode(std::int32_t) override {}
    void StartFuseOption() override {}
    void CloseFusionExtension() override {}
    void RemoveFusionExtensionSlot(std::int32_t) override {}
    bool HasFusionExtensionItem() override { return true; }
    void StartFusionExtension(float) override {}
    void OpenPetCombine() override {}
    void ClosePetCombine() override {}
    void RemovePetCombineSlot(std::int32_t) override {}
    bool HasPetCombineItem() override { return true; }
    // Also above the balance, and a double where the fuse fees are 64-bit integers.
    double GetPetCombineFee() override { return 700.0; }
    bool IsPetCombineShown() override { return false; }
    void StartPetCombine() override {}
    void PerformSocialAction(std::int32_t) override {}
    void PlayEventSound(const char*) override {}
    void SetTextureQuality(std::int32_t) override {}
    void SetTextureMipmap(std::int32_t) override {}
    bool AttachPartModel(std::uint32_t, std::int32_t, std::uint16_t, NiAVObject*, std::int32_t, std::int16_t) override
    {
        // Reports success without keeping or releasing the model pointer, so ownership does not
        // change hands here.
        return true;
    }
    void StorePart(std::uint32_t, std::int32_t, std::uint16_t, std::int32_t, std::int16_t) override {}
    void RemovePart(std::uint32_t, std::int32_t) override {}
    bool GetAvatarPartShown(std::int32_t iPartSlot, bool& bShown) override
    {
        // Each slot is answered, but only part 0 counts as shown, which lets commands meet both
        // states.
        bShown = iPartSlot == 0;
        return true;
    }
    bool GetTalkNPC(CmdTalkNPC& kNpc) override
    {
        kNpc.m_iSecondID = 7;
        kNpc.m_iObjectID = 9;
        kNpc.m_iNpcType = 27;
        return true;
    }
    void OnWindowOpened(UIObjectBase*) override {}
    void ShowNpcQuests() override {}
    void ShowPortCrewDialog() override {}
    void ShowPortRepairDialog() override {}
    void RefreshPetBuffIcons() override {}
    void RequestPetResurrect(std::int32_t) override {}
    bool GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible) override
    {
        iSelected = 2;
        iFirstVisible = 1;
        return true;
    }
    void ShowQuestDetails(std::int32_t, std::int32_t) override {}
    void AskGiveUpQuest() override {}
    void JoinSelectedQuest() override {}
    void ToggleGoalRecord(std::int32_t) override {}
    void AutoMoveToQuest(std::int32_t) override {}
    void SearchQuestIndexByLevel() override {}
    void SearchQuestIndexAll() override {}
    void ShowQuestIndexData(std::int32_t) override {}
    void SwitchQuestListTab() override {}
    // A string literal, so the pointer stays valid however long a command holds on to it.
    const char* GetAreaText() override { return "area_harbour01"; }
    void SetLinkItemKind(std::int32_t) override {}
    void SelectLinkItem(std::int32_t) override {}
    void LinkSelectedItem() override {}
    void SetPartsItemKind(std::int32_t) override {}
    void SelectPartsItem(std::int32_t) override {}
    void EquipSelectedItem() override {}
    void SelectSkillAct(std::int32_t) override {}
    bool AskNPCBatchFile(std::string& kPath) override
    {
        // The answer of a user who chose a file. No such file gets written, since SaveNPCBatch
        // below does nothing but return false.
        kPath = "npc.txt";
        return true;
    }
    // Together with the successful file choice above, this leads a command into its handling of a
    // failed save.
    bool SaveNPCBatch(const char*) override { return false; }
    bool IsToolPlaying() override { return false; }
    void ToggleToolPlay() override {}
    // Returns the step itself, as if the time had been 0 before: a step of 0.5 gives 0.5, and
    // repeated steps do not add up.
    float ShiftTextKeyTime(float fStep) override { return fStep; }
    void SetToolKeyTime(float) override {}
};

// One object serves eight interfaces. The faces hold plain pointers to it, so it has to live until
// Shutdown has withdrawn them; being static, it is destroyed after the exit handler that was
// registered later.
AnsweringTargets s_kTargets;

// The ship and friend commands' faces: the portrait dialog open, messages and name boxes answered.
class AnsweringShipAndFriendTargets : public ShipCommandTarget, public FriendCommandTarget
{
public:
    bool IsPortraitOpen() override { return true; }
    void SetPortraitText(const char*, const std::vector<std::string>&) override {}
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    std::int32_t ShowNameBox(const char*, const char*, const char*, const char*) override { return 3; }
    // The line break inside the name is deliberate input: a command that builds a message or a
    // request from the box's text has to cope with two lines.
    std::string GetNameBoxText(std::int32_t) override { return "Someone\r\nelse"; }
};

AnsweringShipAndFriendTargets s_kShipAndFriendTargets;

// Installs or withdraws the ten faces as a set, so that no pass runs with half of them.
// UICommandTarget is not among them; callers set it separately and keep the two in step.
void SetCommandFaces(bool bInstalled)
{
    // The pointer converts to the base class in question, which may sit at a different address
    // inside the object; a null pointer stays null through that conversion.
    ShellCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    QuestCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    MapCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    DevCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    InventoryCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    ShipCommandTarget::Set(bInstalled ? &s_kShipAndFriendTargets : nullptr);
    FriendCommandTarget::Set(bInstalled ? &s_kShipAndFriendTargets : nullptr);
    ObjectCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    SocialCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
    TradeCommandTarget::Set(bInstalled ? &s_kTargets : nullptr);
}

// Runs once at exit. The faces go first, then the systems that commands may have created, then the
// data registries, and the engine last, because objects released on the way may still need it.
void Shutdown()
{
    // Cleared before anything is destroyed, so that teardown code which looks for a UI or a face
    // finds none.
    UICommandTarget::Set(nullptr);
    SetCommandFaces(false);
    // Goes before the manager, whose prototypes the queued commands were cloned from.
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    // A stage change builds the login stage, whose loading screen holds engine objects: both go before the engine.
    CAppStageManager::DestroyInstance();
    CAppSplashImage::DestroyInstance();
    // The login commands make the login system (which holds data items) and open message boxes on the UI.
    CAppLoginSystem::DestroyInstance();
    // The sea tutorial's next-step command makes the tutorial system.
    CAppOceanTutorialSystem::DestroyInstance();
    // Taken down while the UI manager below still exists, as its boxes live on that UI.
    UIMessageBoxManager::DestroyInstance();
    CAppUIManager::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    DestroyDataRegistries();
    NiEngineShutdown();
}

// Builds the command table on the first call and returns the same manager afterwards. Start-up is
// therefore paid for once, and whatever commands change in the singletons carries over to later
// inputs.
CAppCommandManager* Registry()
{
    static CAppCommandManager* s_pkManager = nullptr;
    if (!s_pkManager)
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // The engine is already up at this point, and the manager has to exist before the Register
        // calls below can add names to it.
        s_pkManager = CAppCommandManager::Create();
        RegisterAllCommands();
        // The guild window system's names, registered when that system is created in the client.
        RegisterGuildWindowCommands();
        // The names the guild member list, the applicant list and the guild list register when they are made.
        RegisterGuildMemberCommands();
        RegisterGuildCandidateCommands();
        RegisterGuildListCommands();
        // A town of a guild-war territory, so the guild war's commands reach past the territory test.
        CAppMapInfoTable::GetInstance()->AddRecord(new CAppMapInfo(1, 0, "bc1"));
        // The id matches the record just added, so looking up the current map finds that town.
        CAppMapInfoTable::GetInstance()->SetCurrentMapID(1);
        // Registered last, once everything it tears down at exit has been set up.
        std::atexit(&Shutdown);
    }
    return s_pkManager;
}
} // namespace

// Makes two passes over the command table, first without any UI and then with the fakes. Each pass
// posts a fresh clone of every prototype before the first one runs, so commands execute in id
// order and may meet state left by those before them. A crash can thus depend on an earlier
// command or input, not just on the one being run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    CAppCommandManager* pkManager = Registry();
    // The copy adds the terminator that the raw input lacks. It also outlives both passes, so the
    // pointer given to SetArgument is still good when the commands execute.
    const std::string kArgument(reinterpret_cast<const char*>(pucData), uiSize); // as a text it ends at an inner zero
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The casts give both list elements the same type; without them the braced list of nullptr and
    // &s_kUI would not compile.
    for (UICommandTarget* pkUI : {static_cast<UICommandTarget*>(nullptr), static_cast<UICommandTarget*>(&s_kUI)})
    {
        UICommandTarget::Set(pkUI);
        // Follows the UI pointer, so the first pass has neither a UI nor any face and commands
        // must bear finding all of them null.
        SetCommandFaces(pkUI != nullptr);
        // Ids run from 0 to the count minus 1 without gaps, which the abort below insists on.
        for (std::uint32_t i = 0; i < pkManager->GetPrototypeCount(); i++)
        {
            CAppCommandBase* pkCommand = pkManager->CreateCommandByID(static_cast<std::int32_t>(i));
            if (!pkCommand)
                std::abort();
            pkCommand->SetArgument(kArgument.c_str());
            // Lane 0 is the one that ExecuteLane0 works through. The clone is left to the queue
            // from here on and is not touched again in this loop.
            pkQueue->Post(0, pkCommand);
        }
        // Has to stand between posting and running: it turns the batch just posted into the one
        // that is executed next.
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
    }
    // Leaves no fake installed between inputs, so the next call starts from the same empty state
    // as the first.
    UICommandTarget::Set(nullptr);
    SetCommandFaces(false);
    // Zero tells libFuzzer that the input was processed and may be kept in the corpus.
    return 0;
}
