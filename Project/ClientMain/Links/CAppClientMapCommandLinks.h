// CAppClientMapCommandLinks: the client's answer to what the commands ask of the map systems
// (MapCommandTarget): the current area's code as the area-name message last showed it. Installed while the UI
// managers exist. Main thread only.
#pragma once

#include "MapCommandTarget.h"

class CAppClientMapCommandLinks : public MapCommandTarget
{
public:
    const char* GetAreaText() override;
};
