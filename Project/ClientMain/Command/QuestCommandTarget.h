// QuestCommandTarget: the face of the NPC dialog and the tutorials that the commands drive: the NPC the player
// talks to, and the tutorial event of a window being opened. The client installs its link at start-up; tests
// install a recording double. Without an installed target no NPC is talking and no event is told. Main thread.
#pragma once

#include <cstdint>

class UIObjectBase;

struct CmdTalkNPC
{
    std::int32_t m_iSecondID = 0; // the NPC's second (table) id
    std::int32_t m_iObjectID = 0; // its server object id
    std::int32_t m_iNpcType = 0;  // the NPC data's type
};

class QuestCommandTarget
{
public:
    virtual ~QuestCommandTarget() = default;

    static QuestCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(QuestCommandTarget* pkTarget);

    // The NPC the player talks to; false when there is none.
    virtual bool GetTalkNPC(CmdTalkNPC& kNpc) = 0;
    // The tutorial system's window event (event 1): the window was opened.
    virtual void OnWindowOpened(UIObjectBase* pkWindow) = 0;
};
