#include "CmdNumberText.h"

#include <climits>
#include <cstdlib>

bool ReadArgumentNumber(const char* pcText, long long& llValue)
{
    llValue = 0;
    if (!pcText)
        return false;
    // A number must open the text ("12abc" reads 12); a text with none ("x0", "-") is refused.
    char* pcEnd = nullptr;
    const long long llRead = std::strtoll(pcText, &pcEnd, 10);
    if (pcEnd == pcText)
        return false;
    llValue = llRead;
    return true;
}

std::int32_t SaturateToInt32(long long llValue)
{
    return llValue > INT_MAX ? INT_MAX : llValue < INT_MIN ? INT_MIN : static_cast<std::int32_t>(llValue);
}
