// CAppClientQuestCommandLinks: the client's answer to what the commands ask of the NPC dialog and the tutorials
// (QuestCommandTarget). The NPC portrait dialog and the tutorials' window event are not built yet: both are named
// stand-ins of CAppUnansweredServices (no NPC is talking; the event is not told). Installed while the UI managers
// exist. Main thread only.
#pragma once

#include "QuestCommandTarget.h"

class CAppClientQuestCommandLinks : public QuestCommandTarget
{
public:
    bool GetTalkNPC(CmdTalkNPC& kNpc) override;
    void OnWindowOpened(UIObjectBase* pkWindow) override;
};
