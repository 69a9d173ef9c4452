// CAppClientQuestLinks: what the quest system and the job change ask of the client: the quest system's NPC world
// (land NPCs by their data record's code, their balloons and quest marks, the class-change balloon of the job
// change system), the quest conditions' view of the character (levels and class from the character status window)
// and the job change's view of the character status window and of the NPC portrait dialog (its NPC's kind, its
// texts). Install makes the client answer;
// Uninstall restores the neutral defaults. Main thread only.
#pragma once

class CAppClientQuestLinks
{
public:
    static void Install();
    static void Uninstall();
};
