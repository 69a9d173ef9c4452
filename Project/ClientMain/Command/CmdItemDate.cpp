/*
 * Turns the argument text into a notice id and hands it to the expiry system.
 */
#include "CmdItemDate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CAppCashItemExpirySystem.h"

std::int32_t CmdCloseItemDateMsgBox::Execute()
{
    const char* pcText = m_kArgument.GetText();
    char* pcEnd = nullptr;
    errno = 0;
    const long lID = std::strtol(pcText, &pcEnd, 10);
    CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer();
    // Where long has 32 bits, an overflow yields LONG_MAX, which equals INT_MAX and passes the
    // range test; only errno tells it apart.
    if (pcEnd != pcText && errno == 0 && lID > 0 && lID <= INT_MAX && pkExpiry)
        pkExpiry->CloseExpiryNotice(static_cast<std::int32_t>(lID));
    return 0;
}
