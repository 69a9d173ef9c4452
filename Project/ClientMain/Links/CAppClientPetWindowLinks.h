// CAppClientPetWindowLinks: the client's answers to the pet window's display needs (CAppPetWindowServices): bars,
// state images, alphas and controls of the loaded layouts by UID name, the pet actor's buff icons, the combat level
// table for the pet's experience, and the pet's level-up on its actor (event sound, effect, HP and MP). Installed with
// the game's singletons. Main thread only.
#pragma once

class CAppClientPetWindowLinks
{
public:
    static void Install();
    static void Uninstall();
};
