#include "AppStringText.h"

namespace AppStringText
{
std::string Text(const char* pcKey)
{
    const char* pcText = CAppStringTable::Get()->GetString(pcKey);
    return pcText != nullptr ? pcText : std::string(pcKey);
}
} // namespace AppStringText
