// CAppClientInventoryLinks: installs, with the item links, the client's links for every topic the inventory asks of
// the rest of the client (the CAppInventory<Topic>Services of the inventory library), and removes them before the
// game's singletons go. Each topic has its own link object (CAppClientInventory<Topic>Links); the start-up check
// names a topic left empty (GetMissingInventoryServices). Main thread only.
#pragma once

class CAppClientInventoryLinks
{
public:
    static void Install();
    static void Uninstall();
};
