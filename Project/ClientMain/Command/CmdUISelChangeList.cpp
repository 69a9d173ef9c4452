/*
 * Splits a list control's selection text into a row index and a double-click flag.
 */
#include "CmdUISelChangeList.h"

#include "CAppTokenizer.h"

#include <cstring>

bool CmdUISelChangeList::SetArgument(const char* pcArgument)
{
    CAppTokenizer kTokens(pcArgument ? pcArgument : "");
    const NiRefString kIndex = kTokens.NextToken(",");
    std::int32_t iIndex = 0;
    m_iSelectedIndex = kIndex.ToInt(iIndex) ? iIndex : -1;
    // Exact match: "3,DBCLICK" sets the flag, "3" clears it.
    m_bDoubleClick = std::strcmp(kTokens.NextToken(",").GetText(), "DBCLICK") == 0;
    return true;
}
