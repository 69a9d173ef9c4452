// CAppClientItemUseLinks: installs, with the game's singletons, the client's links for every topic the inventory's
// item use, its random box window and its social actions ask of the rest of the client (the CAppItemUse<Topic>Services
// of the inventory library), and removes them before those singletons go. Each topic has its own link object
// (CAppClientItemUse<Topic>Links); the start-up check names a topic left empty (GetMissingItemUseServices). Main
// thread only.
#pragma once

class CAppClientItemUseLinks
{
public:
    static void Install();
    static void Uninstall();
};
