/*
 * Holds the helpers that object creation shares: table lookups by type and record, and the check
 * that a type, its records and its actor resource all exist. Validate runs these checks in order
 * and stops at the first failure, which ShowDataError reports in a message box. The caller gets
 * the record pointers only when everything passed.
 */
#include "CAppObjectFactoryBase.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "winuser.h"

const char* GetObjectTableTypeName(int32_t iType)
{
    static const char* const s_apcNames[] = {
        "obj_tbl_player",  "obj_tbl_monster",  "obj_tbl_merchant", "obj_tbl_pet",    "obj_tbl_guard",
        "obj_tbl_citizen", "obj_tbl_dropitem", "obj_tbl_lootitem", "no_object_type", "obj_tbl_gwobject"};
    // The bounds test must come before the indexing: 1 gives "obj_tbl_monster", while -1 or
    // OBJ_TBL_CNT gives "no_object_type".
    return iType >= 0 && iType < OBJ_TBL_CNT ? s_apcNames[iType] : "no_object_type";
}

NiVector3 CAppObjectFactoryBase::PositionOf(const CreateInfo& kInfo)
{
    return NiVector3(kInfo.m_afPosition[0], kInfo.m_afPosition[1], kInfo.m_afPosition[2]);
}

const char* CAppObjectFactoryBase::CharacterName(int32_t iType, uint16_t usRecord)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables ? pkTables->GetCharacterName(iType, usRecord) : nullptr;
    // A missing table manager or name becomes an empty string, so callers never get null.
    return pcName ? pcName : "";
}

void CAppObjectFactoryBase::ShowDataError(const char* pcFormat, ...)
{
    char acText[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // Text longer than 1023 characters is cut, and the result stays terminated.
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    MessageBoxA(nullptr, acText, "DATA ERROR", MB_OK);
}

bool CAppObjectFactoryBase::Validate(int32_t iType, uint16_t usRecord, uint16_t usResourceRecord, Records& kOut)
{
    // Cleared first, so a failed call leaves no records from an earlier use of kOut.
    kOut = Records();
    // A negative type would index the tables before their start, so it is refused like an unknown one.
    if (iType < 0 || iType >= OBJ_TBL_CNT)
    {
        // The text is the system's own, in the system code page.
        static const std::string s_kUnknownType = Utf8ToSystemText("if(ot >= OBJ_TBL_CNT)//알수없는 타입");
        ShowDataError("%s", s_kUnknownType.c_str());
        return false;
    }
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterRecord* pkCharacter = pkTables ? pkTables->GetCharacterRecord(iType, usRecord) : nullptr;
    if (!pkCharacter)
    {
        ShowDataError("_character_table - Table : %d, record : %d", iType, usRecord);
        return false;
    }
    // pkTables cannot be null here, because a null manager already gave a null pkCharacter and
    // returned above.
    const CAppCharacterResRecord* pkResource = pkTables->GetCharacterResRecord(iType, usRecord);
    if (!pkResource)
    {
        ShowDataError("_character_resource_table - Table : %d, record : %d", iType, usRecord);
        return false;
    }
    if (!CAppObjectResourceServices::Get().FindOrLoadActorResource(iType, usResourceRecord))
    {
        ShowDataError("CAppActorResourceData - Table : %d, record : %d", iType, usResourceRecord);
        return false;
    }
    // Reached only once the actor resource is found or loaded. It uses usResourceRecord, while
    // both table lookups use usRecord.
    CAppObjectResourceServices::Get().ApplyModelShaders(iType, usResourceRecord);
    kOut.m_pkCharacter = pkCharacter;
    kOut.m_pkResource = pkResource;
    return true;
}
