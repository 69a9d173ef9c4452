// The registered commands of the combat group that are no attack: the daily attendance check's request and its
// help picture, and the camera shake of a hit.
//
// CmdSendAttendanceCheckRequest ("CID_SEND_ATTENDANCE_CHECK_REQUEST"): sends (6, 135) with the request flag, 1 for
// a non-zero number and 0 for zero or a text without a number.
// CmdOpenAttendanceHelpImg ("CID_OPEN_ATTENDANCE_HELP_IMG"): the service region's "attendance_<code>.png" in the
// tutorial's help view.
// CmdCameraVibration ("CID_CAMERAVIBRATION"): with the camera-shake option on, the current target camera shakes
// by the group's one shake record (amplitude 40, frequency 30, angular speed 32) from the current game time; a
// free or animated camera does not shake.
//
// Main thread only; every Execute returns 0.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CAppCameraShakeInfo;

class CmdSendAttendanceCheckRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdSendAttendanceCheckRequest, CAppCommandBase) public
        : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::uint8_t GetFlag() const { return m_ucFlag; }

private:
    std::uint8_t m_ucFlag = 0;
};

class CmdOpenAttendanceHelpImg : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenAttendanceHelpImg, CAppCommandBase) public : static constexpr const
                                                                          char* PICTURE = "attendance.png";
    // The region's variant of a file name: "<stem>_<region code><extension>"; empty for an empty name.
    static std::string RegionFileName(const char* pcFile, const char* pcRegionCode);
    std::int32_t Execute() override;
};

class CmdCameraVibration : public CAppCommandBase
{
    AppDeclareCommand(CmdCameraVibration, CAppCommandBase) public : CmdCameraVibration();
    // The group's shake record, shared by every shake.
    static CAppCameraShakeInfo& GetShakeInfo();
    std::int32_t Execute() override;
};
