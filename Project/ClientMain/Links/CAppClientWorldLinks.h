// CAppClientWorldLinks: the one place the links of the world's topics are installed: the scene hooks, the
// combat and item-skill services, the ships, the party, fishing, the world objects' topics, the ship game and the
// area entry. Installed with the effect manager at start-up and removed before it is deleted. Main thread.
#pragma once

class CAppClientWorldLinks
{
public:
    static void Install();
    static void Uninstall();
};
