// CAppPortShipDisplay: the player's ships in the harbour. Setup reads the six mooring spots of the port scene
// ("main ship", "sub ship-01" .. "sub ship-05"), moors the current ship on the main spot and fills the owned-ship
// icon list "DID_PORTSHIPSLOTICONLISTDATA" (ten slots: locked, empty or the hull's icon), whose array
// "UID_PORT_HAVESHIP_ICONARRAY" marks the current ship. The moored ship is the avatar ship, drawn at MOORED_SCALE
// times its model scale and kept still (no wave float). SendSeaToPort posts the sea-to-port request.
//
// A spot missing from the scene is left unused; without the main spot nothing is moored. The icon list is the
// object's own data item (registered by the constructor, removed by the destructor). Created on first use. Main
// thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "NiVector3.h"

class CAppIconListData;
class NiNode;

class CAppPortShipDisplay : public AppSingletonBase<CAppPortShipDisplay>
{
public:
    static constexpr int32_t SPOT_COUNT = 6;
    static constexpr float MOORED_SCALE = 2.5f;

    CAppPortShipDisplay();
    ~CAppPortShipDisplay() override;
    static CAppPortShipDisplay* GetInstance();
    static const char* GetSpotName(int32_t iSpot);

    // Reads the spots below the scene root (null: none), forgets the six ids, moors the ship and fills the list.
    void Setup(NiNode* pkSceneRoot);
    // Moors the current ship on the main spot and marks its icon: false without a current ship, without the main
    // spot, or when the array does not show the slot.
    bool PlaceShip();
    // After a ship change: the list filled again and the ship moored again.
    void Refresh();
    // Posts "CID_SENDSEATOPORT" with the current scene's name; false when the command cannot be made.
    bool SendSeaToPort();

    bool HasSpot(int32_t iSpot) const;
    // The origin for a spot outside 0-5 or missing from the scene.
    NiVector3 GetSpot(int32_t iSpot) const;
    bool HasShipPlace() const { return HasSpot(0); }
    // -1 until a ship is moored there.
    int32_t GetObjectID(int32_t iSpot) const;
    CAppIconListData* GetIconList() const { return m_pkIcons; }

private:
    void FillIcons();

    NiVector3 m_akSpots[SPOT_COUNT];
    bool m_abHasSpot[SPOT_COUNT] = {};
    int32_t m_aiObjectIDs[SPOT_COUNT] = {-1, -1, -1, -1, -1, -1};
    CAppDataItemSet m_kItems;
    CAppIconListData* m_pkIcons = nullptr;
};
