/*
 * Turns the item use's message keys into dispatcher lines, centre lines and OK boxes, and passes
 * on its sounds, text lookups and filter checks. Centre lines, boxes and sounds are skipped
 * silently when their manager is absent.
 */
#include "CAppClientItemUseMessageLinks.h"

#include "CAppClientItemUseSupport.h"

#include "AppStringText.h"
#include "CAppEventSound.h"
#include "CAppItemNetMessageServices.h"
#include "CAppWordFilter.h"
#include "UICenterSysMsgManager.h"
#include "UIMessageBoxManager.h"

// A null argument becomes an empty list, while "" becomes a list holding one empty string, so the
// two are not the same to the message service.
void CAppClientItemUseMessageLinks::ShowMessage(const char* pcKey, const char* pcArgument)
{
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, pcArgument ? std::vector<std::string>{pcArgument}
                                                                    : std::vector<std::string>{});
}

void CAppClientItemUseMessageLinks::ShowCenterMessage(const char* pcKey)
{
    if (UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer())
        pkCentre->AddMessage(AppStringText::TextOrKey(pcKey));
}

// Only the text is looked up by key; the caption is shown as given, and a null one becomes empty.
void CAppClientItemUseMessageLinks::ShowBox(const char* pcKey, const char* pcCaption)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", AppStringText::TextOrKey(pcKey), item_use::BOX_OK,
                                item_use::BOX_CENTRED, false);
}

void CAppClientItemUseMessageLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstancePointer())
        pkSounds->Play(pcName);
}

std::string CAppClientItemUseMessageLinks::GetText(const char* pcKey)
{
    return AppStringText::Text(pcKey);
}

// True means that the keyword filter matched, so the text is one to refuse; the text itself is not
// changed.
bool CAppClientItemUseMessageLinks::IsFilteredText(const std::string& kText)
{
    return CAppWordFilter::KeywordFilterMatches(kText.c_str());
}
