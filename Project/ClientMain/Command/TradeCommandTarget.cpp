/*
 * Hands out the pointer last given to Set, null until then, so callers test it.
 */
#include "TradeCommandTarget.h"

namespace
{
TradeCommandTarget* s_pkTradeTarget = nullptr;
} // namespace

TradeCommandTarget* TradeCommandTarget::Get()
{
    return s_pkTradeTarget;
}

void TradeCommandTarget::Set(TradeCommandTarget* pkTarget)
{
    s_pkTradeTarget = pkTarget;
}
