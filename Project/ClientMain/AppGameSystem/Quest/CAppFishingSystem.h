// CAppFishingSystem: the fishing singleton. Here it keeps what the loot window needs of a catch: whether a catch
// is on offer (the loot window then shows it instead of a corpse's drops), the offered catch's item code (at most
// nine characters) and number, which the take and let-go requests send back, and the fishing state word (1 while
// the own player fishes; nothing is asked of the catch then).
//
// Created on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppFishingSystem : public AppSingletonBase<CAppFishingSystem>
{
public:
    static constexpr std::size_t CATCH_CODE_SIZE = 10;

    static CAppFishingSystem* GetInstance();

    CAppFishingSystem();
    ~CAppFishingSystem() override;

    // The offered catch: the code is cut to nine characters, the field it travels in holding a terminator.
    void KeepCatch(const char* pcCode, std::uint16_t usNumber);
    const std::string& GetCatchCode() const { return m_kCatchCode; }
    std::uint16_t GetCatchNumber() const { return m_usCatchNumber; }

    void SetLootingCatch(bool bLooting) { m_bLootingCatch = bLooting; }
    bool IsLootingCatch() const { return m_bLootingCatch; }

    void SetState(std::int32_t iState) { m_iState = iState; }
    std::int32_t GetState() const { return m_iState; }

    // The log-out: no catch, not fishing.
    void Reset();

private:
    std::string m_kCatchCode;
    std::uint16_t m_usCatchNumber = 0;
    bool m_bLootingCatch = false;
    std::int32_t m_iState = 0;
};
