// CAppClientQuestCommandLinks: the client's answer to what the commands ask of the NPC dialog and the tutorials
// (QuestCommandTarget). An opened window is told to the tutorial system; the NPC the portrait dialog talks to is not
// handed over yet, a named stand-in of CAppUnansweredServices (no NPC is talking). Installed while the UI managers
// exist. Main thread only.
#pragma once

#include "QuestCommandTarget.h"

class CAppClientQuestCommandLinks : public QuestCommandTarget
{
public:
    bool GetTalkNPC(CmdTalkNPC& kNpc) override;
    void OnWindowOpened(UIObjectBase* pkWindow) override;
};
