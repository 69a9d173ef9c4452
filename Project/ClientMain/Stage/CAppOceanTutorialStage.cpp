/*
 * Sets up the sea tutorial's stage: its three states and the sail wake its ships draw. The wake
 * handling follows the ocean stage's, with a CreateSailWake of its own but the same spray statics
 * behind it. Initialize builds the data and installs the maker, and Terminate undoes both.
 */
#include "CAppOceanTutorialStage.h"

#include <new>

#include "CAppOceanStage.h"
#include "CAppOceanTutorialExitState.h"
#include "CAppOceanTutorialIdleState.h"
#include "CAppOceanTutorialLoadingState.h"
#include "CAppSailSprayEffect.h"
#include "CAppShipBase.h"
#include "CAppTownIdleState.h"
#include "FxSailFoam.h"
#include "FxSailSpray2.h"

CAppOceanTutorialStage::CAppOceanTutorialStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppOceanTutorialStage::~CAppOceanTutorialStage() = default;

bool CAppOceanTutorialStage::Initialize()
{
    // States come first: if one is refused, the wake kind, the shared data and the installed maker
    // stay as they were.
    if (!CreateStates())
        return false;
    ms_eSailWakeKind = CAppOceanStage::eWakeSpray;
    CAppSailSprayEffect::InitStatics();
    CAppShipBase::SetSailWakeFactory(&CreateSailWake);
    return true;
}

void CAppOceanTutorialStage::Terminate()
{
    CAppStageBase::Terminate();
    // The kind alone decides what is freed, so it must still name the data Initialize built, which
    // is the spray.
    switch (ms_eSailWakeKind)
    {
    case CAppOceanStage::eWakeFoam:
        FxSailFoam::ReleaseSharedData();
        break;
    case CAppOceanStage::eWakeSpray:
        CAppSailSprayEffect::ReleaseStatics();
        break;
    case CAppOceanStage::eWakeSpray2:
        FxSailSpray2::ReleaseSharedData();
        break;
    default:
        break;
    }
    // The ocean stage's maker is a different function, so the comparison fails for it and it stays
    // installed.
    if (CAppShipBase::GetSailWakeFactory() == &CreateSailWake)
        CAppShipBase::SetSailWakeFactory(nullptr);
}

bool CAppOceanTutorialStage::CreateStates()
{
    return AddStatesInOrder({new CAppOceanTutorialLoadingState(GetMapName()), new CAppOceanTutorialIdleState,
                             new CAppOceanTutorialExitState});
}

void CAppOceanTutorialStage::PreRender(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldPreviews(pkRenderer);
    CAppStageBase::PreRender(pkRenderer);
}

FxSailWake* CAppOceanTutorialStage::CreateSailWake(NiNode* pkAttachNode, float fScale)
{
    switch (ms_eSailWakeKind)
    {
    case CAppOceanStage::eWakeSpray:
        if (!CAppSailSprayEffect::HasPrototype())
            return nullptr;
        // A failed allocation gives null, the same answer as a missing prototype or a kind without
        // a wake.
        return new (std::nothrow) CAppSailSprayEffect(pkAttachNode, fScale, CAppOceanStage::SPRAY_COUNT);
    case CAppOceanStage::eWakeSpray2:
        return new (std::nothrow) FxSailSpray2(pkAttachNode, CAppOceanStage::SPRAY2_COUNT);
    default:
        return nullptr;
    }
}
