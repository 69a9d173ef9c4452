/*
 * Answers the battle modes' questions about the avatar ship by reading the inventory, the skill
 * window, the fitted parts and the ship status window. In the sea tutorial, TutorialShipRecord
 * supplies a separate ship record, which GetCannonRecord and GetShipStatistic consult before the
 * normal sources. A missing source gives false, 0 or -1, depending on the question.
 */
#include "CAppClientShipArmsLinks.h"

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "CAppAvatarShip.h"
#include "CAppClientOceanTutorialLinks.h"
#include "CAppInventorySystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "NiVector3.h"

bool CAppClientShipArmsLinks::GetCannonBalls(int32_t iSide, std::vector<uint8_t>& kBalls)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The volley check comes first; if it fails, kBalls keeps its old content.
    if (!pkInventory || !pkInventory->CheckShellsForVolley(iSide))
        return false;
    // The count is a uint8_t, so 255 entries are enough for the largest count it can report.
    uint8_t aucList[255];
    uint8_t ucCount = 0;
    pkInventory->GatherShellIndexes(iSide, ucCount, aucList, sizeof(aucList));
    // Replaces the caller's list instead of adding to it: with ucCount 3, exactly the first three
    // bytes are copied.
    kBalls.assign(aucList, aucList + ucCount);
    return true;
}

bool CAppClientShipArmsLinks::IsCastingLocked()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsCasting();
}

bool CAppClientShipArmsLinks::UseSelectedGroundSkill(const NiVector3& kPoint)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillObjectBase* pkSkill = pkWindow ? pkWindow->GetSelectedSkill() : nullptr;
    if (!pkSkill)
        return false;
    pkWindow->ExecuteSkill(pkSkill, nullptr, kPoint.x, kPoint.y, kPoint.z, 3, 0);
    // True means a skill was selected and handed over with the point; the outcome of ExecuteSkill
    // is not reported.
    return true;
}

namespace
{
// In the sea tutorial's world the ranges are its own ship record's once it is set up.
const CAppShipData* TutorialShipRecord()
{
    // Null outside the tutorial world, and also inside it while no tutorial ship is set up.
    // Callers then fall through to the ordinary ship.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->GetWorldType() == eWorldSeaTutorial ? CAppClientOceanTutorialLinks::GetTutorialShip()
                                                                     : nullptr;
}

// A statistic id, not a field index; FieldOfStatId must translate it before GetStat can use it.
constexpr std::int32_t TUTORIAL_CANNON_RANGE_STAT = 23;
} // namespace

bool CAppClientShipArmsLinks::GetCannonRecord(float& fRange, float& fHitRadius)
{
    const CAppAvatarShip* pkShip = GetAvatarShip();
    if (const CAppShipData* pkTutorial = TutorialShipRecord())
    {
        // The range needs no avatar ship here, only the hit radius does. Without a ship or a body
        // row the radius falls back to 100.
        const CAppShipItemRecord* pkBody = pkShip ? pkShip->GetPartRow(0) : nullptr;
        fRange = float(pkTutorial->GetStat(CAppShipData::FieldOfStatId(TUTORIAL_CANNON_RANGE_STAT)));
        fHitRadius = pkBody && pkBody->m_iBroadsideGuns > 1 ? 300.0f : 100.0f;
        return true;
    }
    const CAppShipItemRecord* pkCannon = pkShip ? pkShip->GetPartRow(7) : nullptr;
    if (!pkCannon)
        return false;
    // pkShip needs no second test, because a cannon row can only have come from an existing ship.
    // The body row may still be null, which gives the smaller radius.
    const CAppShipItemRecord* pkBody = pkShip->GetPartRow(0);
    fRange = float(pkCannon->m_iMaxRange);
    fHitRadius = pkBody && pkBody->m_iBroadsideGuns > 1 ? 300.0f : 100.0f;
    return true;
}

int32_t CAppClientShipArmsLinks::GetShipEnergy()
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // -1 marks that no ship is selected, so it stays distinct from a ship whose energy is 0.
    return pkShip ? pkShip->GetCurEnergy() : -1;
}

int32_t CAppClientShipArmsLinks::GetShipStatistic(int32_t iStat)
{
    if (const CAppShipData* pkTutorial = TutorialShipRecord())
    {
        const int32_t iField = CAppShipData::FieldOfStatId(iStat);
        // An id without a field comes back negative and is answered with 0, so it never reaches
        // GetStat as an index.
        return iField < 0 ? 0 : pkTutorial->GetStat(iField);
    }
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetShipStat(iStat) : 0;
}
