#include "CAppClientShipWorldLinks.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppObjectBase.h"
#include "CAppSceneOcean.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"
#include "NiNode.h"

namespace
{
// The distance beyond which the ships show no projectile effects, without the game options.
constexpr float DEFAULT_PROJECTILE_DISTANCE = 10000.0f;
} // namespace

bool CAppClientShipWorldLinks::IsCameraShakeOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsCameraShakeOn();
}

float CAppClientShipWorldLinks::GetProjectileEffectDistance()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions ? static_cast<float>(pkOptions->GetProjectileEffectDistance()) : DEFAULT_PROJECTILE_DISTANCE;
}

bool CAppClientShipWorldLinks::IsAutoAcquisitionOn()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsOceanAutoAcquisitionOn();
}

int32_t CAppClientShipWorldLinks::GetWorldType()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientShipWorldLinks::IsStageState(int32_t iState)
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkCurrent = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkCurrent && pkCurrent->GetStateID() == iState;
}

bool CAppClientShipWorldLinks::GetAvatarPosition(NiVector3& kPosition)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return false;
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientShipWorldLinks::GetTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

bool CAppClientShipWorldLinks::GetShipSkill(int32_t, uint16_t, CAppShipSkill&)
{
    ReportNotBuilt(CAppUnanswered::eShipSkills);
    return false;
}

bool CAppClientShipWorldLinks::GetShipGunKeys(char cClass, const char* apcOut[4])
{
    // The sea scene's ship-gun names come in fours (fire effect, fire sound, damage effect, damage sound) for
    // the size classes S, M, B and G.
    static constexpr char CLASSES[] = {'S', 'M', 'B', 'G'};
    for (uint32_t i = 0; i < 4; i++)
    {
        if (CLASSES[i] != cClass)
            continue;
        for (uint32_t j = 0; j < 4; j++)
            apcOut[j] = CAppSceneOcean::GetShipGunName(i * 4 + j);
        return true;
    }
    return false;
}

const char* CAppClientShipWorldLinks::GetClassTitle(int32_t iClass)
{
    const char* pcKey = GetNpcJobKey(iClass);
    if (!pcKey || !*pcKey)
        return nullptr;
    CAppStringTable* pkStrings = CAppStringTable::Get();
    const char* pcTitle = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcTitle && *pcTitle ? pcTitle : pcKey;
}
