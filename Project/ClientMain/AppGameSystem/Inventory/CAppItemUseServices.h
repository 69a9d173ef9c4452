// CAppItemUseServices: the inventory's item use, its random box window and its social actions reach the rest of the
// client through one small pure interface per topic, each owned by this library and answered in the client by one
// link object (Links/CAppClientItemUse<Topic>Links): CAppItemUseMessageServices (the player's messages),
// CAppItemUseBoxServices (the use confirmations and the name-input box of the rename items),
// CAppItemUseSpeakerServices (the chatting system's speaker box and speaker send), CAppItemUseWorldServices (the
// world, the current map, the save points and the clock), CAppItemUseStatusServices (the character's and the current
// ship's state), CAppItemUseLearnServices (the skill books' prerequisites and requests and the class reset),
// CAppItemUsePetServices (the pet system, the equipped pet item's record and the pet items' requests),
// CAppItemUseWindowServices (the windows an activated bag item goes to or opens), CAppItemUseRequestServices (the
// use requests of the item-use, link and item families), CAppItemUseSocialServices (the social actions). The
// equipment moves and ammunition links an activated item asks for are the inventory's own.
//
// Each topic is installed on its own (Set) and answered by its stand-in while nothing is installed (a library's own
// test, a tool), which says so once in the debug log; the client's start-up check asks GetMissingItemUseServices
// which topics are empty. A topic's neutral answers are one class (CAppItemUseServicesNeutral.h): its stand-in, and
// the silent neutral stub tests derive their doubles from (the inventory test support's CAppItemUseServicesStub.h).
//
// Also CAppUseRandom, the generator of the appearance items (31-bit values), replaceable for tests. Main thread only.
#pragma once

#include "CAppItemUseBoxServices.h"
#include "CAppItemUseLearnServices.h"
#include "CAppItemUseMessageServices.h"
#include "CAppItemUsePetServices.h"
#include "CAppItemUseRequestServices.h"
#include "CAppItemUseSocialServices.h"
#include "CAppItemUseSpeakerServices.h"
#include "CAppItemUseStatusServices.h"
#include "CAppItemUseWindowServices.h"
#include "CAppItemUseWorldServices.h"

#include <cstdint>
#include <string>
#include <vector>

// The names of the item-use topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingItemUseServices();

class CAppUseRandom
{
public:
    virtual ~CAppUseRandom() = default;
    virtual void Seed(uint32_t uiSeed) { m_uiState = uiSeed ? uiSeed : 1u; }
    // The next value (31 bits) of a xorshift sequence, whose low bits are as good as its high ones.
    virtual uint32_t Next()
    {
        m_uiState ^= m_uiState << 13;
        m_uiState ^= m_uiState >> 17;
        m_uiState ^= m_uiState << 5;
        return m_uiState >> 1;
    }

private:
    uint32_t m_uiState = 1;
};
