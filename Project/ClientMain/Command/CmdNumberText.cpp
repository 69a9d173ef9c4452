#include "CmdNumberText.h"

#include <climits>
#include <cstdlib>
#include <cstring>

bool ReadArgumentNumber(const char* pcText, long long& llValue)
{
    llValue = 0;
    if (!pcText)
        return false;
    const long long llRead = std::strtoll(pcText, nullptr, 10);
    if (llRead == 0 && !std::strchr(pcText, '0') && !std::strchr(pcText, '-'))
        return false;
    llValue = llRead;
    return true;
}

std::int32_t SaturateToInt32(long long llValue)
{
    return llValue > INT_MAX ? INT_MAX : llValue < INT_MIN ? INT_MIN : static_cast<std::int32_t>(llValue);
}
