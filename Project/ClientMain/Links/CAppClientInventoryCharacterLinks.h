// CAppClientInventoryCharacterLinks: the client's answers to what the inventory asks about the character's sex, class
// and levels and its summoned pet (CAppInventoryCharacterServices): through the character status window and the pet
// system. Installed with the other inventory links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryCharacterServices.h"

class CAppClientInventoryCharacterLinks final : public CAppInventoryCharacterServices
{
public:
    int32_t GetSexType() override;
    int32_t GetClassType() override;
    // 0 land, 1 sea.
    int32_t GetLevel(int32_t iKind) override;
    bool IsPetSummoned() override;
};
