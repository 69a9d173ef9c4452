/*
 * Asks item-use topics in a fixed order whether an implementation is installed and returns the
 * names of those without one.
 */
#include "CAppItemUseServices.h"

std::vector<std::string> GetMissingItemUseServices()
{
    std::vector<std::string> kMissing;
    if (!CAppItemUseMessageServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseMessageServices");
    if (!CAppItemUseBoxServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseBoxServices");
    if (!CAppItemUseSpeakerServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseSpeakerServices");
    if (!CAppItemUseWorldServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseWorldServices");
    if (!CAppItemUseStatusServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseStatusServices");
    if (!CAppItemUseLearnServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseLearnServices");
    if (!CAppItemUsePetServices::IsInstalled())
        kMissing.emplace_back("CAppItemUsePetServices");
    if (!CAppItemUseWindowServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseWindowServices");
    if (!CAppItemUseRequestServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseRequestServices");
    if (!CAppItemUseSocialServices::IsInstalled())
        kMissing.emplace_back("CAppItemUseSocialServices");
    return kMissing;
}
