// CmdRecvPlayerAllInfoResult (not registered): another player's full information as the item family's handler
// receives it. The client's answer to that handler copies the message into one of these and posts it to the low
// lane of the loader threads' queue, where it runs under the global lock and is deleted.
//
// The copy is the message's first 200 bytes: the object id (u32 at 0), a word that must be 0 for the message to
// be applied (u32 at 4), the appearance value (u16 at 16) and 18 equipment entries of 10 bytes from 18 (item kind
// u8, 255 an empty slot; item index u16, 0xFFFF read as 0; a second u16; four bytes not read; the part state u8).
// A body shorter than the copy is refused.
//
// Applying it: a player actor of that id whose visual value is set (its body transformed) only takes the
// transformed-name colour (entry 7 of the name colour table); otherwise it keeps the appearance value (also given
// to the equipment appearance's record), every filled slot takes its part state and is put on through the
// equipment appearance, and the head display's state image follows the actor's state flag 32. Anything else
// (no such object, not a player) does nothing.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdRecvPlayerAllInfoResult : public CAppCommandBase
{
    AppDeclareCommand(CmdRecvPlayerAllInfoResult, CAppCommandBase)

        public : static constexpr std::uint32_t DATA_SIZE = 200;
    static constexpr std::int32_t EQUIP_SLOTS = 18;
    static constexpr std::uint32_t EQUIP_OFFSET = 18;
    static constexpr std::uint32_t EQUIP_ENTRY_SIZE = 10;
    static constexpr std::uint8_t EMPTY_KIND = 255;

    // Copies the first DATA_SIZE bytes of the message; false (nothing kept) for a shorter one.
    bool SetData(const void* pvData, std::uint32_t uiLength);
    std::int32_t Execute() override;
    bool HasData() const { return m_bHasData; }
    std::uint32_t GetObjectID() const;

private:
    std::uint8_t m_aucData[DATA_SIZE] = {};
    bool m_bHasData = false;
};
