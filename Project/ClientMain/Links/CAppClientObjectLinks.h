// CAppClientObjectLinks: installs, at start-up, the client's links for every topic the world objects ask of the
// rest of the client (the CAppObject<Topic>Services of the game objects library), and removes them before the
// systems they answer from go. Each topic has its own link object; the start-up check names a topic left empty
// (GetMissingObjectServices). Main thread.
#pragma once

class CAppClientObjectLinks
{
public:
    static void Install();
    static void Uninstall();
};
