/*
 * Sends the attendance request, shows its help picture and shakes the camera. Each command looks
 * up its singletons when it runs and returns 0 whether or not they exist. The request carries a
 * flag parsed earlier by SetArgument, while the picture name is built at run time from the region
 * code. All shakes work on one static record, which the constructor fills and Execute stamps with
 * a start time.
 */
#include "CmdAttendance.h"

#include <cstdlib>

#include "CAppActMsgProtocolManager.h"
#include "CAppCameraManager.h"
#include "CAppCameraShakeInfo.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppPathManager.h"
#include "CAppTargetCamera.h"
#include "CAppTutorialSystem.h"

bool CmdSendAttendanceCheckRequest::SetArgument(const char* pcArgument)
{
    // A null text also gives 0, and any non-zero number gives 1, so "-3" sends 1 and "abc" sends
    // 0.
    m_ucFlag = pcArgument && std::atoi(pcArgument) != 0 ? 1 : 0;
    return true;
}

std::int32_t CmdSendAttendanceCheckRequest::Execute()
{
    if (CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get())
        pkAct->SendAttendanceCheck(m_ucFlag);
    return 0;
}

std::string CmdOpenAttendanceHelpImg::RegionFileName(const char* pcFile, const char* pcRegionCode)
{
    const std::string kFile = pcFile ? pcFile : "";
    if (kFile.empty())
        return kFile;
    const std::size_t uiDot = kFile.rfind('.');
    // Without a dot the whole name is the stem and the code goes at the end. "attendance.png" with
    // code "us" splits at 10 and becomes "attendance_us.png"; a null code still leaves the
    // underscore.
    const std::size_t uiStem = uiDot == std::string::npos ? kFile.size() : uiDot;
    return kFile.substr(0, uiStem) + "_" + (pcRegionCode ? pcRegionCode : "") + kFile.substr(uiStem);
}

std::int32_t CmdOpenAttendanceHelpImg::Execute()
{
    CAppTutorialSystem* pkTutorials = CAppTutorialSystem::GetInstancePointer();
    if (!pkTutorials || !g_pkAppPathManager)
        return 0;
    pkTutorials->ShowImage(RegionFileName(PICTURE, g_pkAppPathManager->GetRegionCode()).c_str());
    return 0;
}

CmdCameraVibration::CmdCameraVibration()
{
    // The first command made (the registry's prototype) fills the shared record.
    CAppCameraShakeInfo& kShake = GetShakeInfo();
    // Zero amplitude marks the record as unfilled, so later commands do not overwrite it.
    if (kShake.m_fAmplitude == 0.0f)
    {
        kShake.m_fAmplitude = 40.0f;
        kShake.m_fFrequency = 30.0f;
        kShake.m_fAngularSpeed = 32.0f;
    }
}

CAppCameraShakeInfo& CmdCameraVibration::GetShakeInfo()
{
    // Zero until the first command fills it; kept for the whole program.
    static CAppCameraShakeInfo s_kShake = []
    {
        CAppCameraShakeInfo kZero;
        kZero.m_fSign = 0.0f;
        return kZero;
    }();
    return s_kShake;
}

std::int32_t CmdCameraVibration::Execute()
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // The cast gives null for any other camera type, which ends the command below.
    auto* pkCamera = pkCameras ? NiCastTo<CAppTargetCamera>(pkCameras->GetCurrentCamera()) : nullptr;
    if (!pkCamera || !pkOptions || !pkOptions->IsCameraShakeOn())
        return 0;
    CAppCameraShakeInfo& kShake = GetShakeInfo();
    // The start time must be set before StartShake receives the record.
    kShake.m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime();
    pkCamera->StartShake(1, kShake);
    return 0;
}
