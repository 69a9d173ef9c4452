// CAppDevUIFinder: how the developer and GM windows find their controls by name when they are bound: the running
// client looks them up in the UI manager; tests hand in their own controls. Main thread only.
#pragma once

#include <functional>

class UIObjectBase;
class UIEditBox;

using CAppDevUIFinder = std::function<UIObjectBase*(const char*)>;

namespace CAppDevUI
{
// The finder over the UI manager (null answers without one).
CAppDevUIFinder ManagerFinder();
// The text of an edit box or a static text control; null for anything else.
const char* GetControlText(UIObjectBase* pkControl);
// Writes the text into an edit box or a static text control; false for anything else.
bool SetControlText(UIObjectBase* pkControl, const char* pcText);
} // namespace CAppDevUI
