// Fuzzes the developer console's grammar: every line of the input goes through ProcessLine with a registry of
// recording commands (among them "CID_CHEATMESSAGE"), and what the lines posted runs. The console also numbers
// the input as one line. Nothing may crash; posted arguments are data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDevConsole.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"

namespace
{
volatile std::size_t s_stSink = 0;

template <int N> class CmdFuzzRecord : public CAppCommandBase
{
    AppDeclareCommand(CmdFuzzRecord, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    std::int32_t Execute() override
    {
        s_stSink = s_stSink + m_kArgument.size() + N;
        return 0;
    }

private:
    std::string m_kArgument;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    UIImeManager::GetInstance();
    UIFocusManager::GetInstance();
    CAppCommandManager::Create();
    RegisterCommand("CID_CHEATMESSAGE", new CmdFuzzRecord<0>);
    RegisterCommand("CID_AVATARJUMP", new CmdFuzzRecord<1>);
    RegisterCommand("CID_HI", new CmdFuzzRecord<2>);
    RegisterCommand("CID_DEVCONSOL", new CmdFuzzRecord<3>);
    CAppDevConsole::Create(1024, 768, nullptr)->SetEnabled(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
    const std::string kInput(reinterpret_cast<const char*>(pucData), stSize);
    std::size_t stStart = 0;
    while (stStart <= kInput.size())
    {
        std::size_t stEnd = kInput.find('\n', stStart);
        if (stEnd == std::string::npos)
            stEnd = kInput.size();
        const std::string kLine = kInput.substr(stStart, stEnd - stStart);
        pkConsole->ProcessLine(kLine.c_str());
        stStart = stEnd + 1;
    }
    pkConsole->AddLine(kInput.c_str());
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    return 0;
}
