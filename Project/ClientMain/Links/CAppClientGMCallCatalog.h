// CAppClientGMCallCatalog: the client's answer to the GM call window's catalogue (CAppGMCallCatalog), read from the
// data tables: item kind names, names, codes, class letters and levels of the item records, the monsters with their
// names, levels and grades, and whether an equipment's, a ship part's or a monster's model file lies in its model
// folder. Installed with the GM call window; main thread only.
#pragma once

#include "CAppGMCallCatalog.h"

class CAppClientGMCallCatalog : public CAppGMCallCatalog
{
public:
    static void Install();

    std::string GetKindName(std::int32_t iKind) override;
    std::int32_t GetItemCount(std::int32_t iKind) override;
    bool GetItem(std::int32_t iKind, std::int32_t iIndex, CAppGMCallRecord& kOut) override;
    bool FindItem(std::int32_t iKind, const char* pcCode, CAppGMCallRecord& kOut) override;
    std::int32_t GetMonsterCount() override;
    bool GetMonster(std::int32_t iIndex, CAppGMCallRecord& kOut) override;
};
