// CAppClientOceanTutorialLinks: the client's answers to the sea tutorial (CAppOceanTutorialServices): its forms
// and controls through the UI manager (a form's pass-through included), the string table, the sound manager, the
// avatar ship's speed, brake and battle mode through the ocean system, the ship status window's auto throttle, and
// the end request of the ship family. The target ship, the battle modes' timers and point tests, the ship's shot
// and weapon effects and the tutorial ship record are not built yet and are reported once (CAppUnansweredServices).
// Installed while the game's singletons exist. Main thread only.
#pragma once

class CAppClientOceanTutorialLinks
{
public:
    static void Install();
    static void Uninstall();
};
