/*
 * Joins the personal shop system and its message family in both directions. The same object is
 * registered with each: the family calls it with what the server sent, and it passes this to the
 * market system's On... handlers; the market system calls it to send requests, which it packs into
 * the family's records. It also answers the market's questions about the avatar, inventory, maps
 * and texts. It stores nothing itself: shop data and the list stamp live in CAppFreeMarketSystem.
 * Requests return false when the family does not exist.
 */
#include "CAppClientFreeMarketLinks.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppTextUtil.h"
#include "CAppClientSocialOutput.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppInventorySystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectBase.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppWordFilter.h"
#include "NiRefString.h"

namespace
{
CAppClientFreeMarketLinks s_kFreeMarketLinks;

// The instance is dereferenced without a test, so the market system must exist for as long as the
// family may deliver messages here.
CAppFreeMarketSystem& Market()
{
    return *CAppFreeMarketSystem::GetInstance();
}

// Unlike Market(), this can be null, and each request below tests it before sending.
CAppFreeMarketMsgProtocolManager* MarketFamily()
{
    return CAppFreeMarketMsgProtocolManager::Get();
}
} // namespace

// Both registrations are needed: with the first alone server messages would arrive but the market
// could not send, with the second alone the reverse.
void CAppClientFreeMarketLinks::Install()
{
    CAppFreeMarketMsgProtocolManager::SetServices(&s_kFreeMarketLinks);
    CAppFreeMarketSystem::SetServices(&s_kFreeMarketLinks);
}

// The two registrations are checked one by one, since one may have been replaced while the other
// is still this object.
void CAppClientFreeMarketLinks::Uninstall()
{
    if (CAppFreeMarketMsgProtocolManager::GetServices() == &s_kFreeMarketLinks)
        CAppFreeMarketMsgProtocolManager::SetServices(nullptr);
    if (CAppFreeMarketSystem::GetServices() == &s_kFreeMarketLinks)
        CAppFreeMarketSystem::SetServices(nullptr);
}

void CAppClientFreeMarketLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

// The family's version is the market's stamp. It is read from and written to the market system, so
// there is one copy and the two can't drift apart.
std::uint32_t CAppClientFreeMarketLinks::GetKeptVersion()
{
    return Market().GetStamp();
}

void CAppClientFreeMarketLinks::SetKeptVersion(std::uint32_t uiVersion)
{
    Market().SetStamp(uiVersion);
}

void CAppClientFreeMarketLinks::SetMarket(std::uint32_t uiSeconds, std::uint32_t uiCapacity, std::uint8_t ucNameFlag,
                                          const char* pcRecord, std::uint32_t uiSize)
{
    // Any nonzero flag byte counts as true. The record is handed on as raw bytes with its size,
    // and taking it apart is left to the market system.
    Market().OnMyShopInfo(uiSeconds, static_cast<std::int32_t>(uiCapacity), ucNameFlag != 0, pcRecord, uiSize);
}

void CAppClientFreeMarketLinks::SetMarketValue(std::uint32_t uiValue)
{
    Market().OnSellingTime(uiValue);
}

void CAppClientFreeMarketLinks::SetMarketList(std::uint32_t uiContinuation, std::int32_t iStamp, std::uint16_t usCount,
                                              const char* pcShops, std::uint32_t uiSize)
{
    // The stamp is signed here but goes back to the server unsigned in SendListRequest; the bits
    // are the same both ways.
    Market().OnListPage(uiContinuation, iStamp, usCount, pcShops, uiSize);
}

void CAppClientFreeMarketLinks::AddMarketItem(const char* pcRecord, std::uint32_t uiSize)
{
    Market().OnItemAdded(pcRecord, uiSize);
}

void CAppClientFreeMarketLinks::RemoveMarketItem(std::uint16_t usSerial)
{
    Market().OnItemTakenBack(usSerial);
}

void CAppClientFreeMarketLinks::OnMarketOpened(std::uint16_t usIndex, std::uint32_t uiShopID)
{
    Market().OnShopOpened(usIndex, uiShopID);
}

void CAppClientFreeMarketLinks::OnMarketClosed(std::uint8_t ucReason)
{
    Market().OnMyShopClosed(ucReason);
}

void CAppClientFreeMarketLinks::SetSearchResult(std::uint32_t uiValue, const char* pcRecord, std::uint32_t uiSize)
{
    Market().OnShopAdded(uiValue, pcRecord, uiSize);
}

void CAppClientFreeMarketLinks::Refresh(std::uint32_t, std::uint32_t uiValue)
{
    // The family has applied the stamp; the shop of that id has closed.
    Market().OnShopClosed(uiValue);
}

void CAppClientFreeMarketLinks::OnBought(std::uint32_t uiBuyer, std::int16_t sValue, std::uint16_t usValue)
{
    // The cast keeps the bits of the signed value: -1 arrives in the market as 65535. Code that
    // tests for a negative value there would miss it.
    Market().OnBuyResult(uiBuyer, static_cast<std::uint16_t>(sValue), usValue);
}

void CAppClientFreeMarketLinks::OnItemSold(std::uint32_t, std::uint16_t usA, std::uint16_t usB,
                                           const std::string& kName)
{
    // The first number of the message is not passed on; the market gets the two 16-bit values and
    // the name.
    Market().OnItemSold(usA, usB, kName);
}

void CAppClientFreeMarketLinks::SetMarketState(std::uint8_t ucState)
{
    Market().OnCapacity(ucState);
}

void CAppClientFreeMarketLinks::RenameMarket(std::uint32_t uiKey, const std::string& kName)
{
    Market().OnSellerRenamed(uiKey, kName);
}

bool CAppClientFreeMarketLinks::GetTargetNPC(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID)
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    // Merchants, guards and citizens are accepted as the shop's NPC. No target, or a target of
    // another type such as a player, gives false and leaves both IDs unwritten.
    if (!pkObject || !(pkObject->IsObjectType(obj_tbl_merchant) || pkObject->IsObjectType(obj_tbl_guard) ||
                       pkObject->IsObjectType(obj_tbl_citizen)))
        return false;
    // This pair identifies the NPC in the requests below, which take the second ID first and the
    // object ID after it. Both are 32-bit numbers, so the compiler would not notice a swap.
    uiSecondID = pkObject->GetSecondID();
    uiObjectID = pkObject->GetObjectID();
    return true;
}

bool CAppClientFreeMarketLinks::SendMyShopRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    return pkFamily && pkFamily->SendMarketShow(uiSecondID, uiObjectID);
}

bool CAppClientFreeMarketLinks::SendListRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                std::uint32_t uiContinuation, std::uint16_t usFirstIndex,
                                                std::int32_t iStamp)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    // A negative stamp keeps its bits in the cast, so -1 is sent as 4294967295.
    return pkFamily && pkFamily->SendMarketListRequest(uiSecondID, uiObjectID, uiContinuation, usFirstIndex,
                                                       static_cast<std::uint32_t>(iStamp));
}

bool CAppClientFreeMarketLinks::SendLeave(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    return pkFamily && pkFamily->SendStopShopping(uiSecondID, uiObjectID);
}

bool CAppClientFreeMarketLinks::SendAddItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                            const CAppMarketAddRequest& kAdd)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    if (!pkFamily)
        return false;
    // The request is copied field by field because the family's record serves both adding and
    // taking back, and its names differ from the market's.
    CAppFreeMarketMsgProtocolManager::MarketItem kItem;
    kItem.m_uiSecondID = uiSecondID;
    kItem.m_uiObjectID = uiObjectID;
    kItem.m_ucType = kAdd.m_ucKind;
    kItem.m_usIndex = kAdd.m_usIndex;
    kItem.m_usAmount = kAdd.m_usAmount;
    kItem.m_uiPrice = kAdd.m_uiPrice;
    // The slot travels in the record's m_ucValue.
    kItem.m_ucValue = kAdd.m_ucSlot;
    kItem.m_usSerial = kAdd.m_usSerial;
    return pkFamily->SendMarketRegisterItem(kItem);
}

bool CAppClientFreeMarketLinks::SendTakeBackItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                 const CAppMarketTakeBackRequest& kTake)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    if (!pkFamily)
        return false;
    CAppFreeMarketMsgProtocolManager::MarketItem kItem;
    kItem.m_uiSecondID = uiSecondID;
    kItem.m_uiObjectID = uiObjectID;
    kItem.m_ucType = kTake.m_ucKind;
    kItem.m_usIndex = kTake.m_usIndex;
    // Here m_ucValue carries the bag slot the item returns to, while the inventory index below has
    // a field of its own.
    kItem.m_ucValue = kTake.m_ucBagSlot;
    kItem.m_usSerial = kTake.m_usSerial;
    kItem.m_ucInvenIndex = kTake.m_ucInvenIndex;
    // Two serials are sent: m_usSerial above is the item's, and the stack's goes in m_usValue.
    kItem.m_usValue = kTake.m_usStackSerial;
    return pkFamily->SendMarketTakeBackItem(kItem);
}

bool CAppClientFreeMarketLinks::SendOpenShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                             const std::string& kName)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    return pkFamily && pkFamily->SendMarketOpen(uiSecondID, uiObjectID, kName.c_str());
}

bool CAppClientFreeMarketLinks::SendCloseShop(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint16_t usIndex,
                                              std::uint32_t uiShopID)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    return pkFamily && pkFamily->SendMarketClose(uiSecondID, uiObjectID, usIndex, uiShopID);
}

bool CAppClientFreeMarketLinks::SendBuyItem(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                            const CAppMarketBuyRequest& kBuy)
{
    CAppFreeMarketMsgProtocolManager* pkFamily = MarketFamily();
    if (!pkFamily)
        return false;
    // The wire record's names don't match what they carry here, so go by the assignments when
    // changing either side.
    CAppFreeMarketMsgProtocolManager::MarketBuy kWire;
    kWire.m_uiSecondID = uiSecondID;
    kWire.m_uiObjectID = uiObjectID;
    // The shop's index goes in m_usVersion and its ID in m_uiOwner; together they name the shop to
    // buy from.
    kWire.m_usVersion = kBuy.m_usShopIndex;
    kWire.m_uiOwner = kBuy.m_uiShopID;
    kWire.m_usSerial = kBuy.m_usSerial;
    kWire.m_ucType = kBuy.m_ucKind;
    kWire.m_usIndex = kBuy.m_usIndex;
    kWire.m_uiPrice = kBuy.m_uiPrice;
    // Easy to mix up: the amount bought goes in m_usValue, while m_ucAmount on the next line takes
    // the bag slot.
    kWire.m_usValue = kBuy.m_usAmount;
    kWire.m_ucAmount = kBuy.m_ucBagSlot;
    return pkFamily->SendMarketBuy(kWire);
}

std::string CAppClientFreeMarketLinks::GetText(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // Without a string table the key itself is the text, so something readable still appears. A
    // null key gives an empty string, as std::string can't be built from null.
    if (!pkTable || !pcKey)
        return pcKey ? pcKey : "";
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    // With no arguments the text is fetched as it stands and does not go through formatting.
    const char* pcText =
        kValues.empty() ? pkTable->GetString(pcKey) : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
    // A key the table gives no text for is shown as the key.
    return pcText ? pcText : pcKey;
}

std::string CAppClientFreeMarketLinks::GetMoneyText(double dGelt)
{
    // The named object keeps the characters alive until the returned std::string has copied them.
    const NiRefString kText = MakeMoneyString(dGelt);
    return kText.GetText() ? kText.GetText() : "";
}

bool CAppClientFreeMarketLinks::HasForbiddenWords(const std::string& kText)
{
    return CAppWordFilter::KeywordFilterMatches(kText.c_str());
}

std::string CAppClientFreeMarketLinks::GetPlayerName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

double CAppClientFreeMarketLinks::GetPlayerGelt()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Without an inventory the player counts as having no money, so a price check fails rather
    // than passes.
    return pkInven ? pkInven->GetMoney() : 0.0;
}

std::string CAppClientFreeMarketLinks::GetMapDisplayName(const std::string& kMapCode)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(kMapCode.c_str()) : nullptr;
    // An unknown map code gives an empty name, not the code; a caller wanting to show the code has
    // to do so itself.
    return pkMap ? pkMap->GetDisplayName() : std::string();
}

std::string CAppClientFreeMarketLinks::GetCurrentMapDisplayName()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    return pkMap ? pkMap->GetDisplayName() : std::string();
}

CAppItemBase* CAppClientFreeMarketLinks::GetBagItem(std::uint16_t usSlot)
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetBagItem(usSlot) : nullptr;
}

std::uint16_t CAppClientFreeMarketLinks::FindFreeBagSlot()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // NO_SLOT also stands for a missing inventory, so the caller has one value to test before
    // using the slot.
    return pkInven ? pkInven->FindFreeBagSlot() : CAppFreeMarketSystem::NO_SLOT;
}

bool CAppClientFreeMarketLinks::IsPortWarStage()
{
    return CAppGuildWarMsgProtocolManager::IsPortWarStage();
}

void CAppClientFreeMarketLinks::ShowBox(const char* pcTitleKey, const char* pcTextKey)
{
    // Both keys are required: if either is null no box opens, and the caller is not told.
    if (pcTitleKey && pcTextKey)
        ShowNetBox(pcTitleKey, pcTextKey);
}
