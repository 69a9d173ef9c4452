// CAppInventoryMessageServices: what the inventory asks of the rest of the client about the player's messages, the
// event sounds and the string table's texts. Every operation is pure: the client answers them with its inventory link
// of this topic (Links/CAppClientInventoryMessageLinks), installed with the other inventory links at start-up; its
// start-up check names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a
// library's own test, a tool) the neutral CAppInventoryMessageServicesNeutral answers and says so once in the debug
// log; tests derive their doubles from CAppInventoryMessageServicesStub of the inventory test support. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppInventoryMessageServices
{
public:
    virtual ~CAppInventoryMessageServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryMessageServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryMessageServices* pkServices);
    static bool IsInstalled();

    // The string table's entry of the key through the game message dispatcher, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text in the screen's centre line.
    virtual void ShowCenterMessage(const char* pcKey) = 0;
    virtual void PlaySound(const char* pcName) = 0;
    // The string table's text of the key (the key itself when missing).
    virtual std::string GetText(const char* pcKey) = 0;
};
