// Fuzzes the player trade, the request notices, the loot roll and the battle stake box behind the trade (10),
// party (11) and duel and team battle (25) families: a message goes through the network manager's handler table,
// whose answers reach the real CAppPCTradeSystem, CAppMailNotifySystem, CAppPartyLootRoll and, through the
// accepted battle notices, CAppBattleMsgBoxSystem, forwarded as the client's trade, party and battle links do.
// Only what the client answers is a fake (players, distances, boxes, the outgoing requests). Before the message
// a trade is open with an item on each side; afterwards the systems' later steps run on what was accepted:
// every notice's count-down and answer, the loot roll's timer and answer, the trade's cells, gelt, lock,
// confirmation, range check and close, the stake box, and the resets of the log-out.
//
// Input: byte 0 picks the family (its low five bits modulo 3: 10, 11, 25; bit 0x80 leaves the trade closed,
// bit 0x40 turns the trade-refuse option on, bit 0x20 answers notices with yes), byte 1 the subtype, the rest is
// the payload.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppBattleApplyNotice.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleServices.h"
#include "CAppMailNotifySystem.h"
#include "CAppNetworkManager.h"
#include "CAppNotice.h"
#include "CAppNoticeServices.h"
#include "CAppPCTradeServices.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartyBattleApplyNotice.h"
#include "CAppPartyInviteNotice.h"
#include "CAppPartyLootRoll.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyRequestDialog.h"
#include "CAppTradeItem.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTradeRequestNotice.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "SocialServicesFuzz.h"

namespace
{
// Volatile makes each write count as an effect, so the reads that feed the sum cannot be optimised
// away as unused.
volatile std::size_t g_stTradeSink = 0;

// The own id is even and the partner's odd, which is how FindPlayer tells them apart: 2002 is
// refused, 6001 is found at distance 6001 % 4000 = 2001.
constexpr std::uint32_t OWN_ID = 2002;
constexpr std::uint32_t PARTNER_ID = 6001;

// Reads each byte of the text, so a string built from bad memory is touched here. The parameter is
// a std::string, so a char pointer passed in must not be null.
void UseText(const std::string& kText)
{
    // The cast keeps a negative char from being sign-extended: a byte of 0xFF adds 255 rather than
    // a huge value.
    for (const char c : kText)
        g_stTradeSink = g_stTradeSink + static_cast<std::uint8_t>(c);
}

// The trade and party families' answers reach the real systems, as the client's trade and party links do; the
// other families' services stay the shared sink.
class FuzzNetLinks : public SocialServicesSink, public CAppBattleServices
{
public:
    // Party: a request waits as a notice; the loot roll opens or hides.
    void OpenRequestNotice(const CAppPartyRequest& kRequest) override
    {
        // The request's fields are copied without range checks, so the notice meets whatever the
        // message carried; an unsigned 0xFFFFFFFF becomes -1 in the signed fields.
        CAppPartyInviteNotice::Request kNotice;
        kNotice.m_iFirstID = static_cast<std::int32_t>(kRequest.m_uiA);
        kNotice.m_iSecondID = static_cast<std::int32_t>(kRequest.m_uiB);
        kNotice.m_kName = kRequest.m_kName;
        kNotice.m_iLandLevel = static_cast<std::int32_t>(kRequest.m_uiShownA);
        kNotice.m_iSeaLevel = static_cast<std::int32_t>(kRequest.m_uiShownB);
        kNotice.m_iClass = kRequest.m_ucFlagA;
        kNotice.m_iFace = kRequest.m_ucFlagB;
        kNotice.m_ucJoin = kRequest.m_ucValue;
        kNotice.m_ucRequestKind = static_cast<std::uint8_t>(kRequest.m_iKind);
        // Written as "at least zero" because a comparison with NaN is false: both NaN and negative
        // times become 0.
        const float fSeconds = kRequest.m_fSeconds >= 0.0f ? kRequest.m_fSeconds : 0.0f;
        CAppMailNotifySystem::GetInstance()->AddNotice(std::make_unique<CAppPartyInviteNotice>(kNotice, fSeconds));
    }
    void OpenLootDice(const char* pcRecord, std::uint32_t uiSize) override
    {
        CAppPartyLootRoll::GetInstance()->OnLootRoll(pcRecord, uiSize);
    }
    void HideLootDice() override
    {
        // Hiding uses the same entry point as a roll, with a zero-filled record of the full
        // RECORD_SIZE, so the size passed is that of a complete record.
        const char acClose[CAppPartyLootRoll::RECORD_SIZE] = {};
        CAppPartyLootRoll::GetInstance()->OnLootRoll(acClose, sizeof acClose);
    }

    // Trade.
    std::int32_t GetTradeState() override { return Trade()->GetTradeState(); }
    void SetTradeState(std::int32_t iState) override { Trade()->SetTradeState(iState); }
    // What the message handlers call ready is the lock of a side in the trade system; SetReady
    // below maps the same way.
    bool IsOwnReady() override { return Trade()->IsLocked(CAppPCTradeSystem::eOwn); }
    void OnRequestSent(std::uint32_t uiObjectID) override { Trade()->OnRequestSent(uiObjectID); }
    void OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds) override
    {
        Trade()->OnRequestReceived(uiA, uiB, kName, fSeconds);
    }
    void OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB) override
    {
        // The answer is narrowed to its low byte, so 0x101 arrives as 1. OnAnswered does the same
        // for the partner's answer.
        Trade()->OnOwnAnswerResult(uiA, static_cast<std::uint8_t>(uiB));
    }
    void OnAnswered(std::uint32_t uiA, std::uint32_t uiB) override
    {
        Trade()->OnPartnerAnswer(uiA, static_cast<std::uint8_t>(uiB));
    }
    void StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName) override
    {
        Trade()->OpenTrade(uiA, uiB, kName);
    }
    void AddTradeItem(const CAppTradeItemRecord& kRecord) override
    {
        // Rebuilds the decoded record as the item type the trade system takes. The record's cell
        // number becomes the item's serial, and RemoveTradeItem later passes a cell number of the
        // same width.
        CAppTradeItem kItem;
        kItem.m_usSerial = kRecord.m_usCell;
        kItem.m_iType = kRecord.m_ucKind;
        kItem.m_sIndex = static_cast<std::int16_t>(kRecord.m_usIndex);
        kItem.m_usUpgrade = kRecord.m_usValue;
        kItem.m_usAmount = kRecord.m_usValue2;
        kItem.m_iExpiry = static_cast<std::int32_t>(kRecord.m_uiValue3);
        kItem.m_ucInfo = kRecord.m_ucValue4;
        // The record's list can be longer than the item's fixed array, so the count is cut before
        // the loop writes. With room for five, a list of eight keeps its first five, and UseItem
        // checks the stored count again.
        const std::size_t stSeals = std::min<std::size_t>(kRecord.m_kCounted.size(), CAppTradeItem::MAX_SEALS);
        for (std::size_t i = 0; i < stSeals; ++i)
        {
            kItem.m_akSeals[i].m_iOption = static_cast<std::int32_t>(kRecord.m_kCounted[i].first);
            kItem.m_akSeals[i].m_iValue = static_cast<std::int32_t>(kRecord.m_kCounted[i].second);
        }
        kItem.m_iSealCount = static_cast<std::int32_t>(stSeals);
        // The record groups the numbers by array and the item groups them by fusion, so the
        // indices swap: m_auiArrays[2][1] goes to m_akFusions[1].m_aiValues[2]. The fourth array
        // has its own field, m_aiFusionExtra.
        for (std::int32_t i = 0; i < CAppTradeItem::FUSION_COUNT; ++i)
        {
            kItem.m_akFusions[i].m_aiPair[0] = static_cast<std::int32_t>(kRecord.m_auiPairs[i][0]);
            kItem.m_akFusions[i].m_aiPair[1] = static_cast<std::int32_t>(kRecord.m_auiPairs[i][1]);
            for (std::int32_t j = 0; j < 3; ++j)
                kItem.m_akFusions[i].m_aiValues[j] = static_cast<std::int32_t>(kRecord.m_auiArrays[j][i]);
            kItem.m_aiFusionExtra[i] = static_cast<std::int32_t>(kRecord.m_auiArrays[3][i]);
        }
        // The block is copied for this one type; other items keep the pet data they were
        // constructed with. The length is that of the destination, so m_aucBlock must be at least
        // as long.
        if (kItem.m_iType == CAppTradeItem::PET_TABLE_TYPE)
            std::memcpy(kItem.m_aucPetData, kRecord.m_aucBlock, sizeof kItem.m_aucPetData);
        // The owner id comes from the message and is passed on unchecked, so the trade system also
        // meets ids that belong to neither side.
        Trade()->OnItemAdded(kRecord.m_uiOwner, kItem);
    }
    void RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell) override
    {
        Trade()->OnItemRemoved(uiOwner, static_cast<std::uint16_t>(uiCell));
    }
    void SetOwnMoney(double dAmount) override { Trade()->OnOwnGelt(dAmount); }
    // The id is dropped: an amount arriving here goes to the partner's side whoever the message
    // names.
    void SetPartnerMoney(std::uint32_t, double dAmount) override { Trade()->OnPartnerGelt(dAmount); }
    void OnConfirmed(std::uint32_t uiObjectID) override { Trade()->OnConfirmed(uiObjectID); }
    void SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag) override
    {
        // Any non-zero flag counts as locked, not just 1.
        Trade()->OnLockChanged(uiObjectID, uiFlag != 0);
    }
    void EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID) override
    {
        // Outcomes 0 to 5 pass through and anything larger becomes -1, so 6 and 0xFFFFFFFF reach
        // the trade system as the same value.
        Trade()->OnTradeResult(uiOutcome > 5 ? -1 : static_cast<std::int32_t>(uiOutcome), uiObjectID);
    }
    void OnCancelled(std::uint8_t, std::uint8_t ucFlag, std::uint32_t) override { Trade()->OnTradeCancelled(ucFlag); }

    // Battle: a challenge becomes a battle application notice.
    void AddRequestNotice(const CAppBattleNotice& kNotice) override
    {
        // The same test as for party requests, turning negative and NaN times into 0.
        const float fSeconds = kNotice.m_fLifeSeconds >= 0.0f ? kNotice.m_fLifeSeconds : 0.0f;
        // Only NaN and infinity are replaced. A finite stake outside 0 to 1, such as 3.5, goes on
        // to the notice unchanged, and the rate check at the end of the run covers what the stake
        // box makes of it.
        const float fStake = std::isfinite(kNotice.m_fRate) ? kNotice.m_fRate : 0.0f;
        std::unique_ptr<CAppNotice> pkNotice;
        if (kNotice.m_bTeam)
            pkNotice = std::make_unique<CAppPartyBattleApplyNotice>(kNotice.m_auiValues[0], kNotice.m_auiValues[1],
                                                                    kNotice.m_auiValues[2], fStake, fSeconds);
        else
            pkNotice = std::make_unique<CAppBattleApplyNotice>(kNotice.m_auiValues[0], kNotice.m_auiValues[1], fStake,
                                                               fSeconds);
        // The queue side takes ownership here; pkNotice is empty afterwards and must not be used
        // again.
        CAppMailNotifySystem::GetInstance()->AddNotice(std::move(pkNotice));
    }

private:
    static CAppPCTradeSystem* Trade() { return CAppPCTradeSystem::GetInstance(); }
};

// What the client answers the trade, the notices, the loot roll and the stake box: the partner is a player in
// range, odd object ids are known players at a distance taken from the id, everything sent is used.
class FuzzClient : public CAppPCTradeServices,
                   public CAppNoticeServices,
                   public CAppLootRollServices,
                   public CAppBattleMsgBoxServices
{
public:
    // Player trade.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // The key must not be null, since it is turned into a std::string for the call.
        UseText(pcKey);
        for (const std::string& kArg : kArgs)
            UseText(kArg);
    }
    void ShowResultBox(const char* pcKey) override { UseText(pcKey); }
    void ShowExpiryQuestion() override { ++m_stSum; }
    void OpenGeltInput() override { ++m_stSum; }
    bool IsNpcDialogOpen() override { return false; }
    void CloseNpcDialog() override { ++m_stSum; }
    bool IsFishing() override { return false; }
    bool CloseFusionWindows() override { return false; }
    std::int32_t GetWorldType() override { return m_iWorldType; }
    // The target is the partner at each call, so a request made through it does not depend on the
    // input.
    bool GetTarget(CAppTradeObject& kTarget) override { return FindPlayer(PARTNER_ID, kTarget); }
    bool FindPlayer(std::uint32_t uiObjectID, CAppTradeObject& kObject) override
    {
        // Even ids, 0 among them, are unknown objects, so a message can reach both the found and
        // the not-found path by its id alone. On failure kObject is left as it was.
        if ((uiObjectID & 1) == 0 || uiObjectID == OWN_ID)
            return false;
        // Each known player gets the same second id, 7, which is also the one OpenTradeWithItems
        // uses for Bob.
        kObject.m_uiSecondID = 7;
        kObject.m_uiObjectID = uiObjectID;
        kObject.m_kName = "Bob";
        kObject.m_bPlayer = true;
        // An odd id modulo 4000 gives an odd distance from 1 to 3999: id 5001 stands at 1001. Ids
        // in the message thus choose near or far players.
        kObject.m_fDistance = static_cast<float>(uiObjectID % 4000);
        return true;
    }
    // FindPlayer names everyone Bob, so this refusal is reached only with a name that came from
    // elsewhere, such as the message.
    bool IsRefused(const std::string& kName) override { return kName == "Eve"; }
    // More than the 2000000000 that SendGelt accepts, so an amount over that limit cannot be
    // stopped by a lack of money alone.
    double GetMoney() override { return 3000000000.0; }
    std::uint32_t GetOwnObjectID() override { return OWN_ID; }
    // A fixed clock keeps expiry results the same each time an input is replayed. UseItem passes
    // the same second to GetExpiryState.
    std::int64_t GetNow() override { return 1700000000; }
    std::string GetItemName(std::int32_t iType, std::int32_t iIndex) override
    {
        return std::to_string(iType) + "/" + std::to_string(iIndex);
    }
    void SetTradeService(bool bOn) override { m_bService = bOn; }
    void LockBagItem(std::uint16_t usSerial, bool bLock) override
    {
        // Being a set, it holds a slot once however often it is locked, and unlocking a slot that
        // is not held does nothing. One unlock therefore undoes several locks.
        if (bLock)
            m_kLocked.insert(usSerial);
        else
            m_kLocked.erase(usSerial);
    }
    void ShowTradeWindow(bool bShown) override { m_stSum += bShown; }
    void RefreshTradeWindow() override { ++m_stSum; }
    void SendRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        m_stSum += uiSecondID + uiObjectID;
    }
    void SendAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucAnswer) override
    {
        m_stSum += uiSecondID + uiObjectID + ucAnswer;
    }
    void SendAddItem(std::uint16_t usSerial, std::uint8_t ucType, std::uint16_t usIndex,
                     std::uint16_t usAmount) override
    {
        m_stSum += usSerial + ucType + usIndex + usAmount;
    }
    void SendRemoveItem(std::uint16_t usSerial) override { m_stSum += usSerial; }
    void SendGelt(double dAmount) override
    {
        // The range is tested positively and then negated so that NaN traps too; testing for
        // "below or above" would let it through to the cast, which is undefined for NaN.
        if (!(dAmount >= 0.0 && dAmount <= 2000000000.0))
            __builtin_trap(); // typed gelt is checked before it goes out
        m_stSum += static_cast<std::size_t>(dAmount);
    }
    void SendConfirm() override { ++m_stSum; }
    void SendLock(std::uint8_t ucLock) override { m_stSum += ucLock; }
    void SendCancel() override { ++m_stSum; }

    // Request notices.
    void OpenPartyRequestDialog(const CAppPartyInviteNotice& kNotice) override
    {
        // Opens the real dialog, so UseNotices can read its texts afterwards through
        // GetInstancePointer.
        CAppPartyRequestDialog::GetInstance()->Open(kNotice.GetRequest(), kNotice.GetTimeOut(), "Warrior", "");
    }
    void HidePartyRequestDialog() override { CAppPartyRequestDialog::GetInstance()->Hide(); }
    void AnswerPartyRequest(const CAppPartyInviteNotice& kNotice, std::uint32_t uiCode) override
    {
        UseText(kNotice.GetRequest().m_kName);
        m_stSum += uiCode;
    }
    void ShowQuestion(const CAppNoticeQuestion& kQuestion) override
    {
        UseText(kQuestion.m_kTitle);
        UseText(kQuestion.m_kTextKey);
        for (const std::string& kArg : kQuestion.m_kArgs)
            UseText(kArg);
        UseText(kQuestion.m_kYesArgument);
        UseText(kQuestion.m_kNoArgument);
        // Compared rather than cast, because converting a NaN or out-of-range float to an integer
        // is undefined; the comparison merely yields 0 or 1.
        m_stSum += static_cast<std::size_t>(kQuestion.m_fCountDown > 0.0f);
    }
    void RunCommand(const char* pcCommand, const char* pcArgument) override
    {
        UseText(pcCommand);
        // A null argument is allowed and read as empty text, but pcCommand must point to a string.
        UseText(pcArgument ? pcArgument : "");
    }
    void BeginTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName) override
    {
        // Names the partner before moving to state 2, the state OpenTradeWithItems also sets
        // before it opens a trade.
        CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstance();
        pkTrade->SetPartner(uiSecondID, uiObjectID, kName);
        pkTrade->SetTradeState(2);
    }
    bool IsTradeRefused() override { return m_bTradeRefused; }
    void SendTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucCode) override
    {
        m_stSum += uiSecondID + uiObjectID + ucCode;
    }
    void SendBattleRefusal(bool bParty, std::uint32_t uiValueA, std::uint32_t uiObjectID,
                           std::uint32_t uiValueC) override
    {
        m_stSum += bParty + uiValueA + uiObjectID + uiValueC;
    }
    bool FindObjectName(std::uint32_t uiObjectID, std::string& kName) override
    {
        // Goes through FindPlayer so that notices and trade agree on which ids exist. kName is
        // written only when the player is found.
        CAppTradeObject kObject;
        if (!FindPlayer(uiObjectID, kObject))
            return false;
        kName = kObject.m_kName;
        return true;
    }
    void SetIconShown(std::int32_t iKind, bool bShown) override { m_stSum += static_cast<std::size_t>(iKind) + bShown; }
    void PlaceIcon(std::int32_t iKind, std::int32_t iColumn, std::int32_t iRow) override
    {
        if (iKind < 0 || iKind >= CAppMailNotifySystem::KIND_COUNT || iColumn < 0 ||
            iColumn >= CAppMailNotifySystem::ICON_COLUMNS || iRow < 0 || iRow > 1)
            __builtin_trap(); // five icons fit two rows of three
    }

    // Loot roll.
    bool CanUseItem(const char* pcCode) override { return pcCode && pcCode[0] != 'x'; }
    // A null code gives an empty name, since a std::string cannot be built from null.
    std::string GetItemName(const char* pcCode) override { return pcCode ? pcCode : ""; }
    void SendLootAnswer(std::uint32_t uiChoice) override
    {
        if (uiChoice != 1 && uiChoice != 2)
            __builtin_trap(); // roll or give up
        m_stSum += uiChoice;
    }

    // Stake box.
    void ShowStakeBox(bool bShown) override { m_stSum += bShown; }
    void EnableStakeAmounts(bool bEnabled) override { m_stSum += bEnabled; }

    // Adds up over all inputs and is not reset; it is unsigned, so wrapping round is well defined.
    std::size_t m_stSum = 0;
    std::int32_t m_iWorldType = 0;
    std::set<std::uint16_t> m_kLocked; // the bag slots locked for the trade
    bool m_bService = false;
    bool m_bTradeRefused = false;
};

// Holds the fakes and the network manager for the whole process. The services are registered by
// address, so the object must stay in place and outlive each dispatched message.
struct TradeHarness
{
    TradeHarness()
    {
        // Registration and engine start-up come before the network manager is created, in the
        // order the other engine-based harnesses use.
        NiMainLibrary::Register();
        NiEngineStartup();
        m_pkNetwork = CAppNetworkManager::Create();
        SetAvatarObjectID(OWN_ID);
        // One links object serves all three message families and one client object answers all
        // four systems. Members are constructed before this body runs, so their addresses are
        // already valid.
        CAppTradeMsgProtocolManager::SetServices(&m_kLinks);
        CAppPartyNetServices::Set(&m_kLinks);
        CAppBattleServices::Set(&m_kLinks);
        CAppPCTradeServices::Set(&m_kClient);
        CAppNoticeServices::Set(&m_kClient);
        CAppLootRollServices::Set(&m_kClient);
        CAppBattleMsgBoxServices::Set(&m_kClient);
    }
    CAppNetworkManager* m_pkNetwork = nullptr;
    FuzzNetLinks m_kLinks;
    FuzzClient m_kClient;
};

// A trade open with Bob: one item offered on each side.
void OpenTradeWithItems(CAppPCTradeSystem* pkTrade)
{
    // The state is set first, as BeginTradeAnswer does on an accepted request, and only then is
    // the trade opened.
    pkTrade->SetTradeState(2);
    pkTrade->OpenTrade(7, PARTNER_ID, "Bob");
    CAppTradeItem kItem;
    kItem.m_usSerial = 3;
    kItem.m_iType = 1;
    kItem.m_sIndex = 12;
    kItem.m_usAmount = 2;
    pkTrade->OnItemAdded(OWN_ID, kItem);
    // The same object is reused, so type, index and amount carry over from the own item and only
    // the serial and expiry differ.
    kItem.m_usSerial = 4;
    // One hour (3600 seconds) after the fixed time GetNow returns, so the partner's item is a
    // timed one that has not run out.
    kItem.m_iExpiry = 1700003600;
    pkTrade->OnItemAdded(PARTNER_ID, kItem);
}

std::size_t UseItem(const CAppTradeItem& kItem)
{
    // Checked before the loop below uses the count as its bound, as a bad count would read past
    // the seal array.
    if (kItem.m_iSealCount < 0 || kItem.m_iSealCount > CAppTradeItem::MAX_SEALS)
        __builtin_trap(); // the record holds five seals
    // The last pet byte is read for items of every type, so it must be initialised even when no
    // pet block was copied.
    std::size_t stSum = kItem.m_usSerial + static_cast<std::size_t>(kItem.m_iType) + kItem.m_usAmount +
                        kItem.m_aucPetData[CAppTradeItem::PET_DATA_SIZE - 1] +
                        static_cast<std::size_t>(kItem.GetExpiryState(1700000000));
    for (std::int32_t i = 0; i < kItem.m_iSealCount; ++i)
        stSum += static_cast<std::size_t>(kItem.m_akSeals[i].m_iOption) +
                 static_cast<std::size_t>(kItem.m_akSeals[i].m_iValue);
    return stSum;
}

// Counts down, answers and reads every notice; a battle notice's stake goes to the stake box.
std::size_t UseNotices(std::uint8_t ucFlags)
{
    CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstance();
    std::size_t stSum = 0;
    for (std::int32_t iKind = 0; iKind < CAppMailNotifySystem::KIND_COUNT; ++iKind)
    {
        // A kind may have no queue, so null is skipped rather than treated as an error.
        const CAppNoticeQueue* pkQueue = pkNotices->GetQueue(iKind);
        if (!pkQueue)
            continue;
        // The open notice is held apart from the waiting ones, so it is read here and the loop
        // below covers the rest.
        if (const CAppNotice* pkOpen = pkQueue->GetOpen())
        {
            stSum += static_cast<std::size_t>(pkOpen->GetRemaining());
            // The two battle notices are tried one after the other because each is asked for its
            // stake through its own type. The stake is handed over now, before the entry point
            // opens the box and reads its rates.
            if (const auto* pkBattle = dynamic_cast<const CAppBattleApplyNotice*>(pkOpen))
                CAppBattleMsgBoxSystem::GetInstance()->SetStakePercent(pkBattle->GetStakePercent());
            else if (const auto* pkTeam = dynamic_cast<const CAppPartyBattleApplyNotice*>(pkOpen))
                CAppBattleMsgBoxSystem::GetInstance()->SetStakePercent(pkTeam->GetStakePercent());
        }
        for (std::uint32_t i = 0; i < pkQueue->GetWaitingCount(); ++i)
            if (const CAppNotice* pkWaiting = pkQueue->GetWaiting(i))
                stSum += static_cast<std::size_t>(pkWaiting->GetKind() + (pkWaiting->GetElapsed() > 1.0f));
        stSum += pkNotices->GetCount(iKind) + pkNotices->IsIconShown(iKind);
    }
    // Updates run both before and after the answers, the second with a far larger last argument
    // (1000 against 1), so notices are exercised in both conditions.
    pkNotices->Update(1.0f, 1.0f);
    const CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstancePointer();
    // The dialog may not exist, as it is fetched for opening only when a party request is shown.
    if (pkDialog)
        stSum += pkDialog->GetArgument().size() + pkDialog->GetTimeText().size();
    // The open party and trade requests are answered, the battle one refused; what waits opens next.
    pkNotices->AnswerCurrent(0, (ucFlags & 0x20) ? 1 : 0, (ucFlags & 0x20) ? 2 : 1);
    // These arguments are fixed: bit 0x20 changes only the answer given to kind 0 above.
    pkNotices->AnswerCurrent(1, 0, 1);
    pkNotices->AnswerCurrent(4, 0, 0);
    pkNotices->Update(2.0f, 1000.0f);
    // The flag byte doubles as the unread count, giving 0 to 255. The refresh follows so that
    // icons are placed with that count, and PlaceIcon traps on a bad position.
    pkNotices->SetUnreadCount(ucFlags);
    pkNotices->RefreshIcons();
    return stSum;
}
} // namespace

// Runs one input through set-up, dispatch, later steps and resets. The systems are process-wide
// singletons, so an early return added after the trade is opened would leave its state to the next
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    // Built on the first call and kept, so registration and start-up happen once, not for each
    // input.
    static TradeHarness s_kHarness;
    static const std::int32_t s_aiFamilies[] = {10, 11, 25};
    // Two bytes suffice: the payload is then empty, with a length of 0 and a pointer just past the
    // input that must not be read.
    if (stSize < 2)
        return 0;
    const std::uint8_t ucFlags = pucData[0];
    FuzzClient& kClient = s_kHarness.m_kClient;
    // The options are set before the trade opens and the message is dispatched, so the handlers
    // already see this input's values.
    kClient.m_bTradeRefused = (ucFlags & 0x40) != 0;
    // Bit 0 also belongs to the family number, yet each family meets both world types: 0x00 gives
    // family 10 with world 0, 0x03 gives family 10 with world 1.
    kClient.m_iWorldType = ucFlags & 1;
    CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstance();
    if ((ucFlags & 0x80) == 0)
        OpenTradeWithItems(pkTrade);
    // With byte 0 at 0x25 the low five bits are 5, and 5 % 3 = 2 picks family 25; bit 0x20 is set
    // for yes, and bit 0x80 is clear, so a trade is open.
    s_kHarness.m_pkNetwork->DispatchMessage(0, 0, s_aiFamilies[(ucFlags & 0x1F) % 3], pucData[1],
                                            reinterpret_cast<const char*>(pucData + 2),
                                            static_cast<std::uint32_t>(stSize - 2));

    // Everything the handlers accepted is used by the systems' later steps.
    std::size_t stSum = UseNotices(ucFlags);
    // The roll's texts are read before the timer and the answer, either of which may change what
    // is held.
    CAppPartyLootRoll* pkLoot = CAppPartyLootRoll::GetInstance();
    stSum += pkLoot->GetItemCode().size() + pkLoot->GetItemName().size();
    pkLoot->UpdateLootTimer(1.0f, 1.0f);
    // Tested after the first timer step, since an answer belongs only to a roll that is still
    // shown. The choices 1 and 2 are the two SendLootAnswer accepts.
    if (pkLoot->IsShown())
        pkLoot->AnswerLootRoll((ucFlags & 0x20) ? 1 : 2);
    pkLoot->UpdateLootTimer(2.0f, 100.0f);

    for (CAppPCTradeSystem::Side eSide : {CAppPCTradeSystem::eOwn, CAppPCTradeSystem::ePartner})
    {
        // Items are read through the list and again through the cells, so both views of the same
        // offer are touched; an empty cell yields null.
        for (const auto& pkItem : pkTrade->GetItems(eSide))
            stSum += UseItem(*pkItem);
        for (std::int32_t i = 0; i < CAppPCTradeSystem::CELL_COUNT; ++i)
            if (const CAppTradeItem* pkCell = pkTrade->GetCell(eSide, i))
                stSum += UseItem(*pkCell);
        stSum += pkTrade->GetGeltText(eSide).size() + pkTrade->IsLocked(eSide) + pkTrade->IsConfirmed(eSide);
    }
    stSum += pkTrade->GetPartnerName().size();
    // The window can be closed here because bit 0x80 skipped the opening or because the message
    // itself ended the trade.
    if (pkTrade->IsWindowOpen())
    {
        pkTrade->AddTradeItem(5, 1, 13, 1);
        // 2000000000 is the highest amount SendGelt lets through, while -1 must be stopped
        // earlier, since any negative amount reaching it traps.
        pkTrade->SendGeltText((ucFlags & 0x20) ? "2000000000" : "-1");
        pkTrade->ToggleLock();
        pkTrade->Confirm();
        pkTrade->ConfirmNow();
        // The removal comes after locking and confirming, so it tries to change an offer at its
        // latest stage.
        pkTrade->RemoveTradeItem(0);
    }
    // Range check, cancel and close run even when no trade is open, so they have to cope with
    // being called on a closed trade.
    pkTrade->UpdateRange();
    pkTrade->CancelTrade();
    pkTrade->CloseTradeWindow();

    CAppBattleMsgBoxSystem* pkStake = CAppBattleMsgBoxSystem::GetInstance();
    pkStake->OpenStakeBox();
    // The subtype byte is reused for the second argument, reduced to 0 to 3: subtype 7 gives 3.
    pkStake->SetStakeChoice(ucFlags & 1, pucData[1] % 4);
    // The two rates are checked as a sum, so together they may not exceed 1. A NaN in either one
    // makes the sum NaN and is caught as well.
    const float fRate = pkStake->GetChosenRate() + pkStake->GetStakeRate();
    // The finite test is needed besides the range, because NaN fails both comparisons. It also
    // keeps the cast below defined: a rate of 0.25 adds 250.
    if (!std::isfinite(fRate) || fRate < 0.0f || fRate > 1.0f)
        __builtin_trap(); // a stake is a fraction of the experience
    stSum += static_cast<std::size_t>(fRate * 1000.0f);

    // The log-out's resets: nothing stays open or locked for the next input.
    pkStake->ResetStakeBox();
    CAppMailNotifySystem::GetInstance()->Reset();
    // Has to come before the check below, which expects the trade to have released its bag slots
    // and switched its service off.
    pkTrade->Reset();
    if (CAppPartyRequestDialog* pkDialog = CAppPartyRequestDialog::GetInstancePointer())
        pkDialog->Hide();
    // A slot still in the set or a service still on would carry over into the next input and make
    // its result depend on this one.
    if (!kClient.m_kLocked.empty() || kClient.m_bService)
        __builtin_trap(); // every bag lock and the trade service end with the trade
    g_stTradeSink = g_stTradeSink + stSum + kClient.m_stSum + s_kHarness.m_kLinks.m_stSum;
    return 0;
}
