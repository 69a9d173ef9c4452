/*
 * Selects which shadow technique runs and keeps that choice in step with the DID_SHADOWON setting.
 * A change to the setting reaches the observer, which calls SetTechnique; that switches the
 * receivers and the active pointer read by Update, GetTechniqueKind and GetShadowCamera. The
 * shadow map's own settings share the same observer, so changing one of them applies the current
 * technique again with the new values. AttachScene gives the shadow map its scene, and techniques
 * 2 and 3 cannot start before that.
 */
#include "CAppShadowManager.h"

#include "AppIniUtil.h"
#include "CAppBlobShadowTechnique.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppShadowMapTechnique.h"
#include "NiGeometry.h"
#include "NiInternedString.h"
#include "NiShaderRegistry.h"

#include <cmath>

namespace
{
constexpr const char* SHADOW_ON = "DID_SHADOWON";

bool IsShadowPanelOn()
{
    return g_pkAppPathManager &&
           GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "SHADOW_INFO", false);
}
} // namespace

void CAppShadowManager::Observer::OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    (void)iEvent;
    (void)uiIndex;
    (void)pvExtra;
    // The index is ignored: a notice from any watched item re-reads DID_SHADOWON. The type check
    // matters when that item could not be created, since subject 0 may then be one of the shadow
    // map's items, none of which is made as eUINT.
    const auto* pkItem = static_cast<const CAppNumericData*>(GetSubject(0));
    if (pkItem && pkItem->IsDataType(eUINT))
        m_pkManager->SetTechnique(pkItem->GetUInt());
}

CAppShadowManager::CAppShadowManager()
{
    ms_pkInstance = this;
    m_pkShadowOn = static_cast<CAppUIntData*>(CAppDataRegistry::GetInstance()->GetOrCreate(SHADOW_ON, eUINT));
    m_pkObserver = std::make_unique<Observer>(this);
    if (m_pkShadowOn)
    {
        m_pkShadowOn->SetRange(0, 3, 1);
        m_pkShadowOn->AddObserver(m_pkObserver.get());
    }
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    if (pkDev && m_pkShadowOn && IsShadowPanelOn())
    {
        if (!pkDev->FindGroup("Shadow"))
            pkDev->AddGroup("Shadow");
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Shadow"))
            pkGroup->AddItem(m_pkShadowOn, "Shadow ON");
    }
    m_pkBlob = std::make_unique<CAppBlobShadowTechnique>();
    m_pkShadowMap = std::make_unique<CAppShadowMapTechnique>(m_pkObserver.get());
    // The first value is set last because its notice runs SetTechnique, which uses both
    // techniques.
    if (m_pkShadowOn)
        m_pkShadowOn->SetIntValue(1);
    else
        SetTechnique(1);
}

CAppShadowManager::~CAppShadowManager()
{
    m_pkActive = nullptr;
    // The shadow map goes before the observer, because its destructor removes items that the
    // observer is still attached to.
    m_pkShadowMap.reset();
    m_pkBlob.reset();
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Shadow"))
            pkGroup->ClearItems();
    }
    if (m_pkShadowOn)
    {
        CAppDataItem* pkItem = m_pkShadowOn;
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
            pkRegistry->Remove(&pkItem);
        m_pkShadowOn = nullptr;
    }
    m_pkObserver.reset();
}

CAppShadowManager* CAppShadowManager::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance itself, so the result of new is not
    // needed here.
    if (!ms_pkInstance)
        new CAppShadowManager;
    return ms_pkInstance;
}

void CAppShadowManager::SetTechnique(uint32_t uiKind)
{
    switch (uiKind)
    {
    case 0:
        m_pkShadowMap->SetReceivers(false);
        m_pkActive = nullptr;
        break;
    case 1:
        m_pkShadowMap->SetReceivers(false);
        m_pkActive = m_pkBlob.get();
        break;
    case 2:
    case 3:
    {
        // When the targets cannot be made, the return leaves the technique that was active before
        // in place, receivers included.
        if (!m_pkShadowMap->PrepareTargets())
            return;
        m_pkShadowMap->SetReceivers(true);
        m_pkShadowMap->SetLightDistance(m_pkShadowMap->GetLightDistanceValue());
        m_pkShadowMap->SetTextureSize(m_pkShadowMap->GetTextureSizeValue());
        const float fColor = m_pkShadowMap->GetColorValue();
        // At the default distance of 3000 this is cos(0.15), about 0.989.
        const float fCosTheta = std::cos(m_pkShadowMap->GetLightDistance() / 20000.0f);
        NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_fShadowColor"), sizeof(fColor), &fColor);
        NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_fShadowCosTheta"), sizeof(fCosTheta), &fCosTheta);
        m_pkActive = m_pkShadowMap.get();
        break;
    }
    default:
        break;
    }
}

void CAppShadowManager::SetShadowLevel(uint32_t uiLevel)
{
    if (uiLevel > 3)
        return;
    if (m_pkShadowOn)
        m_pkShadowOn->SetIntValue(uiLevel);
    else
        SetTechnique(uiLevel);
}

int32_t CAppShadowManager::GetTechniqueKind() const
{
    return m_pkActive ? m_pkActive->GetKind() : 0;
}

void CAppShadowManager::AddBlobShadowDisc(NiGeometry* pkDisc)
{
    m_pkBlob->AddDisc(pkDisc);
}

NiVisibleArray& CAppShadowManager::GetBlobShadowDiscs()
{
    return m_pkBlob->GetDiscs();
}

NiGeometry* CAppShadowManager::GetBlobModel() const
{
    return CAppBlobShadowTechnique::GetDiscModel();
}

void CAppShadowManager::SetBlobModel(NiGeometry* pkModel)
{
    CAppBlobShadowTechnique::SetDiscModel(pkModel);
}

NiCamera* CAppShadowManager::GetShadowCamera() const
{
    if (GetTechniqueKind() < 2)
        return nullptr;
    return m_pkShadowMap->GetLightCamera();
}

void CAppShadowManager::AttachScene(CAppSceneBase* pkScene)
{
    if (!m_pkShadowMap->Initialize(pkScene))
        return;
    // After the first scene, shadows that are off stay off and need no new receivers.
    if (!m_bFirstTime && !m_pkActive)
        return;
    // The setting asked for is applied again now that the shadow map has a scene; the setting then shows what
    // took effect.
    m_bFirstTime = false;
    const uint32_t uiAsked = m_pkShadowOn ? m_pkShadowOn->GetUInt() : static_cast<uint32_t>(GetTechniqueKind());
    SetTechnique(uiAsked);
    const int32_t iKind = GetTechniqueKind();
    // A request for 3 is honoured by kind 2 and stays 3. If 2 is asked for while blob shadows are
    // active and the targets fail, the kind is still 1, so the setting goes back to 1.
    const bool bHonoured = static_cast<uint32_t>(iKind) == uiAsked || (iKind == 2 && uiAsked == 3);
    if (m_pkShadowOn)
        m_pkShadowOn->SetIntValue(bHonoured ? uiAsked : static_cast<uint32_t>(iKind));
}

void CAppShadowManager::DetachScene()
{
    m_pkShadowMap->DetachScene();
    m_pkBlob->DetachScene();
}

void CAppShadowManager::Update()
{
    if (m_pkActive)
        m_pkActive->Update();
}
