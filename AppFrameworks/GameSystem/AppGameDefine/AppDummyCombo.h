// AppDummyCombo: fills a combo box of a developer tool dialog with the attachment-point names of actors or ships
// and selects the first. Main thread (the dialog's); does nothing when the dialog has no such control.
#pragma once

#include <windef.h>

void FillActorDummyCombo(HWND hDialog, int iControlID);
void FillShipDummyCombo(HWND hDialog, int iControlID);
