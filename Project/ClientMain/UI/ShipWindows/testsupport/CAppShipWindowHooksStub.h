// CAppShipWindowHooksStub: the ship windows' hooks answered neutrally, for the doubles of tests and demo programs that
// answer or record only some of them: nothing sent, no money, no map, no ship built. A double derives from it and
// overrides what it looks at.
#pragma once

#include "CAppShipWindowHooks.h"

using CAppShipWindowHooksStub = CAppShipWindowHooksNeutral;
