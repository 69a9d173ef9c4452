// afxwin.h: the dialog framework's window classes, as code written for the framework includes them.
#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CDC.h"
#include "CDialog.h"
#include "CWinApp.h"
#include "CWnd.h"
