#include "CAppLoginStage.h"

#include <new>

#include "CAppLoginLoadingState.h"

CAppLoginStage::CAppLoginStage(const char* pcArgument) : m_kArgument(pcArgument ? pcArgument : "")
{
    SetStageID(0);
}

CAppLoginStage::~CAppLoginStage() = default;

bool CAppLoginStage::Initialize()
{
    return CreateStates();
}

void CAppLoginStage::Terminate() {}

bool CAppLoginStage::CreateStates()
{
    // The login, group, server, character and exit states join this list as they are built.
    CAppStageStateBase* pkLoading = new CAppLoginLoadingState;
    if (!pkLoading || !AddState(pkLoading))
    {
        delete pkLoading;
        return false;
    }
    return true;
}
