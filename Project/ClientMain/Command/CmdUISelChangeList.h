// CmdUISelChangeList: base of the list-selection commands. Its argument is the chosen row as a list control
// fires it: an index alone, or an index, a comma and "DBCLICK" for a double click. Execute of the base does
// nothing; derived commands read the index and the double-click flag.
#pragma once

#include "CAppCommandBase.h"

#include <cstdint>

class CmdUISelChangeList : public CAppCommandBase
{
    AppDeclareCommand(CmdUISelChangeList, CAppCommandBase)

        public :
        // Always true: a first field that is not a number gives the index -1.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

    std::int32_t GetSelectedIndex() const { return m_iSelectedIndex; }
    bool IsDoubleClick() const { return m_bDoubleClick; }

protected:
    std::int32_t m_iSelectedIndex = -1;
    bool m_bDoubleClick = false;
};
