#include "UIPropertyKey.h"

namespace
{
// Constant-initialised, so keys made during static initialisation in any order count from 0.
std::uint32_t s_uiKeyCount = 0;
} // namespace

UIPropertyKey::UIPropertyKey(const char* pcAttribute, const char* pcElement)
    : m_pcAttribute(pcAttribute ? pcAttribute : ""), m_pcElement(pcElement ? pcElement : ""), m_uiIndex(s_uiKeyCount++)
{
}
