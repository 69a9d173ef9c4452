// FriendCommandTarget: what the friend and block-list commands ask of the UI beyond UICommandTarget: the name-input
// boxes (a question, an edit box pre-filled with a name, OK and cancel each firing a command) and their typed text.
// The client installs its link at start-up; tests install a recording double. Without an installed target no box
// opens and every box reads empty. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class FriendCommandTarget
{
public:
    virtual ~FriendCommandTarget() = default;

    static FriendCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(FriendCommandTarget* pkTarget);

    // A centred, not modal two-button box with the text, its edit box holding the name and the keyboard focus; OK
    // fires the first command, cancel the second (each without argument). The box's id, -1 when none opened.
    virtual std::int32_t ShowNameBox(const char* pcText, const char* pcName, const char* pcOKCommand,
                                     const char* pcCancelCommand) = 0;
    // The typed text of an open name box; "" for any other id.
    virtual std::string GetNameBoxText(std::int32_t iBox) = 0;
};
