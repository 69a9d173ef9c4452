// CAppClientPortraitLinks: the client's answers to what the NPC portrait dialog asks (CAppPortraitServices):
// distances from the avatar to the talk NPC through the object registry, the quest system's escort and new-quest
// answers, scripts through the portrait data and the path manager's portrait folder, the string table, command
// ids, event sounds, the dialog's controls, the NPC shop and the fuse option window. The ship control's form, talk mode
// (the chat and quick slots, the NPC's balloon and talk target), the NPC's quest lists and the other NPC service
// windows are not built yet and answer through their named stand-ins (CAppUnansweredServices). Installed while the
// game's singletons exist. Main thread only.
#pragma once

class CAppClientPortraitLinks
{
public:
    static void Install();
    static void Uninstall();
};
