// CashItemRecord: the 87-byte wire record of a waiting cash item (family 7, subtype 181): id, sender name (27
// UTF-16 units), item kind, index, amount, upgrade state, flag byte and a 21-byte note. Read reads one record
// from exactly SIZE bytes; names and notes end at their terminator or their field's end, never past it.
#pragma once

#include <cstdint>

class CAppCashItem;

struct CashItemRecord
{
    static constexpr std::uint32_t SIZE = 87;
    static constexpr std::uint32_t NAME_UNITS = 27;
    static constexpr std::uint32_t NOTE_SIZE = 21;

    // Fills the item from the record's SIZE bytes.
    static void Read(const std::uint8_t* pucRecord, CAppCashItem& kOut);
};
