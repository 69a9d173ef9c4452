// CAppShipCannonFxRecord: one side's broadside effects of another ship: the fire effect on the side's first
// muzzle with its sound, the damage effects at the targets with the results applied at once, and the replay of a
// multi-hit skill that applies its results in equal shares over the skill's hits (the remainder in the last).
// Two per ship (right and left); main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppShipRecords.h"
#include "NiNode.h"
#include "NiRefPtr.h"

class CAppShipBase;

class CAppShipCannonFxRecord
{
public:
    explicit CAppShipCannonFxRecord(CAppShipBase* pkOwner) : m_pkOwner(pkOwner) {}

    void SetNodes(NiNode* pkCannon, NiNode* pkLeftMuzzle, NiNode* pkRightMuzzle)
    {
        m_spCannon = pkCannon;
        m_spLeftMuzzle = pkLeftMuzzle;
        m_spRightMuzzle = pkRightMuzzle;
    }
    void SetSoundAnchor(NiNode* pkAnchor) { m_spAnchor = pkAnchor; }
    NiNode* GetCannonNode() const { return m_spCannon; }

    // The ship-gun effect keys of the owner's size class.
    void LoadKeys();
    void PlayBroadside(uint8_t ucKind, uint16_t usSkill, int32_t iAttackerID,
                       const std::vector<CAppShipHitEntry>& kEntries, int32_t iSerial);
    void PlayFire();
    void StartMultiHit(uint8_t ucKind, uint16_t usSkill, int32_t iAttackerID,
                       const std::vector<CAppShipHitEntry>& kEntries, int32_t iSerial);
    void Update(float fTime);
    bool IsActive() const { return m_bActive; }
    int32_t GetHitsLeft() const { return m_iHitsLeft; }
    int32_t GetSerial() const { return m_iSerial; }
    const std::string& GetFireEffect() const { return m_kFireEffect; }

private:
    void Fire();
    NiVector3 AnchorPosition() const;

    CAppShipBase* m_pkOwner;
    NiRefPtr<NiNode> m_spAnchor;
    NiRefPtr<NiNode> m_spCannon;
    NiRefPtr<NiNode> m_spLeftMuzzle;
    NiRefPtr<NiNode> m_spRightMuzzle;
    std::vector<CAppShipResult> m_kResults;
    int32_t m_iSerial = 0;
    uint8_t m_ucKind = 0;
    uint16_t m_usSkill = 0;
    float m_fLastHitTime = 0.0f;
    float m_fHitInterval = 0.0f;
    int32_t m_iHitsLeft = 0;
    bool m_bActive = false;
    std::string m_kFireEffect, m_kFireSound, m_kDamageEffect, m_kDamageSound;
};
