// CAppGMCallCatalog: what the GM call window reads of the game's tables: item kind names, the records of an item
// kind and the monsters, each as a row of texts and numbers with whether its model file exists. The client
// answers it from the data tables (CAppClientGMCallCatalog); tests answer it with records of their own.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

// One record as the window lists it.
struct CAppGMCallRecord
{
    std::string m_kName;
    std::string m_kCode;
    // Equipment: the required class letters; ship parts: the ship class letters.
    std::string m_kLetters;
    std::int32_t m_iLevel = 0;
    // Equipment: the fixed column shown beside the code.
    std::int32_t m_iSecond = 0;
    // Monsters: 0 or 1.
    std::int32_t m_iType = 0;
    // False when the record's model file is missing (the row is drawn red).
    bool m_bModel = true;
};

class CAppGMCallCatalog
{
public:
    virtual ~CAppGMCallCatalog() = default;

    // The item kind's name from the item-kind table; empty when unknown.
    virtual std::string GetKindName(std::int32_t iKind) = 0;
    virtual std::int32_t GetItemCount(std::int32_t iKind) = 0;
    // False past the kind's records.
    virtual bool GetItem(std::int32_t iKind, std::int32_t iIndex, CAppGMCallRecord& kOut) = 0;
    // The record of the kind whose code is exactly the text; false when none.
    virtual bool FindItem(std::int32_t iKind, const char* pcCode, CAppGMCallRecord& kOut) = 0;
    virtual std::int32_t GetMonsterCount() = 0;
    virtual bool GetMonster(std::int32_t iIndex, CAppGMCallRecord& kOut) = 0;
};
