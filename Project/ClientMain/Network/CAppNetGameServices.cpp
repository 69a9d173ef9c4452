#include "CAppNetGameServices.h"

#include "AppLog.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppNetworkManager.h"

#include <set>
#include <string>

namespace
{
CAppNetGameServicesAbsent s_kAbsent;
// Not owned: whoever installs an object must call Set(nullptr) before destroying it, or Get
// returns a dangling pointer.
CAppNetGameServices* s_pkServices = nullptr;

// The stand-in's line, once per operation for the run.
void ReportAbsent(const char* pcOperation)
{
    // Lives until the program ends and is keyed by the name's text, so installing and removing
    // services does not reset it: ShipKind asked three times writes one line, because only the
    // first insert reports a new entry.
    static std::set<std::string> s_kReported;
    if (!s_kReported.insert(pcOperation).second)
        return;
    const std::string kLine =
        std::string("CAppNetGameServices::") + pcOperation + " asked with no client services installed";
    WriteLog(kLine.c_str());
}
} // namespace

CAppNetGameServices* CAppNetGameServices::Get()
{
    return s_pkServices ? s_pkServices : &s_kAbsent;
}

void CAppNetGameServices::Set(CAppNetGameServices* pkServices)
{
    s_pkServices = pkServices;
}

bool CAppNetGameServices::IsInstalled()
{
    return s_pkServices != nullptr;
}

void CAppNetGameServices::SendGuildWarStateRequests()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The lookup yields a base pointer and the static_cast is unchecked: it relies on the network
    // manager keeping a CAppGuildWarMsgProtocolManager in the FAMILY slot. Without a network
    // manager, or with that slot empty, neither request goes out.
    auto* pkWar = pkNetwork ? static_cast<CAppGuildWarMsgProtocolManager*>(
                                  pkNetwork->GetProtocolManager(CAppGuildWarMsgProtocolManager::FAMILY))
                            : nullptr;
    if (!pkWar)
        return;
    pkWar->SendRequestReservationState();
    pkWar->SendRequestTaxRates();
}

void CAppNetGameServices::TellCharacterCreation(std::uint32_t uiResult)
{
    // While no creation system exists the result is dropped, not kept for later.
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->RecvCreateResult(uiResult);
}

bool CAppNetGameServicesAbsent::IsCurrentMapKnown()
{
    ReportAbsent("IsCurrentMapKnown");
    return true;
}

void CAppNetGameServicesAbsent::OnWorldLoaded(bool bFromCharacterSelection)
{
    ReportAbsent("OnWorldLoaded");
    if (bFromCharacterSelection)
        SendGuildWarStateRequests();
}

void CAppNetGameServicesAbsent::ClearHudTarget()
{
    ReportAbsent("ClearHudTarget");
}

void CAppNetGameServicesAbsent::OnCreateCharacterResult(std::uint32_t uiResult)
{
    ReportAbsent("OnCreateCharacterResult");
    TellCharacterCreation(uiResult);
}

void CAppNetGameServicesAbsent::SetOptionsUserFile(const char*)
{
    ReportAbsent("SetOptionsUserFile");
}

void CAppNetGameServicesAbsent::SetCrashReportAccount(const char*)
{
    ReportAbsent("SetCrashReportAccount");
}

int CAppNetGameServicesAbsent::SkillUsability(std::int32_t)
{
    ReportAbsent("SkillUsability");
    // With no skill window to ask, neither 1 nor 0 would be true, so the answer is unknown.
    return -1;
}

void CAppNetGameServicesAbsent::HideLandMark()
{
    ReportAbsent("HideLandMark");
}

void CAppNetGameServicesAbsent::DispatchMessage(const char*)
{
    ReportAbsent("DispatchMessage");
}

void CAppNetGameServicesAbsent::ShowChatSystemLine(const char*, const char*, std::uint32_t, std::uint32_t)
{
    ReportAbsent("ShowChatSystemLine");
}

bool CAppNetGameServicesAbsent::OnActError()
{
    ReportAbsent("OnActError");
    // There is no avatar to stop here, so a caller sees the same answer as from an implementation
    // without one.
    return false;
}

void CAppNetGameServicesAbsent::ClearTargetPending()
{
    ReportAbsent("ClearTargetPending");
}

int CAppNetGameServicesAbsent::ShipKind(std::uint32_t)
{
    ReportAbsent("ShipKind");
    return 0;
}

void CAppNetGameServicesAbsent::OnAttendanceComplete()
{
    ReportAbsent("OnAttendanceComplete");
}

const char* CAppNetGameServicesAbsent::GetAvatarName()
{
    ReportAbsent("GetAvatarName");
    // Callers must test for null before using the name as text.
    return nullptr;
}

void CAppNetGameServicesAbsent::StopAct(std::uint32_t)
{
    ReportAbsent("StopAct");
}

void CAppNetGameServicesAbsent::StartCoolTime(std::uint8_t, std::uint32_t)
{
    ReportAbsent("StartCoolTime");
}

void CAppNetGameServicesAbsent::ShipCoolTime(const char*, std::uint32_t)
{
    ReportAbsent("ShipCoolTime");
}

void CAppNetGameServicesAbsent::AddSkill(bool, std::uint8_t, std::uint8_t, std::int16_t)
{
    ReportAbsent("AddSkill");
}

void CAppNetGameServicesAbsent::UpdateSkillList(bool, std::uint32_t, std::uint32_t)
{
    ReportAbsent("UpdateSkillList");
}

void CAppNetGameServicesAbsent::SetPetSkillSlot(std::uint8_t, std::uint8_t, std::int16_t)
{
    ReportAbsent("SetPetSkillSlot");
}

void CAppNetGameServicesAbsent::SetPetSkillCooldown(std::uint32_t, std::uint32_t)
{
    ReportAbsent("SetPetSkillCooldown");
}

void CAppNetGameServicesAbsent::ClearPetSkillSlot(std::uint8_t)
{
    ReportAbsent("ClearPetSkillSlot");
}

void CAppNetGameServicesAbsent::UserShipWeapon(std::uint32_t, bool, const char*, std::uint32_t)
{
    ReportAbsent("UserShipWeapon");
}

bool CAppNetGameServicesAbsent::MineAct(std::uint32_t, const char*, std::uint32_t)
{
    ReportAbsent("MineAct");
    return false;
}

bool CAppNetGameServicesAbsent::ShipAct(std::uint8_t, std::uint32_t, const char*, std::uint32_t)
{
    ReportAbsent("ShipAct");
    // The payload is not read, so a well-formed record gets false as well.
    return false;
}

void CAppNetGameServicesAbsent::BonusQuizStart(const CAppBonusQuizStart&)
{
    ReportAbsent("BonusQuizStart");
}

void CAppNetGameServicesAbsent::TutorialEvent(std::int32_t)
{
    ReportAbsent("TutorialEvent");
}
