/*
 * Connects the item use's service topics to the client by registering one link object per topic,
 * and takes them out again. Install overwrites whatever a topic held before, while Uninstall
 * clears a topic only if it still points at the object registered here. A new topic therefore
 * needs three matching entries: its object, its Set call and its check on removal.
 */
#include "CAppClientItemUseLinks.h"

#include "CAppClientItemUseBoxLinks.h"
#include "CAppClientItemUseLearnLinks.h"
#include "CAppClientItemUseMessageLinks.h"
#include "CAppClientItemUsePetLinks.h"
#include "CAppClientItemUseRequestLinks.h"
#include "CAppClientItemUseSocialLinks.h"
#include "CAppClientItemUseSpeakerLinks.h"
#include "CAppClientItemUseStatusLinks.h"
#include "CAppClientItemUseWindowLinks.h"
#include "CAppClientItemUseWorldLinks.h"

namespace
{
// The services are given the addresses of these objects, so they have static storage and stay
// valid between Install and Uninstall. There is one object per topic, and any state it holds, such
// as the box link's open name input, outlasts an Uninstall followed by a new Install.
CAppClientItemUseMessageLinks s_kItemUseMessage;
CAppClientItemUseBoxLinks s_kItemUseBox;
CAppClientItemUseSpeakerLinks s_kItemUseSpeaker;
CAppClientItemUseWorldLinks s_kItemUseWorld;
CAppClientItemUseStatusLinks s_kItemUseStatus;
CAppClientItemUseLearnLinks s_kItemUseLearn;
CAppClientItemUsePetLinks s_kItemUsePet;
CAppClientItemUseWindowLinks s_kItemUseWindow;
CAppClientItemUseRequestLinks s_kItemUseRequest;
CAppClientItemUseSocialLinks s_kItemUseSocial;
} // namespace

// Set is called without looking at the current holder, so calling Install again just registers the
// same objects.
void CAppClientItemUseLinks::Install()
{
    CAppItemUseMessageServices::Set(&s_kItemUseMessage);
    CAppItemUseBoxServices::Set(&s_kItemUseBox);
    CAppItemUseSpeakerServices::Set(&s_kItemUseSpeaker);
    CAppItemUseWorldServices::Set(&s_kItemUseWorld);
    CAppItemUseStatusServices::Set(&s_kItemUseStatus);
    CAppItemUseLearnServices::Set(&s_kItemUseLearn);
    CAppItemUsePetServices::Set(&s_kItemUsePet);
    CAppItemUseWindowServices::Set(&s_kItemUseWindow);
    CAppItemUseRequestServices::Set(&s_kItemUseRequest);
    CAppItemUseSocialServices::Set(&s_kItemUseSocial);
}

// Each topic is removed only while its own link answers (a test may have installed a double since).
void CAppClientItemUseLinks::Uninstall()
{
    // IsInstalled is tested first, so Get is called only for a topic that has something installed.
    // Comparing addresses then tells this link from another object of the same interface.
    if (CAppItemUseMessageServices::IsInstalled() && &CAppItemUseMessageServices::Get() == &s_kItemUseMessage)
        CAppItemUseMessageServices::Set(nullptr);
    if (CAppItemUseBoxServices::IsInstalled() && &CAppItemUseBoxServices::Get() == &s_kItemUseBox)
        CAppItemUseBoxServices::Set(nullptr);
    if (CAppItemUseSpeakerServices::IsInstalled() && &CAppItemUseSpeakerServices::Get() == &s_kItemUseSpeaker)
        CAppItemUseSpeakerServices::Set(nullptr);
    if (CAppItemUseWorldServices::IsInstalled() && &CAppItemUseWorldServices::Get() == &s_kItemUseWorld)
        CAppItemUseWorldServices::Set(nullptr);
    if (CAppItemUseStatusServices::IsInstalled() && &CAppItemUseStatusServices::Get() == &s_kItemUseStatus)
        CAppItemUseStatusServices::Set(nullptr);
    if (CAppItemUseLearnServices::IsInstalled() && &CAppItemUseLearnServices::Get() == &s_kItemUseLearn)
        CAppItemUseLearnServices::Set(nullptr);
    if (CAppItemUsePetServices::IsInstalled() && &CAppItemUsePetServices::Get() == &s_kItemUsePet)
        CAppItemUsePetServices::Set(nullptr);
    if (CAppItemUseWindowServices::IsInstalled() && &CAppItemUseWindowServices::Get() == &s_kItemUseWindow)
        CAppItemUseWindowServices::Set(nullptr);
    if (CAppItemUseRequestServices::IsInstalled() && &CAppItemUseRequestServices::Get() == &s_kItemUseRequest)
        CAppItemUseRequestServices::Set(nullptr);
    if (CAppItemUseSocialServices::IsInstalled() && &CAppItemUseSocialServices::Get() == &s_kItemUseSocial)
        CAppItemUseSocialServices::Set(nullptr);
}
