// CAppClientFriendCommandLinks: the client's answer to the friend and block-list commands' name-input boxes
// (FriendCommandTarget): the message box manager's edit box variant, its buttons linked to the commands and its edit
// box given the keyboard focus. Installed while the UI managers exist. Main thread only.
#pragma once

#include "FriendCommandTarget.h"

class CAppClientFriendCommandLinks : public FriendCommandTarget
{
public:
    std::int32_t ShowNameBox(const char* pcText, const char* pcName, const char* pcOKCommand,
                             const char* pcCancelCommand) override;
    std::string GetNameBoxText(std::int32_t iBox) override;
};
