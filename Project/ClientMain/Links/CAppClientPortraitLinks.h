// CAppClientPortraitLinks: the client's answers to what the NPC portrait dialog asks (CAppPortraitServices):
// distances from the avatar to the talk NPC and the NPC of an object id through the object registry, the quest
// system's escort and new-quest answers, scripts through the portrait data and the path manager's portrait folder,
// the string table, command ids, event sounds and game messages, the dialog's controls, talk mode (the chat's mini
// form, the quick slots, the NPC's balloon and the avatar's talk target), the fleet's usable ships for the port
// dialogs, the fusion extension's busy state and the NPC service windows it closes (shop, bank, item services with
// the fuse option and pet combine, free market, guild war forms), the NPC's quest lists from the quest system. The
// ship control's form is not built yet and answers through its named stand-in (CAppUnansweredServices). Installed
// while the game's singletons exist. Main thread only.
#pragma once

class CAppClientPortraitLinks
{
public:
    static void Install();
    static void Uninstall();
    // The NPC dialog's quest list is asked for: its NPC becomes the quest system's talk NPC.
    static void OpenNpcQuestList();
};
