// CmdUISound: plays a click sound named by the layout, through the game's sound manager when it exists. Main
// thread only.
#pragma once

#include "CAppCommandBase.h"
#include "NiRefString.h"

#include <cstdint>

class CmdUISound : public CAppCommandBase
{
    AppDeclareCommand(CmdUISound, CAppCommandBase)

        public :
        // The sound file name; a null text is refused.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    const char* GetSoundName() const { return m_kName.GetText(); }

private:
    NiRefString m_kName;
};
