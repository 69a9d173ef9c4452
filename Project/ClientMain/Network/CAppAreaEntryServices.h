// CAppAreaEntryServices: what the position family's area entry asks of the world's environment: the entered area's
// row of the map colour table for the water, the fog, the global ambient and the background colour. Answered by the
// client's environment link; tests install recording fakes. None installed: an entry changes only the area name and
// the explored areas. Main thread only.
#pragma once

class CAppAreaEntryServices
{
public:
    virtual ~CAppAreaEntryServices() = default;

    static CAppAreaEntryServices* Get();
    static void Set(CAppAreaEntryServices* pkServices);

    // The player entered the area of that code (a terminated text of at most twelve bytes).
    virtual void OnAreaEntered(const char* pcAreaCode) = 0;
};
