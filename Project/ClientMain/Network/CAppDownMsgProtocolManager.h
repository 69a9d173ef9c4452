// CAppDownMsgProtocolManager: family 17, the download of the character's data after the character selection. This
// build sends its first request only; the family's answers find no handler yet. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppDownMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 17;

    CAppDownMsgProtocolManager();

    // (17, 1), one empty byte: start the download.
    bool SendDownloadStart();
};
