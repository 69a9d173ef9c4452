// The world map window's commands: "CID_MINIMAP_OPENCLOSE" (mode 0 when the text begins with "0", else 1; closes
// an open window, else toggles and opens), "CID_MINIMAP_ZOOM" (a decimal direction), "CID_MINIMAP_ADDOBJECT" and
// "CID_MINIMAP_REMOVEOBJECT" (a party member id, the remove with ",<flag>"), "CID_MINIMAP_CHANGETARGET" (nothing),
// "CID_WORLDMAP_ALPHA", "CID_WORLDMAP_WORLDVIEW", and the two list commands ("<row>,<event>"). Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdWorldMapArgument : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    // The leading decimal number (-1 when the text starts with none) and the number after the first comma.
    std::int32_t m_iValue = -1;
    std::int32_t m_iSecond = 0;
    bool m_bLeadingZero = false;
};

#define DECLARE_WORLDMAP_COMMAND(classname)                                                                            \
    class classname : public CmdWorldMapArgument                                                                       \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_WORLDMAP_COMMAND(CmdMiniMapOpenClose)
DECLARE_WORLDMAP_COMMAND(CmdMiniMapZoom)
DECLARE_WORLDMAP_COMMAND(CmdMiniMapAddObject)
DECLARE_WORLDMAP_COMMAND(CmdMiniMapRemoveObject)
DECLARE_WORLDMAP_COMMAND(CmdMiniMapChangeTarget)
DECLARE_WORLDMAP_COMMAND(CmdWorldMapAlpha)
DECLARE_WORLDMAP_COMMAND(CmdWorldMapView)
DECLARE_WORLDMAP_COMMAND(CmdWorldMapIslandList)
DECLARE_WORLDMAP_COMMAND(CmdWorldMapAreaList)
#undef DECLARE_WORLDMAP_COMMAND
