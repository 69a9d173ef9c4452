// CAppShipEffectServices: what the ships show through the effect system: effects at points and on nodes, marks
// that loop on a node, 3D sounds, attack results applied, the special weapons' flying shots, the markers the
// battle modes load or place on the water, and a player ship's hull model change. Every operation is pure: the
// client answers them with its ship effect link; tests and tools install their own (CAppShipServices.h). Main
// thread.
#pragma once

#include <cstdint>

#include "CAppShipRecords.h"

class CAppObjectBase;
class CAppShipWeaponShot;
class NiNode;
class NiVector3;

class CAppShipEffectServices
{
public:
    virtual ~CAppShipEffectServices() = default;

    virtual void CreateEffectAt(const char* pcFile, const NiVector3& kPosition) = 0;
    virtual void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) = 0;
    // A mark (the PvP mark, a quest mark) that plays in a loop on the node until it is removed.
    virtual void AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) = 0;
    // The effects of the name on that node only.
    virtual void RemoveEffect(const char* pcFile, NiNode* pkNode) = 0;
    // The effects of the name on that node only hidden, or shown again.
    virtual void SetEffectHidden(const char* pcFile, NiNode* pkNode, bool bHidden) = 0;
    virtual void PlaySound3D(const char* pcFile, const NiVector3& kPosition) = 0;
    // An attack result shown and applied (damage numbers, reactions).
    virtual void ApplyResult(const CAppShipResult& kResult) = 0;
    // A flying mine, torpedo or great-cannon shell (CAppShipWeaponShot::Kind) of the owner's special weapon with
    // the projectile model; the effect system owns it. Null when none is made.
    virtual CAppShipWeaponShot* CreateWeaponShot(int32_t iKind, const char* pcProjectile, uint32_t uiOwnerID) = 0;
    // A new instance of the stop marker model "ES_shipstop.nif" of the effect folder; null when it does not load.
    virtual NiNode* LoadStopMarker() = 0;
    // A new instance of the cannon hit-range marker "mouse_cannonhitrange00.nif" of the effect folder with the
    // hit-range material, its animation started; null when it does not load.
    virtual NiNode* LoadHitRangeMarker() = 0;
    // A new instance of the install-range model "mine_installrange.nif" of the effect folder; null when it does
    // not load.
    virtual NiNode* LoadMineInstallMarker() = 0;
    // The landmark marker of a manual cannon target, and the mine marker at an install point, each with its
    // radius and shown for the lifetime.
    virtual void ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime) = 0;
    virtual void ShowMineMarker(const NiVector3& kPoint, float fRadius, float fLifetime) = 0;
    // A player ship's hull change through the equipment appearance.
    virtual void ChangeHullPart(CAppObjectBase* pkShip, uint16_t usHullCode) = 0;
    // A part of a player ship's fleet record put on its slot (1-12) through the equipment appearance; false when
    // the part cannot be fitted.
    virtual bool FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode) = 0;
};
