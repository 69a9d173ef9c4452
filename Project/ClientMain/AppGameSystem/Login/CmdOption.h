// The options window's commands: open, close, defaults, apply, save and close, the key defaults, the six volume
// buttons, the resolution row and the three key-box commands the hot-key edit boxes post with themselves as the
// argument. Each runs CAppGameOptions' operations; windows are shown and hidden through the options target.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

#define DECLARE_OPTION_COMMAND(classname)                                                                              \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_OPTION_COMMAND(CmdOptionOpen)
DECLARE_OPTION_COMMAND(CmdOptionClose)
DECLARE_OPTION_COMMAND(CmdOptionDefault)
DECLARE_OPTION_COMMAND(CmdCustomKeyDefault)
DECLARE_OPTION_COMMAND(CmdOptionApplication)
DECLARE_OPTION_COMMAND(CmdOptionSaveClose)
DECLARE_OPTION_COMMAND(CmdOptionEFTSoundUP)
DECLARE_OPTION_COMMAND(CmdOptionEFTSoundDown)
DECLARE_OPTION_COMMAND(CmdOptionBGMSoundUP)
DECLARE_OPTION_COMMAND(CmdOptionBGMSoundDown)
DECLARE_OPTION_COMMAND(CmdOptionEnvironmentUP)
DECLARE_OPTION_COMMAND(CmdOptionEnvironmentDown)
#undef DECLARE_OPTION_COMMAND

// "CID_OPTIONSELECTRESOLUTION": the argument is the row number (decimal).
class CmdOptionSetResoluton : public CAppCommandBase
{
    AppDeclareCommand(CmdOptionSetResoluton, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iIndex = 0;
};

// The key-box commands: the argument is the posting edit box itself. Its address is only compared with the key
// boxes of the options window's key list, so a text given by a layout or a script finds no box and does nothing.
class CmdOptionKeyBoxCommand : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    const void* m_pvBox = nullptr;
};

#define DECLARE_KEYBOX_COMMAND(classname)                                                                              \
    class classname : public CmdOptionKeyBoxCommand                                                                    \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_KEYBOX_COMMAND(CmdOptionSetHotKeyStr)
DECLARE_KEYBOX_COMMAND(CmdOptionHotKeySetFocus)
DECLARE_KEYBOX_COMMAND(CmdOptionHotKeyKillFocus)
#undef DECLARE_KEYBOX_COMMAND
