// CAppClientShipEffectLinks: the client's answers to what the ships show (CAppShipEffectServices): the effect
// manager's effects, marks and weapon shots, the sound manager's 3D sounds, attack results applied as the actors'
// are, the markers loaded from the effect folder or placed by the landmark manager, and the equipment appearance's
// hull change. Installed with the other ship links (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipEffectServices.h"

class CAppClientShipEffectLinks : public CAppShipEffectServices
{
public:
    void CreateEffectAt(const char* pcFile, const NiVector3& kPosition) override;
    void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    // A mark loops on its node.
    void AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    void RemoveEffect(const char* pcFile, NiNode* pkNode) override;
    void SetEffectHidden(const char* pcFile, NiNode* pkNode, bool bHidden) override;
    void PlaySound3D(const char* pcFile, const NiVector3& kPosition) override;
    void ApplyResult(const CAppShipResult& kResult) override;
    // The special weapons' mines, torpedoes and shells, shown by the effect manager's shot effects.
    CAppShipWeaponShot* CreateWeaponShot(int32_t iKind, const char* pcProjectile, uint32_t uiOwnerID) override;
    // The stop marker "ES_shipstop.nif" of the effect folder (an own copy, its controllers cycling once, no fog).
    NiNode* LoadStopMarker() override;
    // The general battle mode's hit-range marker and the mine mode's install ring (own copies).
    NiNode* LoadHitRangeMarker() override;
    NiNode* LoadMineInstallMarker() override;
    // The landmark manager's cannon (hit-range kind 0) and mine markers at the point for the lifetime.
    void ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime) override;
    void ShowMineMarker(const NiVector3& kPoint, float fRadius, float fLifetime) override;
    // A player ship's hull change goes through the equipment appearance manager (part slot 0).
    void ChangeHullPart(CAppObjectBase* pkShip, uint16_t usHullCode) override;
    bool FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode) override;
};
