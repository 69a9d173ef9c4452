// Developer switches and small requests of the system commands:
// - "CID_CHANGETEXTUREPATH", "CID_CHANGETEXTUREMIPMAP": the texture quality (1 low, 0 normal) and mipmap setting
//   through ShellCommandTarget; the argument is a number (a text that is none leaves 0).
// - "CID_TOGGLENODEBYNAME": the named node below the current scene's root inverts its app-culled flag and is
//   updated at time 0; a non-empty name is required.
// - "CID_TOGGLEBOUND": every world object's bound display inverted; callback actors also get a test box of half
//   size 5 on their attachment nodes 4 and 0.
// - "CID_TOGGLEDRAWUI": the current stage's UI-render flag inverted.
// - "CID_USEPORTAL": three numbers "first,second,third", sent as the position family's portal request (5, 110);
//   a missing or bad field stores nothing (the request then carries zeros).
// - "CID_SENDSAVEPOINT": with an NPC talking, the save-point request (5, 180) with the NPC and the current area.
// - "CID_SENDUSESAVEPOINT": does nothing.
// - "CID_TESTCRASH": a deliberate fault inside the crash guard, which logs it as the exception log does and
//   returns; the client goes on.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "NiRefString.h"

class CmdTextureSetting : public CAppCommandBase
{
public:
    // A number (NiRefString::ToInt); a text that is none leaves the value; true for any non-null text.
    bool SetArgument(const char* pcArgument) override;
    std::int32_t GetValue() const { return m_iValue; }

protected:
    std::int32_t m_iValue = 0;
};

class CmdChangeTexturePath : public CmdTextureSetting
{
    AppDeclareCommand(CmdChangeTexturePath, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdChangeTextureMipmap : public CmdTextureSetting
{
    AppDeclareCommand(CmdChangeTextureMipmap, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdToggleNodeByName : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleNodeByName, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kName.GetText(); }
    std::int32_t Execute() override;

private:
    NiRefString m_kName;
};

#define DECLARE_SWITCH_COMMAND(classname)                                                                              \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_SWITCH_COMMAND(CmdToggleBound)
DECLARE_SWITCH_COMMAND(CmdToggleDrawUI)
DECLARE_SWITCH_COMMAND(CmdSendSavePoint)
DECLARE_SWITCH_COMMAND(CmdSendUseSavePoint)

#undef DECLARE_SWITCH_COMMAND

class CmdUsePortal : public CAppCommandBase
{
    AppDeclareCommand(CmdUsePortal, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iFirst = 0;
    std::uint16_t m_usSecond = 0;
    std::uint8_t m_ucThird = 0;
};

class CmdTestCrash : public CAppCommandBase
{
    AppDeclareCommand(CmdTestCrash, CAppCommandBase)

        public : std::int32_t Execute() override;
    // Debug read-back: the exception code the guard recorded at the last test crash (0 before one).
    static std::uint32_t GetLastFaultCode();
};
