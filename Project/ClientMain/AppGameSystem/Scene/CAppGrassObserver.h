// CAppGrassObserver: writes "g_GrassLightScaleBias" = (x, y, z, 0) of the grass scale-and-bias item whenever
// either grass item changes; a shader library that declares no such constant ignores it. Owned by the scene
// manager; main thread.
#pragma once

#include "CAppDataItem.h"

class CAppGrassObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
