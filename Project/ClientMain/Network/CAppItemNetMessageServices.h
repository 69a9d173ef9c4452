// CAppItemNetMessageServices: what the parameter, item, ground item, item use and item link families ask of the game
// messages, the chat system lines and the event sounds. Every operation is pure: the client answers them with its item
// link of this topic (Links/CAppClientItemNetMessageLinks), installed with the other item links at start-up; its
// start-up check names the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a
// library's own test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles
// from CAppItemNetMessageServicesStub of the network test support. Main thread: handlers run inside the network
// manager's update.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppItemNetMessageServices
{
public:
    virtual ~CAppItemNetMessageServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetMessageServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetMessageServices* pkServices);
    static bool IsInstalled();

    // Messages and sounds.
    // A string-table key to the game message dispatcher, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text as a chat system line.
    virtual void ShowSystemLine(const char* pcKey, bool bSecondFlag) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
};
