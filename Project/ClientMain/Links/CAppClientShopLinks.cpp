/*
 * Connects the NPC shop to the client's live systems: each call looks up the system that holds the
 * answer and passes the request or the result through. Install registers one static object and the
 * shop reaches it through that pointer until Uninstall. Buy and sell records are copied into the
 * trade protocol's own line types before they go out. The only state kept between calls is the id
 * of the open wait box, which ShowWaitBox, CloseWaitBox and IsWaitBoxShown share.
 */
#include "CAppClientShopLinks.h"

#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientSocialOutput.h"
#include "CAppDataTableManager.h"
#include "CAppFrameTimer.h"
#include "CAppItemSkillServices.h"
#include "CAppNPCShopSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectBase.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTradeMsgProtocolManager.h"
#include "CAppTradeNetServices.h"
#include "CGWTerritoryData.h"
#include "CStoreMgr.h"

namespace
{
// The shop's service pointer refers to this object, so it has static storage and outlives each
// Install and Uninstall pair.
CAppClientShopLinks s_kShopLinks;
} // namespace

void CAppClientShopLinks::Install()
{
    CAppNPCShopSystem::SetServices(&s_kShopLinks);
}

void CAppClientShopLinks::Uninstall()
{
    // The pointer is cleared only while it still refers to this object, so services that another
    // caller has set since stay in place.
    if (CAppNPCShopSystem::GetServices() == &s_kShopLinks)
        CAppNPCShopSystem::SetServices(nullptr);
}

void CAppClientShopLinks::ShowShopBox(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowBox(pcKey, kArgs);
}

void CAppClientShopLinks::ShowShopMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

// Returns false without sending when there is no trade manager, otherwise what SendShopBuy
// returns. An empty record list is not filtered out here and still reaches the manager.
bool CAppClientShopLinks::SendNpcBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                     const std::vector<CAppShopBuyRecord>& kRecords)
{
    CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get();
    if (!pkTrade)
        return false;
    std::vector<CAppShopBuyLine> kLines;
    for (const CAppShopBuyRecord& kRecord : kRecords)
    {
        CAppShopBuyLine kLine;
        // The section and slot together name the goods, section first; swapping the two would ask
        // for a different entry.
        kLine.m_usGoodsA = kRecord.m_usSection;
        kLine.m_usGoodsB = kRecord.m_usSlot;
        kLine.m_usAmount = kRecord.m_usAmount;
        kLine.m_ucKind = kRecord.m_ucKind;
        kLine.m_usIndex = kRecord.m_usIndex;
        kLine.m_iPrice = kRecord.m_iPrice;
        kLines.push_back(kLine);
    }
    return pkTrade->SendShopBuy(uiSecondID, uiObjectID, kLines);
}

bool CAppClientShopLinks::SendNpcSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                      const std::vector<CAppShopSellRecord>& kRecords)
{
    CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get();
    if (!pkTrade)
        return false;
    std::vector<CAppShopSellLine> kLines;
    for (const CAppShopSellRecord& kRecord : kRecords)
    {
        CAppShopSellLine kLine;
        // A sale names the item by its serial where a purchase names a section and slot, and it
        // also carries the storage the item lies in.
        kLine.m_usSerial = kRecord.m_usSerial;
        kLine.m_usAmount = kRecord.m_usAmount;
        kLine.m_ucType = kRecord.m_ucType;
        kLine.m_usIndex = kRecord.m_usIndex;
        kLine.m_iPrice = kRecord.m_iPrice;
        kLine.m_ucStorage = kRecord.m_ucStorage;
        kLines.push_back(kLine);
    }
    return pkTrade->SendShopSell(uiSecondID, uiObjectID, kLines);
}

bool CAppClientShopLinks::SendCommerceInfoRequest(std::uint16_t usAreaID, std::uint8_t ucAreaByte, std::uint8_t ucValue)
{
    CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get();
    return pkTrade && pkTrade->SendPriceBoardRequest(usAreaID, ucAreaByte, ucValue);
}

void CAppClientShopLinks::ShowWaitBox()
{
    // ShowLayout's id overwrites m_iWaitBox below, so an earlier box must go first; otherwise it
    // would stay open with no id left to close it by.
    CloseWaitBox();
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString("SERVER_WAIT_INFO") : nullptr;
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = " ";
    // Without the table or its text the key itself is shown, so the box is not left blank.
    kLayout.m_kText = pcText ? pcText : "SERVER_WAIT_INFO";
    kLayout.m_iKind = 3;
    kLayout.m_bModal = true;
    m_iWaitBox = CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

void CAppClientShopLinks::CloseWaitBox()
{
    // A negative id means no box. Resetting it to -1 afterwards makes a second call do nothing.
    if (m_iWaitBox >= 0)
        CAppNetMessageBox::Get()->Close(m_iWaitBox);
    m_iWaitBox = -1;
}

bool CAppClientShopLinks::IsWaitBoxShown()
{
    // The id stays set until CloseWaitBox runs, so the message box is also asked whether that box
    // is still open.
    return m_iWaitBox >= 0 && CAppNetMessageBox::Get()->IsOpen(m_iWaitBox);
}

std::string CAppClientShopLinks::GetCurrentMapCode()
{
    const char* pcCode = GetItemSkillServices().GetCurrentMapCode();
    // A std::string must not be built from a null pointer, so a missing code becomes an empty
    // string.
    return pcCode ? pcCode : "";
}

// Returns false and leaves kOut untouched unless the current target is a merchant. True promises
// the two ids only; the store index may still be 0xFFFF.
bool CAppClientShopLinks::GetTargetMerchant(CAppShopMerchant& kOut)
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    if (!pkObject || !pkObject->IsObjectType(obj_tbl_merchant))
        return false;
    kOut.m_uiSecondID = pkObject->GetSecondID();
    kOut.m_uiObjectID = pkObject->GetObjectID();
    // 0xFFFF stands for no store. It is set before the lookups so that a merchant without a table
    // record or a matching store still returns a defined index.
    kOut.m_usStoreIndex = 0xFFFF;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterRecord* pkRecord = pkTables ? pkTables->GetMerchantRecord(pkObject->GetTableRecord()) : nullptr;
    if (!pkRecord)
        return true;
    // The code is a fixed-size field, so strnlen stops at its end even when no terminator fits.
    const std::string kCode(pkRecord->m_kHead.m_acCode,
                            strnlen(pkRecord->m_kHead.m_acCode, sizeof pkRecord->m_kHead.m_acCode));
    // Stores are matched by the NPC's code, and the first match wins when several carry the same
    // one.
    for (std::int32_t i = 0; i < g_StoreMgr.GetStoreCount(); ++i)
    {
        const CStoreRecord* pkStore = g_StoreMgr.GetStore(static_cast<std::uint16_t>(i));
        if (pkStore && pkStore->m_kNpcCode == kCode)
        {
            kOut.m_usStoreIndex = static_cast<std::uint16_t>(i);
            break;
        }
    }
    return true;
}

float CAppClientShopLinks::TerritoryTaxOf(std::int32_t iTerritory)
{
    CGWTerritoryData* pkTerritories = CGWTerritoryData::GetInstance();
    // The sign is tested before the cast, because -1 would turn into 4294967295 as an unsigned
    // index.
    const CGWOwnerRecord* pkOwner =
        pkTerritories && iTerritory >= 0 ? pkTerritories->GetOwner(static_cast<std::uint32_t>(iTerritory)) : nullptr;
    // Dividing by 100.0 keeps the fraction; with an integer divisor a rate of 5 would come out as
    // 0.
    return pkOwner ? static_cast<float>(pkOwner->m_uiTaxRate / 100.0) : 0.0f;
}

float CAppClientShopLinks::GetTerritoryTaxFraction()
{
    return TerritoryTaxOf(GetCurrentMapTerritoryIndex());
}

float CAppClientShopLinks::GetClientTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

bool CAppClientShopLinks::CanUseItemCode(const char* pcCode)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // Without a status window there is nothing to judge by, and the item counts as usable.
    return !pkStatus || pkStatus->CanUseItemCode(pcCode);
}
