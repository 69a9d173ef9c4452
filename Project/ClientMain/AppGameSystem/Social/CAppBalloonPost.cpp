/*
 * Builds the icon set's name: A 2 and B 1 give "ccf10".
 */
#include "CAppBalloonPost.h"

std::string CAppBalloonPost::GetFaceIconSet() const
{
    return "ccf" + std::to_string(2u * m_uiFaceB + 4u * m_uiFaceA);
}
