// CAppWorldStateLinks: the client's answers to what the world stages' states ask of the systems above the stage
// library (CAppWorldStateHooks): the input controller, the collision mesh's picks, the developer actor spawner
// and the chat lines (through the game message dispatcher's chat output). Installed with the input controller at
// start-up and removed before it is deleted. Main thread.
#pragma once

class CAppWorldStateLinks
{
public:
    // Installs the hooks and the walls' path query.
    static void Install();
    static void Uninstall();
};
