// The neutral stubs of the item-use topics, for the doubles of tests that answer or record only some of them: the
// item use's own neutral answers (CAppItemUseServicesNeutral.h), silent. A double derives from the topic stubs it
// looks at and overrides what it needs; CAppItemUseServicesStub derives from all of them and installs itself for
// every topic at once.
#pragma once

#include "CAppItemUseServicesNeutral.h"

using CAppItemUseMessageServicesStub = CAppItemUseMessageServicesNeutral;
using CAppItemUseBoxServicesStub = CAppItemUseBoxServicesNeutral;
using CAppItemUseSpeakerServicesStub = CAppItemUseSpeakerServicesNeutral;
using CAppItemUseWorldServicesStub = CAppItemUseWorldServicesNeutral;
using CAppItemUseStatusServicesStub = CAppItemUseStatusServicesNeutral;
using CAppItemUseLearnServicesStub = CAppItemUseLearnServicesNeutral;
using CAppItemUsePetServicesStub = CAppItemUsePetServicesNeutral;
using CAppItemUseWindowServicesStub = CAppItemUseWindowServicesNeutral;
using CAppItemUseRequestServicesStub = CAppItemUseRequestServicesNeutral;
using CAppItemUseSocialServicesStub = CAppItemUseSocialServicesNeutral;

// Every item-use topic in one double. Install puts it in place of each topic; Uninstall brings the stand-ins back.
class CAppItemUseServicesStub : public CAppItemUseMessageServicesStub,
                                public CAppItemUseBoxServicesStub,
                                public CAppItemUseSpeakerServicesStub,
                                public CAppItemUseWorldServicesStub,
                                public CAppItemUseStatusServicesStub,
                                public CAppItemUseLearnServicesStub,
                                public CAppItemUsePetServicesStub,
                                public CAppItemUseWindowServicesStub,
                                public CAppItemUseRequestServicesStub,
                                public CAppItemUseSocialServicesStub
{
public:
    void Install()
    {
        CAppItemUseMessageServices::Set(this);
        CAppItemUseBoxServices::Set(this);
        CAppItemUseSpeakerServices::Set(this);
        CAppItemUseWorldServices::Set(this);
        CAppItemUseStatusServices::Set(this);
        CAppItemUseLearnServices::Set(this);
        CAppItemUsePetServices::Set(this);
        CAppItemUseWindowServices::Set(this);
        CAppItemUseRequestServices::Set(this);
        CAppItemUseSocialServices::Set(this);
    }
    static void Uninstall()
    {
        CAppItemUseMessageServices::Set(nullptr);
        CAppItemUseBoxServices::Set(nullptr);
        CAppItemUseSpeakerServices::Set(nullptr);
        CAppItemUseWorldServices::Set(nullptr);
        CAppItemUseStatusServices::Set(nullptr);
        CAppItemUseLearnServices::Set(nullptr);
        CAppItemUsePetServices::Set(nullptr);
        CAppItemUseWindowServices::Set(nullptr);
        CAppItemUseRequestServices::Set(nullptr);
        CAppItemUseSocialServices::Set(nullptr);
    }
};
