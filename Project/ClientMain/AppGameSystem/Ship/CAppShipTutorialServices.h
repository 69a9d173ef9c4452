// CAppShipTutorialServices: what the ships tell the sea tutorial: its battle events (4 battle mode, 6
// special-weapon mode), the barrage it runs itself, and the battle modes' fire while the world is the sea tutorial
// (world type 5), where they fire at the tutorial instead of the server. Every operation is pure: the client answers
// them with its ship tutorial link; tests and tools install their own (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>

class NiVector3;

class CAppShipTutorialServices
{
public:
    virtual ~CAppShipTutorialServices() = default;

    virtual void OnTutorialBattleEvent(int32_t iEvent) = 0;
    // The sea tutorial's own barrage from a side.
    virtual void RunTutorialBarrage(int32_t iSide) = 0;
    // A click's shot at the point from its cannon side (3 right, 2 left, 0 bow, -1 none).
    virtual void FireTutorialShot(int32_t iSide, const NiVector3& kPoint) = 0;
    // The special weapon of the current weapon mode.
    virtual void UseTutorialWeapon() = 0;
};
