/*
 * Builds the sea stage's three states and keeps the sail wake data in step with the ships' wake
 * maker. The installed function pointer doubles as the loaded flag: loading installs
 * CreateSailWake, releasing removes it, and the helpers compare against it before they act. The
 * static wake kind decides both what CreateSailWake builds and what a release frees, so it has to
 * match the data that was built.
 */
#include "CAppOceanStage.h"

#include <new>

#include "CAppOceanExitState.h"
#include "CAppOceanIdleState.h"
#include "CAppOceanLoadingState.h"
#include "CAppSailSprayEffect.h"
#include "CAppShipBase.h"
#include "CAppTownIdleState.h"
#include "FxSailFoam.h"
#include "FxSailSpray2.h"

CAppOceanStage::CAppOceanStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppOceanStage::~CAppOceanStage() = default;

bool CAppOceanStage::Initialize()
{
    if (!CreateStates())
        return false;
    LoadSailSprayResources();
    return true;
}

void CAppOceanStage::Terminate()
{
    // The shared wake data is freed only after the base has terminated, so the base's teardown
    // still runs with it in place.
    CAppStageBase::Terminate();
    ReleaseSailWakeResources();
}

void CAppOceanStage::LoadSailSprayResources()
{
    // The kind starts as foam, for which CreateSailWake returns null, so without this the ships
    // would get no wake.
    ms_eSailWakeKind = eWakeSpray;
    CAppSailSprayEffect::InitStatics();
    CAppShipBase::SetSailWakeFactory(&CreateSailWake);
}

bool CAppOceanStage::AreSailWakesLoaded()
{
    return CAppShipBase::GetSailWakeFactory() == &CreateSailWake;
}

void CAppOceanStage::EnsureSailSprayLoaded()
{
    if (!AreSailWakesLoaded())
        LoadSailSprayResources();
}

void CAppOceanStage::ReleaseSailWakesIfLoaded()
{
    if (AreSailWakesLoaded())
        ReleaseSailWakeResources();
}

void CAppOceanStage::ReleaseSailWakeResources()
{
    switch (ms_eSailWakeKind)
    {
    case eWakeFoam:
        FxSailFoam::ReleaseSharedData();
        break;
    case eWakeSpray:
        CAppSailSprayEffect::ReleaseStatics();
        break;
    case eWakeSpray2:
        FxSailSpray2::ReleaseSharedData();
        break;
    default:
        break;
    }
    // Another stage may have installed its own maker in the meantime; that one is left alone.
    if (CAppShipBase::GetSailWakeFactory() == &CreateSailWake)
        CAppShipBase::SetSailWakeFactory(nullptr);
}

bool CAppOceanStage::CreateStates()
{
    return AddStatesInOrder({new CAppOceanLoadingState(GetMapName()), new CAppOceanIdleState, new CAppOceanExitState});
}

void CAppOceanStage::PreRender(NiRenderer* pkRenderer)
{
    // The inventory window's preview, into its own picture, before the frame begins.
    CAppTownIdleState::RenderWorldPreviews(pkRenderer);
    CAppStageBase::PreRender(pkRenderer);
}

FxSailWake* CAppOceanStage::CreateSailWake(NiNode* pkAttachNode, float fScale)
{
    switch (ms_eSailWakeKind)
    {
    case eWakeSpray:
        // Without the prototype a wake would have nothing to draw from.
        if (!CAppSailSprayEffect::HasPrototype())
            return nullptr;
        return new (std::nothrow) CAppSailSprayEffect(pkAttachNode, fScale, SPRAY_COUNT);
    case eWakeSpray2:
        return new (std::nothrow) FxSailSpray2(pkAttachNode, SPRAY2_COUNT);
    default:
        return nullptr;
    }
}
