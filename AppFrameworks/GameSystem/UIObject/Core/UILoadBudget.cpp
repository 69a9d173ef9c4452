/*
 * Counts the work of a layout load in thread-local state and refuses further charges once a limit
 * is passed. The outermost Scope resets the state on entry and on exit; in between, the charge
 * functions all go through Charge, which remembers the first limit that failed.
 */
#include "UILoadBudget.h"

// The message texts spell the limits out.
static_assert(UILoadBudget::MAX_OBJECTS == 100000 && UILoadBudget::MAX_BYTES == 16777216 &&
              UILoadBudget::MAX_TILES == 1048576);

namespace
{
struct BudgetState
{
    bool m_bOpen = false;
    UILoadBudget::Limit m_eSpent = UILoadBudget::Limit::NONE;
    std::uint64_t m_auiUsed[3] = {};
};

thread_local BudgetState s_kBudget;

bool Charge(UILoadBudget::Limit eLimit, std::uint64_t uiCount, std::uint64_t uiMax)
{
    if (!s_kBudget.m_bOpen)
        return true;
    if (s_kBudget.m_eSpent != UILoadBudget::Limit::NONE)
        return false;
    // OBJECTS, BYTES and TILES are 1 to 3 and use slots 0 to 2; NONE has no slot and must not be
    // passed.
    std::uint64_t& uiUsed = s_kBudget.m_auiUsed[static_cast<int>(eLimit) - 1];
    // The used count never exceeds the maximum, so this subtraction cannot wrap, whereas adding a
    // huge count could. With 99999 objects used, one more is accepted and two are refused.
    if (uiCount > uiMax - uiUsed)
    {
        s_kBudget.m_eSpent = eLimit;
        return false;
    }
    uiUsed += uiCount;
    return true;
}
} // namespace

UILoadBudget::Scope::Scope() : m_bOutermost(!s_kBudget.m_bOpen)
{
    if (m_bOutermost)
        s_kBudget = BudgetState{true, Limit::NONE, {}};
}

UILoadBudget::Scope::~Scope()
{
    if (m_bOutermost)
        s_kBudget = BudgetState{};
}

UILoadBudget::Limit UILoadBudget::Scope::GetSpent() const
{
    return s_kBudget.m_eSpent;
}

bool UILoadBudget::ChargeObjects(std::uint64_t uiCount)
{
    return Charge(Limit::OBJECTS, uiCount, MAX_OBJECTS);
}

bool UILoadBudget::ChargeFile(std::uint64_t uiSize)
{
    // Rounds up, with an empty file costing one block: 0 and 4096 bytes cost 1, 4097 cost 2. The
    // limit is 4096 blocks.
    const std::uint64_t uiBlocks = uiSize / FILE_BLOCK + (uiSize % FILE_BLOCK != 0 || uiSize == 0 ? 1 : 0);
    return Charge(Limit::BYTES, uiBlocks, MAX_BYTES / FILE_BLOCK);
}

bool UILoadBudget::ChargeTiles(std::uint64_t uiCount)
{
    return Charge(Limit::TILES, uiCount, MAX_TILES);
}

bool UILoadBudget::IsSpent()
{
    return s_kBudget.m_bOpen && s_kBudget.m_eSpent != Limit::NONE;
}

const char* UILoadBudget::Describe(Limit eLimit)
{
    switch (eLimit)
    {
    case Limit::OBJECTS:
        return "100000 objects";
    case Limit::BYTES:
        return "16777216 bytes read";
    case Limit::TILES:
        return "1048576 tiles";
    default:
        return "";
    }
}
