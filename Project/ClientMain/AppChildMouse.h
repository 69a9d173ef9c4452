// SendMouseToChildUnder: a mouse message meant for a point of a window's client area handed to the visible child
// window under that point, in the child's own coordinates, as the window system routes mouse input (the demo
// script's clicks reach a web window's page this way). Main thread.
#pragma once

#include <windef.h>

// Sends the message to the child under the point of hWindow's client area that lParam carries and answers true;
// false, with nothing sent, when no child of hWindow lies under the point (the window itself takes it).
bool SendMouseToChildUnder(HWND hWindow, UINT uiMessage, WPARAM wParam, LPARAM lParam);
