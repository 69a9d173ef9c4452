// The web-page and resurrection commands of the log-in and death screens:
// - "CID_HOMEPAGE_GO", "CID_HOMEPAGE_JOIN": the game's home page or its account page in the system browser, one
//   address for service region 1 and another for regions 2 to 8 (build constants); other regions open nothing,
//   and a browser that cannot start is not reported.
// - "CID_SENDSHIPRESURRECT_IN_PORT", "..._IN_DIEPOS", "..._IN_REBIRTHPOS": the resurrection request (act family
//   6, subtype 0: u8 ship slot, i32 mode) with the ship status window's selected slot and mode 0, 2 or 1.
// - "CID_SENDRESURRECT": the mode from the argument (atoi; null refused); on land slot 0, at sea the selected ship
//   slot, in any other world nothing.
// No request goes out without a selected ship slot where one is needed. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdHomepage : public CAppCommandBase
{
    AppDeclareCommand(CmdHomepage, CAppCommandBase)

        public : std::int32_t Execute() override;
    // The address opened for a service region; null for a region without one.
    static const char* GetAddress(std::int32_t iRegion);
};

class CmdHomepageJoin : public CAppCommandBase
{
    AppDeclareCommand(CmdHomepageJoin, CAppCommandBase)

        public : std::int32_t Execute() override;
    static const char* GetAddress(std::int32_t iRegion);
};

// Sends the resurrection request with the selected ship slot and its mode.
class CmdSendShipResurrect : public CAppCommandBase
{
protected:
    static void SendWithShipSlot(std::int32_t iMode);
};

#define DECLARE_SHIP_RESURRECT_COMMAND(classname, mode)                                                                \
    class classname : public CmdSendShipResurrect                                                                      \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override                                                                   \
        {                                                                                                              \
            SendWithShipSlot(mode);                                                                                    \
            return 0;                                                                                                  \
        }                                                                                                              \
    };

DECLARE_SHIP_RESURRECT_COMMAND(CmdSendShipResurrectInPort, 0)
DECLARE_SHIP_RESURRECT_COMMAND(CmdSendShipResurrectInDiePos, 2)
DECLARE_SHIP_RESURRECT_COMMAND(CmdSendShipResurrectInRebirthPos, 1)

#undef DECLARE_SHIP_RESURRECT_COMMAND

class CmdSendResurrect : public CmdSendShipResurrect
{
    AppDeclareCommand(CmdSendResurrect, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetMode() const { return m_iMode; }

private:
    std::int32_t m_iMode = 0;
};
