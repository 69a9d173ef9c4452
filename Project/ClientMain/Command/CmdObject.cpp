#include "CmdObject.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppActorModelInstance.h"
#include "CAppActorPool.h"
#include "CAppCallbackActor.h"
#include "CAppGroundObject.h"
#include "CAppGroundObjectManager.h"
#include "CAppLandMoveAgent.h"
#include "CAppLootingSystem.h"
#include "CAppMoveAgent.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppOceanSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipBase.h"
#include "CAppShipMotion.h"
#include "CAppStageManager.h"
#include "NiNode.h"
#include "NiUtilFunc.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

std::int32_t CmdCreateObject::Execute()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const std::int32_t iWorld = pkStages ? pkStages->GetWorldType() : eWorldNone;
    CAppObjectBase* pkObject = nullptr;
    if (iWorld == eWorldLand)
        pkObject = CAppActorFactory::Create(m_kInfo, true);
    else if (iWorld == eWorldSea || iWorld == eWorldSeaTutorial)
        pkObject = CAppUserShipFactory::CreateAvatarShip(m_kInfo);
    if (!pkObject)
        return 0;
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->AddObject(pkObject, false, false);
    return 1;
}

std::int32_t CmdRemoveObject::Execute()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(m_uiObjectID) : nullptr;
    // Merchants are never removed this way.
    if (!pkObject || pkObject->IsObjectType(obj_tbl_merchant))
        return 0;
    CAppLootingSystem* pkLooting = CAppLootingSystem::GetInstancePointer();
    if (pkObject->IsObjectType(obj_tbl_dropitem) || pkObject->IsObjectType(obj_tbl_lootitem))
    {
        // A ground item shares its id with the drop entry that a corpse may still show.
        if (pkLooting)
            pkLooting->RemoveEntryEverywhere(m_uiObjectID);
        return CAppGroundObjectManager::GetInstance()->RemoveObject(m_uiObjectID) ? 1 : 0;
    }
    if (pkLooting)
        pkLooting->ForgetObject(m_uiObjectID);
    if (CAppObjectTargetServices::Get().GetTargetId() == m_uiObjectID)
        CAppObjectTargetServices::Get().ClearTarget();
    // Ships leave through the sea control (a monster ship sinks first).
    if (NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject))
        return CAppOceanSystem::GetInstance()->OnRemoveObject(m_uiValue, m_uiObjectID) ? 1 : 0;
    // The value is the removal mode: 1 sinks a monster first, 20 shows the hit effect first.
    RemoveActorWithReason(static_cast<std::int32_t>(m_uiValue), m_uiObjectID);
    return 1;
}

void CmdRecvDropItemVisualInfo::SetInfo(std::uint32_t uiObjectID, std::int32_t iItemKind, std::uint16_t usItemIndex,
                                        const std::int16_t* psValue, std::uint16_t usIcon, std::int32_t iMoney)
{
    m_uiObjectID = uiObjectID;
    m_iItemKind = iItemKind;
    m_usItemIndex = usItemIndex;
    m_sValue = psValue ? *psValue : 0;
    m_usIcon = usIcon;
    m_iMoney = iMoney;
}

std::int32_t CmdRecvDropItemVisualInfo::Execute()
{
    CAppGroundObjectManager* pkGround = CAppGroundObjectManager::GetInstance();
    CAppGroundObject* pkCreated = nullptr;
    if (!pkGround->Find(m_uiObjectID))
    {
        // The drop message carries no place: the item lies where the corpse holding its entry lies.
        const CAppLootingSystem* pkLooting = CAppLootingSystem::GetInstancePointer();
        const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        std::uint32_t uiHolder = 0;
        const CAppObjectBase* pkHolder = pkLooting && pkRegistry && pkLooting->FindEntryHolder(m_uiObjectID, uiHolder)
                                             ? pkRegistry->GetObject(uiHolder)
                                             : nullptr;
        if (!pkHolder || !pkHolder->GetNode())
            return 0;
        pkCreated = pkGround->CreateDropItem(m_uiObjectID, pkHolder->GetNode()->GetTranslate());
        if (!pkCreated)
            return 0;
    }
    pkGround->ApplyDropItemInfo(m_uiObjectID, m_iItemKind, m_usItemIndex, static_cast<std::uint32_t>(m_iMoney));
    // The name display needs the item the look gave it.
    if (pkCreated)
        pkCreated->CreateHeadInfo();
    return 1;
}

void CmdMoveActor::SetFields(std::uint32_t uiObjectID, const std::uint32_t auiValues[3], const NiVector3& kPosition,
                             std::uint32_t uiValue, std::uint8_t ucFlag)
{
    m_uiObjectID = uiObjectID;
    for (int i = 0; i < 3; ++i)
        m_auiValues[i] = auiValues[i];
    m_kPosition = kPosition;
    m_uiValue = uiValue;
    m_ucFlag = ucFlag;
}

namespace
{
// The registered actor of the id; null for an unknown id or an object that is no actor.
CAppActorBase* FindRegisteredActor(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (!pkObject || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
        return nullptr;
    return static_cast<CAppActorBase*>(pkObject);
}
} // namespace

NiVector3 CmdMoveActor::GetStart() const
{
    return NiVector3(std::bit_cast<float>(m_auiValues[0]), std::bit_cast<float>(m_auiValues[1]),
                     std::bit_cast<float>(m_auiValues[2]));
}

std::int32_t CmdMoveActor::Execute()
{
    CAppActorBase* pkActor = FindRegisteredActor(m_uiObjectID);
    if (!pkActor)
        return 0;
    pkActor->SetStopPoint(m_kPosition);
    // A start that is no position leaves the actor to go from where it is.
    const NiVector3 kHere = pkActor->GetNode() ? pkActor->GetNode()->GetTranslate() : m_kPosition;
    NiVector3 kStart = GetStart();
    if (!std::isfinite(kStart.x) || !std::isfinite(kStart.y) || !std::isfinite(kStart.z))
        kStart = kHere;
    // Ships sail by their motion, which their updates drive.
    if (CAppShipBase* pkShip = NiCastTo<CAppShipBase>(pkActor))
    {
        // The ship turns towards the course; a course of no length keeps the heading it has.
        CAppShipMotion* pkMotion = pkShip->GetShipMotion();
        NiVector3 kCourse = kStart - m_kPosition;
        const float fLength = kCourse.Length();
        float fHeading = pkMotion->GetHeading();
        if (fLength > COURSE_EPSILON)
        {
            kCourse = kCourse * (1.0f / fLength);
            fHeading = GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kCourse) +
                       std::numbers::pi_v<float> / 2.0f;
        }
        pkMotion->SetDestHeading(fHeading);
        // A ship close to the start sails on from where it is; one far from it is put at the start.
        if ((kHere - kStart).Length() >= SHIP_START_RANGE)
            pkMotion->SetPosition(kStart);
        pkMotion->SetTargetPosition(m_kPosition);
        return 1;
    }
    // An actor without a model is not walked by its updates: it stands at the destination at once.
    if (!pkActor->HasModel())
        return pkActor->SetupAt(m_kPosition);
    // A new course replaces what is left of the previous one.
    if (CAppLandMoveAgent* pkLand = pkActor->GetLandAgent())
        pkLand->ClearPending();
    // The server's speed; none (or a negative one) leaves the actor at the speed it has.
    const CAppMoveAgent* pkAgent = pkActor->GetMoveAgent();
    const auto iSpeed = static_cast<std::int32_t>(m_uiValue);
    const float fSpeed = iSpeed > 0 ? static_cast<float>(iSpeed) : (pkAgent ? pkAgent->GetSpeed() : 0.0f);
    return pkActor->MoveFromTo(kStart, m_kPosition, fSpeed, m_ucFlag, 1) ? 1 : 0;
}

std::int32_t CmdBreakActor::Execute()
{
    CAppActorBase* pkActor = FindRegisteredActor(m_uiObjectID);
    if (!pkActor)
        return 0;
    return pkActor->SetDestination(m_kPosition, static_cast<std::uint8_t>(m_iFlag));
}

std::int32_t CmdTelePortObject::Execute()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(m_uiObjectID) : nullptr;
    if (!pkObject)
        return 0;
    NiVector3 kPosition = m_kPosition;
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject))
        pkActor->SetStopPoint(kPosition);
    if (CAppCallbackActor* pkCharacter = NiCastTo<CAppCallbackActor>(pkObject))
        pkCharacter->ChangeActionState(7, 0, 0);
    // The jump lands on the ground under the point, asked from above it; without ground the height stays.
    if (const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer())
    {
        const float fGround = pkScenes->GetGroundHeight(kPosition.x, kPosition.y, kPosition.z + 200.0f);
        if (fGround != CAppSceneBase::NO_GROUND_HEIGHT)
            kPosition.z = fGround;
    }
    pkObject->SetPosition(kPosition);
    return 1;
}

bool CmdToggleObjectRender::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_iObjectID = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdToggleObjectRender::Execute()
{
    const std::uint32_t uiObjectID = m_iObjectID == -1 ? GetAvatarObjectID() : static_cast<std::uint32_t>(m_iObjectID);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
    if (pkNode)
        pkNode->SetAppCulled(!pkNode->GetAppCulled());
    return 0;
}

std::int32_t CmdRemoveAllActor::Execute()
{
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    return 0;
}

std::int32_t CmdOtherUserCull::Execute()
{
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetHideOthers(!pkActors->IsHideOthers());
    return 0;
}

std::int32_t CmdSelectAvatarAnimationIDIndex::Execute()
{
    CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const CAppActorModelInstance* pkModel = pkAvatar ? pkAvatar->GetModelInstance() : nullptr;
    const CAppActorAnimation* pkAnimation = pkModel ? pkModel->GetAnimation() : nullptr;
    if (!pkAnimation || m_iSelectedIndex < 0)
        return 0;
    const std::vector<std::int32_t> kSequences = pkAnimation->GetSequenceIds();
    if (static_cast<std::size_t>(m_iSelectedIndex) < kSequences.size())
        pkAvatar->PlaySequence(kSequences[static_cast<std::size_t>(m_iSelectedIndex)]);
    return 0;
}
