// The radar's commands: "CID_RADAR_ZOOM" (the step as decimal text; a null text zooms nothing),
// "CID_RADAR_ADDOBJECT" (a registered object's id; no party, no target), "CID_RADAR_REMOVEOBJECT" (an object id) and
// "CID_RADAR_CHANGETARGET" (an object id and the target flag, "<id>,<0|1>"). Each calls the radar's operation; an id
// the object registry does not hold adds nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdRadarZoom : public CAppCommandBase
{
    AppDeclareCommand(CmdRadarZoom, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iStep = 0;
    bool m_bHasStep = false;
};

// The object-id commands: the argument's leading decimal number, then an optional ",<flag>".
class CmdRadarObjectCommand : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    std::uint32_t m_uiObjectID = 0xFFFFFFFFu;
    bool m_bFlag = false;
};

#define DECLARE_RADAR_OBJECT_COMMAND(classname)                                                                        \
    class classname : public CmdRadarObjectCommand                                                                     \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

// Refuses an id the object registry does not hold (SetArgument false) and then adds no mark; the object is looked
// up again when the command runs, so one removed in between adds nothing either.
class CmdRadarAddObject : public CmdRadarObjectCommand
{
    AppDeclareCommand(CmdRadarAddObject, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
};
DECLARE_RADAR_OBJECT_COMMAND(CmdRadarRemoveObject)
DECLARE_RADAR_OBJECT_COMMAND(CmdRadarChangeTarget)
#undef DECLARE_RADAR_OBJECT_COMMAND
