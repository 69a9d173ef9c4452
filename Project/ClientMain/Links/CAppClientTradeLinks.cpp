/*
 * Carries the trade protocol's events and questions over to the client's own systems. Install
 * hands one static object to CAppTradeMsgProtocolManager, which then reaches the inventory, the
 * NPC shop, the player trade and the message output through its virtual methods. The class adds no
 * fields, so trade state, locks and money stay in the systems it forwards to. Questions use
 * GetInstancePointer and fall back to a neutral answer when the system is absent; actions go
 * through GetInstance untested, so they belong between Install and Uninstall, while those systems
 * exist.
 */
#include "CAppClientTradeLinks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "AppGameAccessors.h"
#include "CAppClientSocialOutput.h"
#include "CAppGameOptions.h"
#include "CAppInventorySystem.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppTradeItem.h"
#include "CAppTradeMsgProtocolManager.h"

namespace
{
// Has static storage, so the pointer given to the protocol manager stays valid until the program's
// static objects are destroyed.
CAppClientTradeLinks s_kTradeLinks;
} // namespace

void CAppClientTradeLinks::Install()
{
    CAppTradeMsgProtocolManager::SetServices(&s_kTradeLinks);
}

void CAppClientTradeLinks::Uninstall()
{
    // Clears the slot only while it still holds this object, so a service set by someone else in
    // the meantime stays in place.
    if (CAppTradeMsgProtocolManager::GetServices() == &s_kTradeLinks)
        CAppTradeMsgProtocolManager::SetServices(nullptr);
}

void CAppClientTradeLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientTradeLinks::ShowBox(const char* pcKey)
{
    CAppClientSocialOutput::ShowBox(pcKey, {});
}

// Returns false and leaves kName untouched when there is no registry or the id is not in it; the
// caller must check the result before using the name.
bool CAppClientTradeLinks::GetObjectName(std::uint32_t uiObjectID, std::string& kName)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(uiObjectID)) : nullptr;
    if (!pkObject)
        return false;
    kName = pkObject->GetName();
    return true;
}

// Without an inventory the answer is 0.0, which a caller cannot tell from an empty purse.
double CAppClientTradeLinks::GetMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}

void CAppClientTradeLinks::SetMoney(double dMoney)
{
    CAppInventorySystem::GetInstance()->SetMoney(dMoney);
}

bool CAppClientTradeLinks::IsMoneyMessageOn()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsItemLootingShown();
}

void CAppClientTradeLinks::SetRandomBoxCompensation(double dAmount)
{
    // The window's gelt result holds a whole amount; a hostile amount is kept within it.
    const double dWhole = std::clamp(dAmount, 0.0, double(std::numeric_limits<std::int32_t>::max()));
    // The cast drops the fraction after the clamp: 12.9 shows 12, -5 shows 0 and 3000000000 shows
    // 2147483647. Clamping first matters because converting an out-of-range double to an integer
    // is undefined.
    CAppRandomBoxSystem::GetInstance()->ShowGeltResult(static_cast<std::int32_t>(dWhole));
}

void CAppClientTradeLinks::OnBuyDone()
{
    CAppNPCShopSystem::GetInstance()->OnBuySucceeded();
}

void CAppClientTradeLinks::OnSellDone()
{
    CAppNPCShopSystem::GetInstance()->OnSellSucceeded();
}

bool CAppClientTradeLinks::IsCommerceMode()
{
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop && pkShop->GetMode() == CAppNPCShopSystem::MODE_TRADE_GOODS;
}

void CAppClientTradeLinks::RequestPrices(std::int32_t iIndex)
{
    CAppNPCShopSystem::GetInstance()->RequestCommerceInfo(iIndex);
}

void CAppClientTradeLinks::SetPriceBoardValue(std::int32_t iValue)
{
    CAppNPCShopSystem::GetInstance()->SetPriceLevel(0, iValue);
}

void CAppClientTradeLinks::SetPriceBoardReady(bool bReady)
{
    // A false flag changes nothing; it does not undo an earlier ready.
    if (bReady)
        CAppNPCShopSystem::GetInstance()->SetPriceLevel(33, -1);
}

bool CAppClientTradeLinks::SetPriceBoard(std::uint16_t usIndex, std::uint16_t usValue,
                                         const std::vector<CAppPriceBoardEntry>& kEntries)
{
    // Each entry: the state, then the sell and buy factors as the bits of two f32.
    std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(kEntries.size());
    for (std::size_t i = 0; i < kEntries.size(); ++i)
    {
        // The unsigned byte is reread as signed, so 255 becomes -1.
        kPrices[i].m_cState = static_cast<std::int8_t>(kEntries[i].m_ucC);
        // Copies the bits rather than converting the number: 0x3F800000 becomes 1.0f, whereas a
        // cast would give 1065353216.0f. Going through memcpy also avoids the aliasing trouble of
        // a pointer cast.
        std::memcpy(&kPrices[i].m_fSellFactor, &kEntries[i].m_uiA, sizeof(float));
        std::memcpy(&kPrices[i].m_fBuyFactor, &kEntries[i].m_uiB, sizeof(float));
    }
    // The two numbers swap places here: SetAreaPrices takes usValue first and usIndex second. Both
    // are 16-bit, so the compiler would not notice a mix-up.
    return CAppNPCShopSystem::GetInstance()->SetAreaPrices(usValue, usIndex, kPrices);
}

std::int32_t CAppClientTradeLinks::GetTradeState()
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    return pkTrade ? pkTrade->GetTradeState() : 0;
}

void CAppClientTradeLinks::SetTradeState(std::int32_t iState)
{
    CAppPCTradeSystem::GetInstance()->SetTradeState(iState);
}

bool CAppClientTradeLinks::IsOwnReady()
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    return pkTrade && pkTrade->IsLocked(CAppPCTradeSystem::eOwn);
}

void CAppClientTradeLinks::OnRequestSent(std::uint32_t uiObjectID)
{
    CAppPCTradeSystem::GetInstance()->OnRequestSent(uiObjectID);
}

void CAppClientTradeLinks::OnRequest(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName, float fSeconds)
{
    CAppPCTradeSystem::GetInstance()->OnRequestReceived(uiA, uiB, kName, fSeconds);
}

// (10, 104): the server's verdict on the player's own answer (object id, answer).
void CAppClientTradeLinks::OnAnswerResult(std::uint32_t uiA, std::uint32_t uiB)
{
    // Only the low byte of the answer is kept, so 257 would arrive as 1.
    CAppPCTradeSystem::GetInstance()->OnOwnAnswerResult(uiA, static_cast<std::uint8_t>(uiB));
}

// (10, 105): the asked player's answer (object id, answer).
void CAppClientTradeLinks::OnAnswered(std::uint32_t uiA, std::uint32_t uiB)
{
    CAppPCTradeSystem::GetInstance()->OnPartnerAnswer(uiA, static_cast<std::uint8_t>(uiB));
}

void CAppClientTradeLinks::StartTrade(std::uint32_t uiA, std::uint32_t uiB, const std::string& kName)
{
    CAppPCTradeSystem::GetInstance()->OpenTrade(uiA, uiB, kName);
}

// Rebuilds the wire record as the trade window's item, then hands it over together with its
// owner's id. The unsigned fields are recast to the item's signed types with their bits kept, so
// an expiry of 0xFFFFFFFF turns into -1.
void CAppClientTradeLinks::AddTradeItem(const CAppTradeItemRecord& kRecord)
{
    CAppTradeItem kItem;
    kItem.m_usSerial = kRecord.m_usCell;
    kItem.m_iType = kRecord.m_ucKind;
    kItem.m_sIndex = static_cast<std::int16_t>(kRecord.m_usIndex);
    kItem.m_usUpgrade = kRecord.m_usValue;
    kItem.m_usAmount = kRecord.m_usValue2;
    kItem.m_iExpiry = static_cast<std::int32_t>(kRecord.m_uiValue3);
    kItem.m_ucInfo = kRecord.m_ucValue4;
    // Pairs beyond MAX_SEALS are dropped, which keeps the loop's writes below that index.
    // m_iSealCount later receives this capped number, not the count in the record.
    const std::size_t uiSeals = std::min<std::size_t>(kRecord.m_kCounted.size(), CAppTradeItem::MAX_SEALS);
    for (std::size_t i = 0; i < uiSeals; ++i)
    {
        kItem.m_akSeals[i].m_iOption = static_cast<std::int32_t>(kRecord.m_kCounted[i].first);
        kItem.m_akSeals[i].m_iValue = static_cast<std::int32_t>(kRecord.m_kCounted[i].second);
    }
    kItem.m_iSealCount = static_cast<std::int32_t>(uiSeals);
    for (std::int32_t i = 0; i < CAppTradeItem::FUSION_COUNT; ++i)
    {
        kItem.m_akFusions[i].m_aiPair[0] = static_cast<std::int32_t>(kRecord.m_auiPairs[i][0]);
        kItem.m_akFusions[i].m_aiPair[1] = static_cast<std::int32_t>(kRecord.m_auiPairs[i][1]);
        // The record groups its arrays by kind of value, the item by fusion slot, so the indices
        // are turned round: slot i takes its three values from arrays 0 to 2 at position i, and
        // its extra from array 3 at the same position.
        for (std::int32_t j = 0; j < 3; ++j)
            kItem.m_akFusions[i].m_aiValues[j] = static_cast<std::int32_t>(kRecord.m_auiArrays[j][i]);
        kItem.m_aiFusionExtra[i] = static_cast<std::int32_t>(kRecord.m_auiArrays[3][i]);
    }
    // The block is copied for the pet type alone. The length comes from the destination, so
    // m_aucBlock must be at least as large as m_aucPetData.
    if (kItem.m_iType == CAppTradeItem::PET_TABLE_TYPE)
        std::memcpy(kItem.m_aucPetData, kRecord.m_aucBlock, sizeof kItem.m_aucPetData);
    CAppPCTradeSystem::GetInstance()->OnItemAdded(kRecord.m_uiOwner, kItem);
}

void CAppClientTradeLinks::RemoveTradeItem(std::uint32_t uiOwner, std::uint32_t uiCell)
{
    // Narrowed to 16 bits, the width of the serial that AddTradeItem fills from m_usCell.
    CAppPCTradeSystem::GetInstance()->OnItemRemoved(uiOwner, static_cast<std::uint16_t>(uiCell));
}

void CAppClientTradeLinks::SetOwnMoney(double dAmount)
{
    CAppPCTradeSystem::GetInstance()->OnOwnGelt(dAmount);
}

void CAppClientTradeLinks::SetPartnerMoney(std::uint32_t, double dAmount)
{
    CAppPCTradeSystem::GetInstance()->OnPartnerGelt(dAmount);
}

void CAppClientTradeLinks::OnConfirmed(std::uint32_t uiObjectID)
{
    CAppPCTradeSystem::GetInstance()->OnConfirmed(uiObjectID);
}

void CAppClientTradeLinks::SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag)
{
    CAppPCTradeSystem::GetInstance()->OnLockChanged(uiObjectID, uiFlag != 0);
}

void CAppClientTradeLinks::EndTrade(std::uint32_t uiOutcome, std::uint32_t uiObjectID)
{
    // Outcomes 0 to 5 pass unchanged and anything higher becomes -1: 5 stays 5, 6 gives -1. The
    // test runs on the unsigned value, so 0xFFFFFFFF is caught as well.
    CAppPCTradeSystem::GetInstance()->OnTradeResult(uiOutcome > 5 ? -1 : static_cast<std::int32_t>(uiOutcome),
                                                    uiObjectID);
}

// (10, 163): the second byte is the flag that names a refused item first.
void CAppClientTradeLinks::OnCancelled(std::uint8_t, std::uint8_t ucFlag, std::uint32_t)
{
    CAppPCTradeSystem::GetInstance()->OnTradeCancelled(ucFlag);
}
