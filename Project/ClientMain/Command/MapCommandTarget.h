// MapCommandTarget: the face of the world map and area systems that the commands drive: the text of the area the
// player is in. The client installs its link at start-up; tests install a double. Without an installed target
// the area text is empty. Main thread only.
#pragma once

class MapCommandTarget
{
public:
    virtual ~MapCommandTarget() = default;

    static MapCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(MapCommandTarget* pkTarget);

    // The current area's text as the area-name message last showed it ("" before the first); never null.
    virtual const char* GetAreaText() = 0;
};
