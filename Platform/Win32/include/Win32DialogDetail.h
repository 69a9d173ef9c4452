// Win32DialogDetail.h: dialog templates for CreateDialogParamA. There are no resource files: a program (or a
// test) registers each dialog's template in code under its resource id before creating the dialog.
//
// Purpose: a template gives the dialog's styles, title, position and size, and its controls (class, text, id,
//          styles, rectangle). Positions and sizes are pixels (not dialog units); the dialog's size is that of its
//          whole window, frame included, as for CreateWindowExA. Every module shares one table.
// Threads: any thread; register before creating the dialog. Failure: false results, nothing throws.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

// The stand-in for a resource script's dialog entries: product code registers its dialogs' templates here.
namespace win32res
{

struct DialogItemTemplate
{
    std::string m_kClassName; // "Button", "Static", "ComboBox" or a registered class
    std::string m_kText;
    WORD m_uiId = 0;
    DWORD m_uiStyle = 0; // WS_CHILD is added
    RECT m_kRect = {0, 0, 0, 0};
};

struct DialogTemplate
{
    DWORD m_uiStyle = 0; // WS_VISIBLE shows the dialog once it is initialised
    DWORD m_uiExStyle = 0;
    std::string m_kTitle;
    RECT m_kRect = {0, 0, 0, 0};
    // The template's own font (DS_SETFONT): a face name and a point size; the GDI subset maps a face it does not
    // hold to its default face, which draws Korean. Empty: the controls keep the system font.
    std::string m_kFontFace;
    int m_iFontPoint = 0;
    std::vector<DialogItemTemplate> m_kItems;
};

// Registers (or replaces) the template of a resource id.
void RegisterDialogTemplate(WORD uiResourceId, const DialogTemplate& kTemplate);
// Removes a template; false when none was registered under the id.
bool UnregisterDialogTemplate(WORD uiResourceId);

} // namespace win32res
