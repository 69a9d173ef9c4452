// CAppClientQuestRuntimeLinks: the client's answers to what the quest runtime asks (CAppQuestRuntimeServices):
// the quest family's requests through its protocol manager, the game messages, boxes and centre lines, the event
// sounds, the tutorial's quest events, the completion effect on the avatar and the world map's mission markers,
// the party check and players' names. The quest windows and forms (tree, details, mini view, offer and reward
// forms) are not built yet and are reported once (CAppUnansweredServices). Installed while the game's singletons
// exist. Main thread only.
#pragma once

class CAppClientQuestRuntimeLinks
{
public:
    static void Install();
    static void Uninstall();
};
