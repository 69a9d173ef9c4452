// CAppNPCShip: an NPC ship at sea (merchant-type ships too), built by the sea factory from its ship model. It
// shows its class title under its name (not for classes 20, 24 and 25) and carries a quest mark on its "head"
// node.
#pragma once

#include <string>

#include "CAppShipBase.h"

class CAppNPCShip : public CAppShipBase
{
    NiDeclareTypeRecord(CAppNPCShip, CAppShipBase)

public:
    CAppNPCShip(AppObjectID uiObjectID, int32_t iTableType) : CAppShipBase(uiObjectID, iTableType) {}
    ~CAppNPCShip() override;

    // The string-table key of a class number's title; null for classes without a title (20, 24, 25) and
    // numbers outside 0-37.
    static const char* TitleKeyOf(int32_t iClass);
    // The effect file of a quest mark kind: 0 "New.nif", 1 "Potential.nif", 2 "Complete.nif", 3 "ING.nif";
    // null for 4 and 5 (no mark); empty above 5.
    static const char* QuestMarkFile(int32_t iKind);
    // Removes the current mark and attaches the kind's mark to the "head" node (hidden while the ship is).
    void SetQuestMark(int32_t iKind);
    // The ship, and with it its quest mark, hidden or shown.
    void SetHidden(bool bHidden) override;
    const std::string& GetQuestMark() const { return m_kQuestMark; }
    // The name in colour 2, the class title under it in colour 3.
    int32_t GetNameColorIndex() const override { return 2; }
    void CreateHeadInfo() override;
    // The title line the head display shows under the name (empty: none).
    std::string GetClassTitle() const;

private:
    std::string m_kQuestMark;
};

// Declared for the server's merchant ships of object-table type 2; the sea factory creates CAppNPCShip objects
// for them and never this class.
class CAppMerchantShip : public CAppNPCShip
{
    NiDeclareTypeRecord(CAppMerchantShip, CAppNPCShip)

public:
    explicit CAppMerchantShip(AppObjectID uiObjectID) : CAppNPCShip(uiObjectID, 2) {}
};
