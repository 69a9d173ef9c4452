// CAppShipObject: one ship slot of the owner's ship list as an icon-slot object: a locked flag (the slot is not
// bought yet) and the shared ship data record it shows. The ship status window holds ten. Main thread only.
#pragma once

#include <cstdint>

#include "CAppGameObjectBase.h"
#include "CAppShipData.h"

class CAppShipObject : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppShipObject, CAppGameObjectBase)
public:
    // Locked, with a new empty record.
    CAppShipObject();
    ~CAppShipObject() override;

    // The item name of the fitted body; null without one.
    const char* GetName() const override;
    bool MatchesIcon(const CAppIconData*) const override { return false; }
    // The buy-slot icon while locked ("def003" in the port, "def001" in the dock), the empty-slot icon "def002"
    // while empty, else the body's icon.
    CAppIconData* CreateIcon() override;

    // The record, made empty when missing.
    void GetShipData(CAppShipDataPtr& spData);
    CAppShipData* GetShipData();
    // Shares the record (null: a new empty one) and opens the slot.
    void SetShipData(CAppShipData* pkData);
    void Lock() { m_ucLocked = 1; }
    bool IsLocked() const { return m_ucLocked != 0; }
    // Opens the slot and empties the record.
    void Clear();
    bool IsEmpty() const;

    // Fields of the fitted body: class text, front and broadside guns, crew; null or 0 while empty.
    const char* GetClassText() const;
    int32_t GetFrontGunCount() const;
    int32_t GetSideGunCount() const;
    int32_t GetCrewCount() const;

private:
    const CAppShipItemRecord* Body() const;

    uint8_t m_ucLocked = 1;
    CAppShipDataPtr m_spData;
};
