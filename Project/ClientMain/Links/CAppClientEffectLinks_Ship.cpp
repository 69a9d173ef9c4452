// CAppClientEffectLinks: the avatar ship's reports and requests to the server, its stop marker, the stage state
// the ships ask about and the NPC ships' titles.
#include "CAppClientEffectLinks.h"

#include <string>

#include "AppObjectDefine.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppPathManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStringTable.h"
#include "NiFogProperty.h"
#include "NiNode.h"
#include "NiTimeController.h"

namespace
{
// The avatar ship's sailing heartbeat carries this value.
constexpr uint32_t SAILING_STATE = 3;
} // namespace

void CAppClientEffectLinks::SendSpeed(float fSpeed)
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipGauge(fSpeed);
}

void CAppClientEffectLinks::SendHeartbeat()
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipState(SAILING_STATE);
}

void CAppClientEffectLinks::SendBlocked(const NiVector3& kPosition, bool bStuck)
{
    if (CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get())
        pkShips->SendShipPosition(bStuck ? 0u : 1u, kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientEffectLinks::RequestShipInfo(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendAppearanceReq(uiSecondID, uiObjectID);
}

NiNode* CAppClientEffectLinks::LoadStopMarker()
{
    const std::string kPath =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + "ES_shipstop.nif";
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::LoadEffectFile(kPath.c_str(), false);
    if (!NiCastTo<NiNode>(spModel.Get()))
        return nullptr;
    // Its controllers play once; the marker stands on the water without fog over it.
    CAppEffectInstance kInstance(spModel);
    kInstance.SetAnimType(0);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(false);
    spModel->AddRenderProperty(spFog);
    spModel->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    spModel->RebuildPropertyState();
    // A copy of its own: the cached model stays untouched.
    return static_cast<NiNode*>(spModel->Clone());
}

bool CAppClientEffectLinks::IsStageState(int32_t iState)
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkCurrent = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkCurrent && pkCurrent->GetStateID() == iState;
}

const char* CAppClientEffectLinks::GetClassTitle(int32_t iClass)
{
    const char* pcKey = GetNpcJobKey(iClass);
    if (!pcKey || !*pcKey)
        return nullptr;
    CAppStringTable* pkStrings = CAppStringTable::Get();
    const char* pcTitle = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcTitle && *pcTitle ? pcTitle : pcKey;
}
