// CAppShipVolley: one cannon volley in flight: its shots leave their cannons one after another from the volley's
// start time, fly to their target points and show the hit effects and the results queued for them, or a water
// column when nothing was hit. CAppShipVolleyContainer keeps a ship side's volleys by volley id and retires them
// once every shot has arrived. Owned by the ship; main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CAppShipRecords.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppShipVolley
{
public:
    static constexpr float SHOT_INTERVAL = 0.1f;
    static constexpr float SHOT_SPEED = 3000.0f;

    struct Names
    {
        std::string m_kProjectile;
        std::string m_kFire = "ship_fire.nif";
        std::string m_kFireSound = "SE_NFire00.wav";
        std::string m_kWater = "ship_columofwater.nif";
        std::string m_kWaterSound = "SE_water00.wav";
        std::string m_kHit = "ES_Nhit000.nif";
        std::string m_kHitSound = "SE_Nhit00.wav";
    };

    struct Shot
    {
        NiRefPtr<NiNode> m_spCannon;
        NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
        NiVector3 m_kFrom{0.0f, 0.0f, 0.0f};
        int32_t m_iIndex = 0;
        float m_fArrival = 0.0f;
        bool m_bFired = false;
        bool m_bArrived = false;
        std::vector<CAppShipResult> m_kResults;
    };

    CAppShipVolley(uint32_t uiOwnerID, float fStartTime, Names kNames)
        : m_uiOwnerID(uiOwnerID), m_fStartTime(fStartTime), m_kNames(std::move(kNames))
    {
    }

    void AddShot(NiNode* pkCannon, const NiVector3& kTarget, int32_t iIndex);
    // Fires the shots whose time has come and lands those that arrived; true once every shot has landed.
    bool Update(float fTime);

    Shot* FindShot(int32_t iIndex, bool bFlying);
    size_t GetShotCount() const { return m_kShots.size(); }
    const Shot& GetShot(size_t uiIndex) const { return m_kShots[uiIndex]; }
    const Names& GetNames() const { return m_kNames; }

private:
    uint32_t m_uiOwnerID;
    float m_fStartTime;
    Names m_kNames;
    std::vector<Shot> m_kShots;
};

class CAppShipVolleyContainer
{
public:
    // A volley with the id of a volley held replaces it.
    void Insert(int32_t iVolleyID, std::unique_ptr<CAppShipVolley> upVolley);
    void Update(float fTime);
    CAppShipVolley* Find(int32_t iVolleyID) const;
    size_t GetCount() const { return m_kVolleys.size(); }
    void Clear() { m_kVolleys.clear(); }

private:
    std::map<int32_t, std::unique_ptr<CAppShipVolley>> m_kVolleys;
};
