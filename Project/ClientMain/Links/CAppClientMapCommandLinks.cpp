/*
 * Looks the area text up on each call and returns an empty string without the area-name message.
 */
#include "CAppClientMapCommandLinks.h"

#include "CAppAreaNameMessage.h"

const char* CAppClientMapCommandLinks::GetAreaText()
{
    const CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstancePointer();
    return pkArea ? pkArea->GetAreaCodeText() : "";
}
