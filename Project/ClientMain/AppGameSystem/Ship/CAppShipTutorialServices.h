// CAppShipTutorialServices: what the ships tell the sea tutorial: its battle events (4 battle mode, 6
// special-weapon mode) and the barrage it runs itself. Every operation is pure: the client answers them with its
// ship tutorial link; tests and tools install their own (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>

class CAppShipTutorialServices
{
public:
    virtual ~CAppShipTutorialServices() = default;

    virtual void OnTutorialBattleEvent(int32_t iEvent) = 0;
    // The sea tutorial's own barrage from a side.
    virtual void RunTutorialBarrage(int32_t iSide) = 0;
};
