// CAppStringParamList: the string table's name for the named arguments of a message key (CAppMessageArgs).
#pragma once

#include "CAppMessageArgs.h"

class CAppStringParamList : public CAppMessageArgs
{
};
