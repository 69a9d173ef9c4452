// CAppClientQuestRuntimeLinks: the client's answers to what the quest runtime asks (CAppQuestRuntimeServices):
// the quest family's requests through its protocol manager, the game messages, boxes and centre lines, the event
// sounds, the tutorial's quest events, the completion effect on the avatar and the world map's mission markers,
// the party check and players' names; the quest windows follow the running quests through the quest system, and
// the offer and reward forms show, hide and give the chosen reward cells (with the quest window link, installed
// alongside). Installed while the game's singletons exist. Main thread only.
#pragma once

class CAppClientQuestRuntimeLinks
{
public:
    static void Install();
    static void Uninstall();
};
