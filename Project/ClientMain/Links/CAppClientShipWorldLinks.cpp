/*
 * Answers the ships' questions about the options, the stage, the avatar, the clock and the skill,
 * gun and class tables. Each value is read when asked for, and where its source may be absent a
 * fixed fallback stands in: false, 0, null or the default distance. The methods that fill an
 * output parameter return false when they find nothing and then leave it untouched.
 */
#include "CAppClientShipWorldLinks.h"

#include <cstddef>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppClientObjectResourceLinks.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppObjectBase.h"
#include "CAppObjectResourceServices.h"
#include "CAppSceneOcean.h"
#include "CAppSkillRow.h"
#include "CAppSkillVisualView.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStringTable.h"
#include "NiNode.h"

namespace
{
// The distance beyond which the ships show no projectile effects, without the game options.
constexpr float DEFAULT_PROJECTILE_DISTANCE = 10000.0f;
} // namespace

// Without the game options the shake counts as off.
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
    // 0 is also the answer while there is no stage manager.
    return pkStages ? pkStages->GetWorldType() : 0;
}

// Manager, stage and state are followed in turn; a gap anywhere, as when no stage is current,
// answers false for every state asked for.
bool CAppClientShipWorldLinks::IsStageState(int32_t iState)
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkCurrent = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkCurrent && pkCurrent->GetStateID() == iState;
}

// The position is in world space. On false kPosition keeps its old value, so the result must be
// checked before it is used.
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

// The skill's row gives its hits and their time; its visual (by the row's code) the names: the shot's projectile,
// fire and target-hit names, the first cast effect and cast sound. A skill without a visual shows no names.
bool CAppClientShipWorldLinks::GetShipSkill(int32_t iKind, uint16_t usSkill, CAppShipSkill& kOut)
{
    // This is the one way to fail, and it comes before kOut is touched; a skill with a row but no
    // visual still succeeds with its hit count and time.
    const CAppSkillRow* pkRow = FindClientSkillRow(iKind, usSkill);
    if (!pkRow)
        return false;
    // The reset clears what an earlier skill left in kOut, since the steps below fill the names
    // only where the visual has them.
    kOut = CAppShipSkill();
    kOut.m_iHitCount = pkRow->m_iHitCount;
    kOut.m_iTotalMs = pkRow->m_iTotalMs;
    const CAppSkillVisualView* pkVisual = CAppObjectResourceServices::Get().FindSkillVisual(pkRow->m_acCode);
    if (!pkVisual)
        return true;
    // Null names become empty strings, so the names copied from the visual are never null.
    const auto Text = [](const char* pcText) { return pcText ? pcText : ""; };
    CAppSkillShot kShot;
    // A visual without a shot leaves these six names as the reset set them; the cast events below
    // are still searched.
    if (pkVisual->GetShot(kShot))
    {
        kOut.m_pcProjectile = Text(kShot.m_kNames.m_pcProjectile);
        kOut.m_pcFireEffect = Text(kShot.m_kNames.m_pcShotEffect);
        kOut.m_pcFireSound = Text(kShot.m_kNames.m_pcShotSound);
        kOut.m_pcHitNode = Text(kShot.m_kNames.m_pcTargetResultNode);
        kOut.m_pcHitEffect = Text(kShot.m_kNames.m_pcTargetResultEffect);
        kOut.m_pcHitSound = Text(kShot.m_kNames.m_pcTargetResultSound);
    }
    bool bEffect = false;
    bool bSound = false;
    CAppSkillEffectEvent kEvent;
    // The walk ends when the visual has no event at the index or once both names are found. With
    // events of types 1, 0, 1 the sound comes from index 0 and the effect from index 1; the event
    // at index 2 is fetched but not used.
    for (std::size_t i = 0; pkVisual->GetEffectEvent(false, i, kEvent) && !(bEffect && bSound); i++)
    {
        // Type 0 gives the effect and type 1 the sound. The first of each wins, even if its name
        // is empty, and other types are skipped.
        if (kEvent.m_iType == 0 && !bEffect)
        {
            kOut.m_pcCastEffect = Text(kEvent.m_pcName);
            bEffect = true;
        }
        else if (kEvent.m_iType == 1 && !bSound)
        {
            kOut.m_pcCastSound = Text(kEvent.m_pcName);
            bSound = true;
        }
    }
    return true;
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
        // The class index picks the group of four: M is index 1 and takes names 4 to 7, G is index
        // 3 and takes 12 to 15.
        for (uint32_t j = 0; j < 4; j++)
            apcOut[j] = CAppSceneOcean::GetShipGunName(i * 4 + j);
        return true;
    }
    // An unknown class letter, lower case included, leaves apcOut as it was.
    return false;
}

// Null means that the class has no job key. With a key the answer is never null or empty: if the
// string table is missing or has no text for it, the key itself is returned, so callers may get a
// raw key to show.
const char* CAppClientShipWorldLinks::GetClassTitle(int32_t iClass)
{
    const char* pcKey = GetNpcJobKey(iClass);
    if (!pcKey || !*pcKey)
        return nullptr;
    CAppStringTable* pkStrings = CAppStringTable::Get();
    const char* pcTitle = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcTitle && *pcTitle ? pcTitle : pcKey;
}
