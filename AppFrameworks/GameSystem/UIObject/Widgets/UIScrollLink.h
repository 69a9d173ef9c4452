// The scroll link of lists, trees and icon arrays: the command link whose command is "CID_UISCROLLPOSITION"
// names, by its parameter (a "UID_" name), the object that scrolls with them (a scroll bar). Wheel messages are
// passed on to that object; a chain of such links is followed at most once per object, so a link naming the
// control itself or a cycle of links never loops. Internal to the UI library. Main thread only.
#pragma once

#include "windef.h"

class UIObjectBase;

namespace UIScrollLink
{
// The object named by the first scroll-position link of the control after the link uiFrom, or null; uiIndex
// receives that link's index.
UIObjectBase* FindTarget(const UIObjectBase* pkControl, unsigned& uiIndex, unsigned uiFrom = 0);
// Gives the wheel message to the object named by the control's first scroll-position link, unless that object is
// the control itself or is already handling this same message further up the chain.
void ForwardWheel(UIObjectBase* pkControl, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
// The wheel of a scrolling control: iSteps times, one ScrollUp (a notch away from the user) or ScrollDown of the
// control, then the message forwarded as ForwardWheel does. The control is held meanwhile.
void ScrollByWheel(UIObjectBase* pkControl, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam, int iSteps);
} // namespace UIScrollLink
