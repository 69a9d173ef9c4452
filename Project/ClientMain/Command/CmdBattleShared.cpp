/*
 * Gives the battle commands their common steps: reading text fields, checking opponents, and
 * driving the countdown, result banner, sounds and message boxes. The field readers turn missing
 * or unusable text into 0 or a refusal, so callers need no parsing of their own. Countdown and
 * banner are handed to the time limit manager under fixed names, by which a newer one replaces the
 * older and RemoveCountdown finds its entry. The dialog helpers look up commands by name and
 * attach them to buttons, so those commands must be registered beforehand.
 */
#include "CmdBattleShared.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AppGameAccessors.h"
#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleResultText.h"
#include "CAppBattleStartCountdown.h"
#include "CAppChatGameServices.h"
#include "CAppCommandManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTimeLimitObjectManager.h"
#include "ShellCommandTarget.h"
#include "UICommandTarget.h"
#include "UIMessageBox.h"
#include "UIObjectBase.h"

namespace battlecmd
{
long long FieldNumber(const char* pcField)
{
    return pcField ? std::strtoll(pcField, nullptr, 10) : 0;
}

std::int32_t FieldAnswer(const char* pcField)
{
    // Clamped before narrowing, since a plain cast would turn 4294967296 into 0, a different
    // answer.
    return static_cast<std::int32_t>(std::clamp<long long>(FieldNumber(pcField), INT32_MIN, INT32_MAX));
}

float FieldPercent(const char* pcField)
{
    const double dPercent = pcField ? std::strtod(pcField, nullptr) : 0.0;
    // Text such as "nan", "inf" or "1e39" gives 0, so neither a non-finite value nor one too large
    // for a float reaches the caller.
    return std::isfinite(dPercent) && std::fabs(dPercent) <= FLT_MAX ? static_cast<float>(dPercent) : 0.0f;
}

bool FieldObjectID(const char* pcField, std::uint32_t& uiID)
{
    // A missing field or one without digits reads as 0 and is accepted as id 0; only numbers
    // outside 32 bits are refused, leaving uiID untouched.
    const long long llID = FieldNumber(pcField);
    if (llID < 0 || llID > 0xFFFFFFFFll)
        return false;
    uiID = static_cast<std::uint32_t>(llID);
    return true;
}

void Say(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

std::string PercentText(float fRate)
{
    char acText[32];
    // Takes a fraction, not a percentage: 0.125 becomes "12.5", without a percent sign.
    std::snprintf(acText, sizeof(acText), "%.1f", static_cast<double>(fRate) * 100.0);
    return acText;
}

CAppObjectBase* Registered(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

bool IsUnfit(const CAppObjectBase& kObject)
{
    return kObject.TestFlags(OBJ_STATE_DEAD) || kObject.TestFlags(IN_FIGHT);
}

CAppObjectBase* FightableTarget()
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    const CAppObjectBase* pkAvatar = GetAvatar();
    // A missing target or avatar ends silently; the message below is only for a target that exists
    // but cannot be fought now.
    if (!pkTarget || !pkAvatar)
        return nullptr;
    // The target must be a player, alive and out of a fight, and the own character must not be
    // fighting either. The avatar's dead flag is not tested here.
    if (IsUnfit(*pkTarget) || pkTarget->GetObjectTableType() != PLAYER_TYPE || pkAvatar->TestFlags(IN_FIGHT))
    {
        Say("BATTLENOTACCEPT");
        return nullptr;
    }
    return pkTarget;
}

void StartCountdown(std::uint32_t uiMilliseconds, std::int32_t iMode)
{
    auto* pkCountdown = new CAppBattleStartCountdown;
    // Milliseconds become seconds: 5000 starts a countdown of 5.0. It is started before it is
    // handed over, and no pointer is kept here afterwards.
    pkCountdown->Start(static_cast<float>(uiMilliseconds) / 1000.0f, iMode);
    CAppTimeLimitObjectManager::GetInstance()->Add(pkCountdown, CAppBattleStartCountdown::REGISTRY_NAME,
                                                   CAppTimeLimitObjectManager::POLICY_REPLACE, true);
}

void RemoveCountdown()
{
    CAppTimeLimitObjectManager::GetInstance()->RemoveByName(CAppBattleStartCountdown::REGISTRY_NAME);
}

void ShowResultBanner(std::int32_t iType)
{
    auto* pkBanner = new CAppBattleResultText;
    pkBanner->Start(iType, 3.0f);
    CAppTimeLimitObjectManager::GetInstance()->Add(pkBanner, CAppBattleResultText::REGISTRY_NAME,
                                                   CAppTimeLimitObjectManager::POLICY_REPLACE, true);
}

void PlaySound(const char* pcEventName)
{
    if (ShellCommandTarget* pkShell = ShellCommandTarget::Get())
        pkShell->PlayEventSound(pcEventName);
}

float FlagHeight(float fX, float fY, float fZ)
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    // The ground is searched from 200 above the given height, so a point slightly below the
    // terrain can still find it.
    const float fGround = pkScenes ? pkScenes->GetGroundHeight(fX, fY, fZ + 200.0f) : CAppSceneBase::NO_GROUND_HEIGHT;
    // Ground at 50 puts the flag at 60. Without scene or ground the given height is returned as it
    // is, without the extra 10.
    return fGround == CAppSceneBase::NO_GROUND_HEIGHT ? fZ : fGround + 10.0f;
}
} // namespace battlecmd

namespace battlecmd
{
namespace
{
std::int32_t CommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // -1 stands for no command manager; callers link only ids of 0 or more.
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}
} // namespace

void LinkRequestButton(const char* pcCommandName)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkButton = pkUI ? pkUI->FindObject("UID_BATTLEMSGBOX_REQUEST_BT") : nullptr;
    if (!pkButton)
        return;
    // Old links go first, otherwise the button would also run the command of an earlier request.
    // If the new name is unknown, the button is left with no command.
    pkButton->ClearCommandLinks();
    if (const std::int32_t iCommand = CommandID(pcCommandName); iCommand >= 0)
        pkButton->AddCommandLink(iCommand, "");
}

void AskSurrender(const char* pcCommandName)
{
    const CAppBattleMsgBoxSystem* pkBox = CAppBattleMsgBoxSystem::GetInstance();
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    // A non-zero stake state picks the text that takes the stake's percentage; the other text
    // takes no argument.
    const bool bBet = pkBox->GetStakeState() != 0;
    const char* pcKey = bBet ? "SINGLE_BATTLEAPPLY_MSG8" : "SINGLE_BATTLEAPPLY_MSG6";
    const std::string kPercent = PercentText(pkBox->GetStakeRate());
    const char* pcText = !pkStrings ? nullptr
                         : bBet     ? pkStrings->FormatString(pcKey, kPercent)
                                    : pkStrings->GetString(pcKey);
    UICommandTarget* pkUI = UICommandTarget::Get();
    // Without a string table the key itself is shown. A missing UI gives -1, so past the next
    // check pkUI is known to be non-null.
    const std::int32_t iBox = pkUI ? pkUI->ShowMessageBox(" ", pcText ? pcText : pcKey, eMB_OKCANCEL, 1, true) : -1;
    if (iBox < 0)
        return;
    // Both buttons run the same command and differ only in the argument text it receives.
    if (const std::int32_t iCommand = CommandID(pcCommandName); iCommand >= 0)
    {
        pkUI->LinkMessageBoxButton(iBox, true, iCommand, "Yse");
        pkUI->LinkMessageBoxButton(iBox, false, iCommand, "No");
    }
    // Set even when no command was linked, so the box gets its 20 second countdown either way.
    pkUI->SetMessageBoxCountDown(iBox, true, 20.0f);
}
} // namespace battlecmd
