// CAppClientGMLinks: the client's answers to the developer tools and GM windows (CAppGMServices): GM command lines
// go out through the chatting system's GM send (the chat family's subtype 30, refused at 255 bytes), the avatar's
// position from its node, the current map's resource name from the map information table, messages through the
// game message dispatcher, and positional sounds through the sound manager. Installed at start-up; main thread.
#pragma once

#include "CAppGMServices.h"

class CAppClientGMLinks : public CAppGMServices
{
public:
    static void Install();
    static void Uninstall();

    bool SendGMLine(const char* pcText) override;
    bool GetAvatarPosition(float& fX, float& fY, float& fZ) override;
    std::string GetCurrentMapResourceName() override;
    void ShowMessage(const char* pcKey) override;
    void PlaySound3D(const char* pcFileName, float fX, float fY, float fZ) override;
};
