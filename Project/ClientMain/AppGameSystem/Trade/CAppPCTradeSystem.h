// CAppPCTradeSystem: the trade between two players, as far as the rest of the client reads it: the trade state
// (0 no trade, 2 while the request's question box is open; other values are the trade window's steps).
//
// Created on first use; main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppPCTradeSystem : public AppSingletonBase<CAppPCTradeSystem>
{
public:
    static CAppPCTradeSystem* GetInstance();

    CAppPCTradeSystem();
    ~CAppPCTradeSystem() override;

    std::int32_t GetTradeState() const { return m_iTradeState; }
    void SetTradeState(std::int32_t iState) { m_iTradeState = iState; }
    // Log-out: no trade.
    void Reset() { m_iTradeState = 0; }

private:
    std::int32_t m_iTradeState = 0;
};
