// CAppGMServices: what the GM windows, the cheat-data store and the developer console need from the client: the GM
// command line sent to the server (the chat family's GM message), the avatar's position, the current map's
// resource name, a localized message and a positional sound. The client answers it with one link object
// (CAppClientGMLinks); tests install a recording one. Installed once at start-up; main thread only.
#pragma once

#include <string>

class CAppGMServices
{
public:
    virtual ~CAppGMServices() = default;

    // Sends one GM command line as it stands; false when it was refused or could not be sent.
    virtual bool SendGMLine(const char* pcText) = 0;
    // The local player's node position; false without an avatar.
    virtual bool GetAvatarPosition(float& fX, float& fY, float& fZ) = 0;
    // The resource name of the current map's record in the map information table; empty when unknown.
    virtual std::string GetCurrentMapResourceName() = 0;
    // Shows the localized message of the key through the game message dispatcher.
    virtual void ShowMessage(const char* pcKey) = 0;
    // Plays the sound file (a name in the sound folder) once, positionally (the sound manager refuses more than
    // 64 at a time).
    virtual void PlaySound3D(const char* pcFileName, float fX, float fY, float fZ) = 0;

    // The installed services, or null before start-up installed them.
    static CAppGMServices* Get();
    static void Install(CAppGMServices* pkServices);
};
