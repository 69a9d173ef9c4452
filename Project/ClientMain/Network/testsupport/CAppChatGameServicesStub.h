// CAppChatGameServicesStub: every CAppChatGameServices operation answered neutrally, for the doubles of tests, fuzz
// targets and tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppChatGameServices.h"

using CAppChatGameServicesStub = CAppChatGameServicesNeutral;
