/*
 * Judges an item's expiry against the caller's clock; equality counts as over.
 */
#include "CAppTradeItem.h"

std::int32_t CAppTradeItem::GetExpiryState(std::int64_t llNow) const
{
    if (!HasExpiry())
        return 0;
    return static_cast<std::int64_t>(m_iExpiry) - llNow < 1 ? 2 : 1;
}
