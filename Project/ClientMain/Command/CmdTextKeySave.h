// The developer commands that walk the character resource records' animation sets:
// - "CID_MONSAVEALLTEXTKEY": each monster model's "TextKeyEvent.xml" that loads against its animation set is
//   copied to a dated backup "TextKeyEvent[y_m_d_h_m_s].xml" (local time) and written again from the table.
// - "CID_CITIZENSAVEALLTEXTKEY", "CID_MERCHANTSAVEALLTEXTKEY", "CID_GUARDSAVEALLTEXTKEY": each citizen, merchant
//   or guard model's "TextKeyEvent.xml" made anew from its animation set's own text keys, without a backup; the
//   first save that fails ends the walk.
// - "CID_SAVEMOTIONTIME": loads and releases every monster animation set; "CID_CHECKMONSTERDUMMY",
//   "CID_CHECKNPCDUMMY": look up the dummy nodes of the monster and NPC models; "CID_SAVESKILLANIDATA": loads every
//   player animation set. None of these three stores or reports anything.
// Models are "<folder><name>\<name>.kfm" under the record type's model folder, name the record's model field.
// A missing animation set or an event file that does not load is skipped. A new event file is written under a
// temporary name and renamed over the old one, so a failed write never loses the file there was. Main thread.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

struct _SYSTEMTIME;

#define DECLARE_TEXTKEY_COMMAND(classname)                                                                             \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_TEXTKEY_COMMAND(CmdMonTextKeyAllSave)
DECLARE_TEXTKEY_COMMAND(CmdCitizenTextKeyAllSave)
DECLARE_TEXTKEY_COMMAND(CmdMerchantTextKeyAllSave)
DECLARE_TEXTKEY_COMMAND(CmdGuardTextKeyAllSave)
DECLARE_TEXTKEY_COMMAND(CmdSaveMotionTime)
DECLARE_TEXTKEY_COMMAND(CmdCheckMonsterDummy)
DECLARE_TEXTKEY_COMMAND(CmdCheckNPCDummy)
DECLARE_TEXTKEY_COMMAND(CmdSaveSkillAniData)

#undef DECLARE_TEXTKEY_COMMAND

namespace CmdTextKeyFiles
{
// The clock of the backup names (GetLocalTime by default); tests set their own, null restores the default.
using LocalTimeFunction = void (*)(_SYSTEMTIME* pkTime);
void SetLocalTimeFunction(LocalTimeFunction pfnClock);
} // namespace CmdTextKeyFiles
