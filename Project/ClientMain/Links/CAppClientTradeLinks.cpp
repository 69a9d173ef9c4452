#include "CAppClientTradeLinks.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppClientSocialOutput.h"
#include "CAppGameOptions.h"
#include "CAppInventorySystem.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientTradeLinks s_kTradeLinks;
} // namespace

void CAppClientTradeLinks::Install()
{
    CAppTradeMsgProtocolManager::SetServices(&s_kTradeLinks);
}

void CAppClientTradeLinks::Uninstall()
{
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

bool CAppClientTradeLinks::GetObjectName(std::uint32_t uiObjectID, std::string& kName)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(uiObjectID)) : nullptr;
    if (!pkObject)
        return false;
    kName = pkObject->GetName();
    return true;
}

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

void CAppClientTradeLinks::SetRandomBoxCompensation(double)
{
    ReportNotBuilt(CAppUnanswered::eRandomBoxCompensation);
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
        kPrices[i].m_cState = static_cast<std::int8_t>(kEntries[i].m_ucC);
        std::memcpy(&kPrices[i].m_fSellFactor, &kEntries[i].m_uiA, sizeof(float));
        std::memcpy(&kPrices[i].m_fBuyFactor, &kEntries[i].m_uiB, sizeof(float));
    }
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
    if (iState == 0)
        m_bOwnReady = false;
}

bool CAppClientTradeLinks::IsOwnReady()
{
    return m_bOwnReady;
}

void CAppClientTradeLinks::OnRequestSent()
{
    SetTradeState(1);
    ShowMessage("TRADEREQUEST_MSG1", {});
}

void CAppClientTradeLinks::OnRequest(std::uint32_t, std::uint32_t, const std::string&, float)
{
    ReportNotBuilt(CAppUnanswered::eTradeRequestNotice);
}

void CAppClientTradeLinks::OnAnswerResult(std::uint32_t, std::uint32_t)
{
    SetTradeState(0);
    ShowMessage("PC_TRADEREQUEST_REFUSE_MSG1", {});
}

void CAppClientTradeLinks::OnAnswered(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::StartTrade(std::uint32_t, std::uint32_t, const std::string&)
{
    SetTradeState(3);
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::AddTradeItem(const CAppTradeItemRecord&)
{
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::RemoveTradeItem(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::SetOwnMoney(double dAmount)
{
    ShowMessage("PC_TRADEGELT_RECORD_MSG1", {std::to_string(static_cast<long long>(dAmount))});
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::SetPartnerMoney(std::uint32_t, double dAmount)
{
    ShowMessage("OTHERPC_TRADEGELT_RECORD_MSG1", {std::to_string(static_cast<long long>(dAmount))});
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::OnConfirmed(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::SetReady(std::uint32_t uiObjectID, std::uint32_t uiFlag)
{
    if (uiObjectID == GetAvatarObjectID())
        m_bOwnReady = uiFlag != 0;
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::EndTrade()
{
    SetTradeState(0);
    ReportNotBuilt(CAppUnanswered::eTradeWindow);
}

void CAppClientTradeLinks::OnCancelled(std::uint8_t ucKind, std::uint8_t, std::uint32_t)
{
    SetTradeState(0);
    ShowMessage(ucKind == 0 ? "TRADECANCEL_FAILURE_MSG1" : "TRADEITEM_FAILURE_MSG1", {});
}
