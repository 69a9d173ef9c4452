// CAppItemUseMessageServices: what the inventory's item use asks of the player's messages: the game message
// dispatcher's lines, the centre line, OK boxes, sounds, the string table's texts and the keyword filter. Every
// operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseMessageLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseMessageServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseMessageServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemUseMessageServices
{
public:
    virtual ~CAppItemUseMessageServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseMessageServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseMessageServices* pkServices);
    static bool IsInstalled();

    // The key's entry through the game message dispatcher, formatted with the argument when there is one.
    virtual void ShowMessage(const char* pcKey, const char* pcArgument) = 0;
    // The key's text on the centre line.
    virtual void ShowCenterMessage(const char* pcKey) = 0;
    // An OK box with the key's text and the caption.
    virtual void ShowBox(const char* pcKey, const char* pcCaption) = 0;
    // The event sound of that name.
    virtual void PlaySound(const char* pcName) = 0;
    // The key's text from the string table (the key itself where there is no table).
    virtual std::string GetText(const char* pcKey) = 0;
    // The keyword filter changes the text (its UTF-16 form with forbidden words starred differs).
    virtual bool IsFilteredText(const std::string& kText) = 0;
};
