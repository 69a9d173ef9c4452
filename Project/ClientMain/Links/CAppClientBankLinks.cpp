#include "CAppClientBankLinks.h"

#include "CAppFrameTimer.h"
#include "CAppItemNetServices.h"
#include "CAppItemRecords.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"
#include "UICenterSysMsgManager.h"

namespace
{
CAppClientBankLinks s_kBankLinks;

// The banks of the stand-in: they hold nothing and take nothing (a refused item is destroyed by its caller).
class CAppUnbuiltBank : public CAppItemHolder
{
public:
    bool HasItemSerial(std::uint16_t) override
    {
        ReportNotBuilt(CAppUnanswered::eBankCells);
        return false;
    }
    bool PlaceItem(CAppItemBase*, std::uint8_t, std::uint16_t) override
    {
        ReportNotBuilt(CAppUnanswered::eBankCells);
        return false;
    }
};
CAppUnbuiltBank s_kUnbuiltBank;
} // namespace

void CAppClientBankLinks::Install()
{
    CAppBankServices::Set(&s_kBankLinks);
}

void CAppClientBankLinks::Uninstall()
{
    if (CAppBankServices::Get() == &s_kBankLinks)
        CAppBankServices::Set(nullptr);
}

std::int32_t CAppClientBankLinks::GetCurrentBank()
{
    ReportNotBuilt(CAppUnanswered::eBankCurrent);
    return PERSONAL_BANK;
}

bool CAppClientBankLinks::GetTalkNPC(std::uint32_t&, std::uint32_t&)
{
    ReportNotBuilt(CAppUnanswered::eBankTalkNPC);
    return false;
}

double CAppClientBankLinks::GetTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

void CAppClientBankLinks::ShowCentreMessage(const char* pcKey)
{
    UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer();
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkCentre || !pcKey)
        return;
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    pkCentre->AddMessage(pcText ? pcText : pcKey);
}

void CAppClientBankLinks::ShowSystemChatLine(const char* pcKey)
{
    CAppItemNetServices::Get()->ShowSystemLine(pcKey, false);
}

CAppItemHolder& CAppClientBankLinks::GetBank(bool)
{
    return s_kUnbuiltBank;
}

std::uint16_t CAppClientBankLinks::FindFreeCell(bool)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return 0xFFFF;
}

CAppItemBase* CAppClientBankLinks::GetItemAt(bool, std::uint16_t)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return nullptr;
}

bool CAppClientBankLinks::RemoveItem(bool, std::uint16_t)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return false;
}

CAppItemBase* CAppClientBankLinks::FindItemByInvenIndex(bool, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return nullptr;
}

bool CAppClientBankLinks::IsStackable(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return false;
}

void CAppClientBankLinks::RedrawItem(bool, const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
}

bool CAppClientBankLinks::MoveItem(bool, std::uint16_t, std::uint16_t)
{
    ReportNotBuilt(CAppUnanswered::eBankCells);
    return false;
}

void CAppClientBankLinks::SetMoney(bool, double)
{
    ReportNotBuilt(CAppUnanswered::eBankAccount);
}

void CAppClientBankLinks::SetSlotCount(std::uint16_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eBankAccount);
}

void CAppClientBankLinks::SetSharedPeriodRunning(bool)
{
    ReportNotBuilt(CAppUnanswered::eBankAccount);
}

void CAppClientBankLinks::SetSharedState(std::uint16_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eBankAccount);
}
