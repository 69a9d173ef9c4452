// CAppBankSystemServices: what the bank system asks of the client: the bank family's requests (the family's
// manager adds the talk NPC's ids, the busy gate and the shared subtypes), centre messages by string-table key,
// the player's name and gelt, the bag's first free slot and the wall clock the shared period is counted against.
// Answered by the client's bank link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppBankSystemServices
{
public:
    virtual ~CAppBankSystemServices() = default;

    // The requests of the storage shown; false when nothing was sent (busy, no talk NPC, no family).
    // Put in (35, 0 / 30) and take out (35, 2 / 32) an item; usSlot 0xFFFF: the page shown is full.
    virtual bool SendPutIn(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                           std::uint16_t usSlot) = 0;
    virtual bool SendTakeOut(std::uint8_t ucKind, std::uint16_t usIndex, std::uint16_t usSerial, std::uint16_t usAmount,
                             std::uint16_t usBagSlot) = 0;
    // Deposit (35, 4 / 34) and withdraw (35, 5 / 35) gelt.
    virtual bool SendDeposit(std::uint32_t uiAmount) = 0;
    virtual bool SendWithdraw(std::uint32_t uiAmount) = 0;
    // Move (35, 12 / 42) the item of a slot to an empty slot; swap (35, 14 / 44) two filled slots.
    virtual bool SendMove(std::uint16_t usFrom, std::uint16_t usTo) = 0;
    virtual bool SendSwap(std::uint16_t usFrom, std::uint16_t usTo) = 0;

    // A string-table text by key as a centre message.
    virtual void ShowCentreMessage(const char* pcKey) = 0;
    // The gelt the player carries.
    virtual double GetPlayerGelt() = 0;
    // The bag's first free slot, 0xFFFF when the bag is full.
    virtual std::uint16_t FindFreeBagSlot() = 0;
    // Seconds since 1970 (UTC).
    virtual std::int64_t GetWallClock() = 0;
    // The player character's name ("" before it exists).
    virtual std::string GetPlayerName() = 0;
};
