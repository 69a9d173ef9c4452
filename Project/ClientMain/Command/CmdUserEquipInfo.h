// CmdUserEquipInfoRequest ("CID_USEREQUIPINFOREQUEST"): the "USEREQUIPVIEW" entry of the player context menus.
// Its argument is the clicked player's object id in decimal; it asks the server for that player's equipment
// through the equipment view (an id of no registered object sends nothing). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CmdUserEquipInfoRequest : public CAppCommandBase
{
    AppDeclareCommand(CmdUserEquipInfoRequest, CAppCommandBase)

        public :
        // Keeps the text (at most 256 characters); null empties it.
        bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    std::int32_t Execute() override;
    // The text as a whole number, -1 when there is no text.
    std::int32_t GetObjectID() const;

    static constexpr std::size_t TEXT_SIZE = 256;

private:
    std::string m_kText;
};
