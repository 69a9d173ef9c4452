// CAppClientOceanTutorialLinks: the client's answers to the sea tutorial (CAppOceanTutorialServices): its forms
// and controls through the UI manager (a form's pass-through included), the string table, the sound manager, the
// avatar ship's place, directions, speed, brake and battle mode, the battle modes' cooldowns and point tests
// through the ocean system's user ship control, the ship status window's auto throttle, and the end request of the
// ship family; the target ship (object id -1) through the monster table, the sea factory, the object registry and
// the ocean system, effects through the effect manager, the height probe through the current scene and the camera
// shake option; the shot and broadsides on the avatar ship; the special weapon's launch through the weapon
// mode's controller; the hit's shake of the current target camera; the tutorial's own ship record.
// Installed while the game's singletons exist. Main thread only.
#pragma once

class CAppShipData;

class CAppClientOceanTutorialLinks
{
public:
    static void Install();
    // Also lets the tutorial's ship record go.
    static void Uninstall();
    // The sea tutorial's own ship record once the tutorial has set it up (ResetTutorialShip), else null: in the
    // tutorial's world the battle modes read their ranges from it.
    static const CAppShipData* GetTutorialShip();
};
