/*
 * Carries equipment and deletion work as commands whose fields are set first and used later by
 * Execute. The equip commands hold ids rather than pointers and find their target only when run,
 * whereas the remove command owns its object.
 */
#include "CmdBackGround.h"

#include "CAppObjectBase.h"
#include "EquipCommandTarget.h"

void CmdBackGroundEquipItem::SetFields(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode,
                                       std::int32_t iModelA, std::int32_t iModelB, std::int32_t iSlot,
                                       std::int16_t sExtra)
{
    m_uiActorID = uiActorID;
    m_iItemKind = iItemKind;
    // Only the low 16 bits are tested, so 0x1FFFF is stored as 0 just like -1.
    m_iItemCode = (iItemCode & 0xFFFF) == 0xFFFF ? 0 : iItemCode;
    m_iModelA = iModelA;
    m_iModelB = iModelB;
    m_iSlot = iSlot;
    m_sExtra = sExtra;
}

std::int32_t CmdBackGroundEquipItem::Execute()
{
    if (EquipCommandTarget* pkTarget = EquipCommandTarget::Get())
        pkTarget->EquipItem(m_uiActorID, m_iItemKind, m_iItemCode, m_iModelA, m_iModelB, m_iSlot, m_sExtra);
    return 0;
}

void CmdBackGroundShipEquipItem::SetFields(std::uint32_t uiShipID, std::int32_t iItemCode, std::int32_t iSlot)
{
    m_uiShipID = uiShipID;
    m_iItemCode = iItemCode;
    m_iSlot = iSlot;
}

std::int32_t CmdBackGroundShipEquipItem::Execute()
{
    // Slot and code swap places compared with SetFields; both are 32-bit integers, so the compiler
    // would not notice a mix-up.
    if (EquipCommandTarget* pkTarget = EquipCommandTarget::Get())
        pkTarget->ChangeShipPart(m_uiShipID, m_iSlot, m_iItemCode);
    return 0;
}

CmdBackGroundRemoveActor::~CmdBackGroundRemoveActor()
{
    delete m_pkObject;
}

void CmdBackGroundRemoveActor::SetObject(CAppObjectBase* pkObject)
{
    // Setting the same object again must not delete it.
    if (pkObject != m_pkObject)
        delete m_pkObject;
    m_pkObject = pkObject;
}

std::int32_t CmdBackGroundRemoveActor::Execute()
{
    delete m_pkObject;
    // Cleared so that the destructor does not delete the object a second time.
    m_pkObject = nullptr;
    m_bExecuted = true;
    return 0;
}
