/*
 * Lists the character records of one object type, spawns the selected one and writes the placed
 * NPCs out as text. The last object id ties the parts together: SpawnAt counts it down, while
 * IsSpawned and FormatNPCBatch walk the ids from -2 to it and ask the actor manager for each. No
 * actor pointers are kept, so an actor the manager no longer finds simply drops out. Changing the
 * type lists the records again through Refresh, which also sets the scroll range.
 */
#include "CAppDevActorPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "AppCharacterTables.h"
#include "AppDataItemUtil.h"
#include "AppObjectDefine.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppDataTableManager.h"
#include "CAppNPCActor.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUserActor.h"
#include "NiEngineFile.h"
#include "NiNode.h"
#include "UIListControl.h"
#include "UIScrollBar.h"

namespace
{
// 180 divided by pi, for the angle that std::acos gives in radians.
constexpr float DEV_RADIANS_TO_DEGREES = 57.295776f;
constexpr int32_t DEV_NPC_BOX_SIZE = 50;

// The name goes into the placement file as the kind, and null is how IsNPCType tells that a type
// is no NPC, so a case added here changes both.
const char* DevNPCKindName(int32_t iType)
{
    switch (iType)
    {
    case obj_tbl_merchant:
        return "MERCHANT";
    case obj_tbl_guard:
        return "GUARD";
    case obj_tbl_citizen:
        return "CITIZEN";
    case obj_tbl_gwobject:
        return "GUILDWAROBJECT";
    default:
        return nullptr;
    }
}

// The angle of the rotation's axis-angle form, in radians (0 to pi).
float DevRotationAngle(const NiMatrix3x3& kRotate)
{
    // The trace of a rotation is 1 + 2 cos(angle): a trace of 3 gives 0 and a trace of 1 gives a
    // quarter turn. The axis is lost, so turns of 90 and -90 degrees both come out as 90.
    const float fTrace = kRotate.GetEntry(0, 0) + kRotate.GetEntry(1, 1) + kRotate.GetEntry(2, 2);
    // Rounding can push the cosine slightly past 1 or -1, where std::acos would return NaN; the
    // clamp prevents that.
    return std::acos(std::clamp((fTrace - 1.0f) * 0.5f, -1.0f, 1.0f));
}

// The attribute lets the compiler check the arguments against the format string.
void DevAppendLine(std::string& kOut, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
void DevAppendLine(std::string& kOut, const char* pcFormat, ...)
{
    char acLine[256];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    const int iLength = std::vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
    // std::vsnprintf returns the length the full text would have, not what fitted: for 300
    // characters only 255 are in the buffer, so the length is capped there. On a formatting error
    // only the line end is added.
    if (iLength > 0)
        kOut.append(acLine, std::min<size_t>(static_cast<size_t>(iLength), sizeof(acLine) - 1));
    kOut += "\r\n";
}
} // namespace

CAppDevActorPanel* CAppDevActorPanel::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppDevActorPanel;
    return ms_pkInstance;
}

CAppDevActorPanel::CAppDevActorPanel()
    : m_pkList(AppDataItemUtil::Make<CAppStructListData>(LIST_NAME, eSTRUCTLIST)),
      m_pkRange(AppDataItemUtil::Make<CAppUIntData>(RANGE_NAME, eUINT)), m_kFinder(CAppDevUI::ManagerFinder())
{
    // The columns are number, code and name, in the order in which Refresh fills them by index.
    if (m_pkList && !m_pkList->GetLayout())
    {
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        pkLayout->AddMember(eSTRING);
        m_pkList->SetLayout(pkLayout);
    }
    Refresh();
}

CAppDevActorPanel::~CAppDevActorPanel()
{
    const char* const apcNames[] = {LIST_NAME, RANGE_NAME};
    const CAppDataItem* const apkItems[] = {m_pkList, m_pkRange};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 2);
}

bool CAppDevActorPanel::SetObjectType(int32_t iType)
{
    if (iType < 0 || iType >= TABLE_TYPE_COUNT)
        return false;
    // The selected record number is kept across the change, so it then refers to a record of the
    // new type.
    m_iObjectType = iType;
    Refresh();
    return true;
}

void CAppDevActorPanel::Refresh()
{
    if (!m_pkList)
        return;
    m_pkList->RemoveAll();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The cap keeps every index at 65534 or below, so the 16-bit cast in the loop cannot wrap and
    // 0xFFFF is never asked for.
    const int32_t iCount = pkTables ? std::min(pkTables->GetCharacterResCount(m_iObjectType), 0xFFFF) : 0;
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->GetResourcePath(m_iObjectType) : nullptr;
    for (int32_t i = 0; i < iCount; ++i)
    {
        // A missing record gets no row, so row number and record index can differ; the row's user
        // data and first column hold the record index.
        const CAppCharacterResRecord* pkRes = pkTables->GetCharacterResRecord(m_iObjectType, static_cast<uint16_t>(i));
        CAppStructData* pkRow = pkRes ? m_pkList->AddStruct() : nullptr;
        if (!pkRow)
            continue;
        const std::string kModel(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
        // A model "wolf" is looked for as "wolf\wolf.kfm" below the type's folder.
        const std::string kPath = std::string(pcFolder ? pcFolder : "") + kModel + "\\" + kModel + ".kfm";
        // Red stays at 1, so 1 here makes the text white and 0 makes it red. Without a folder the
        // disk is not asked and the row is red.
        const float fGreenBlue = pcFolder && NiEngineFile::Exists(kPath.c_str()) ? 1.0f : 0.0f;
        const std::string kCode(pkRes->m_kHead.m_acCode,
                                strnlen(pkRes->m_kHead.m_acCode, sizeof(pkRes->m_kHead.m_acCode)));
        const std::string kName(pkRes->m_acName, strnlen(pkRes->m_acName, sizeof(pkRes->m_acName)));
        pkRow->SetUInt(0, static_cast<uint32_t>(i));
        pkRow->SetColoredString(1, kCode.c_str(), 1.0f, fGreenBlue, fGreenBlue, 1.0f);
        pkRow->SetColoredString(2, kName.c_str(), 1.0f, fGreenBlue, fGreenBlue, 1.0f);
        pkRow->SetUserData(i);
    }
    m_pkList->Notify(0, 0, nullptr);
    if (!m_pkRange)
        return;
    // The full count stands as the range when the list control cannot be found.
    m_pkRange->SetRange(0, static_cast<uint32_t>(iCount), 1);
    const auto* pkControl = m_kFinder ? NiCastTo<UIListControl>(m_kFinder(LIST_CONTROL_NAME)) : nullptr;
    if (!pkControl)
        return;
    // With 30 records and 12 visible rows the range ends at 18; with 5 records the maximum gives 0
    // instead of a negative number turned into a huge unsigned one.
    m_pkRange->SetRange(0, static_cast<uint32_t>(std::max(iCount - pkControl->GetRowCount(), 0)), 1);
    // The bar takes the range once the visible rows are off it, so it never scrolls past the last row.
    if (auto* pkBar = NiCastTo<UIScrollBar>(m_kFinder(SCROLL_BAR_NAME)))
        pkBar->UpdateFromDataLink();
}

bool CAppDevActorPanel::IsNPCType(int32_t iType)
{
    return DevNPCKindName(iType) != nullptr;
}

CAppObjectBase* CAppDevActorPanel::SpawnAt(float fX, float fY, float fZ)
{
    // A spawn without a selection is refused rather than asking the factory for record 0xFFFF.
    if (m_iRecord < 0 || m_iRecord > 0xFFFF || !std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fZ))
        return nullptr;
    // The id is used up before the factory is asked, so a refused spawn leaves a gap, which the id
    // walks skip. The first spawn gets -2, which is 0xFFFFFFFE as an unsigned id.
    --m_iLastObjectID;
    CAppObjectFactoryBase::CreateInfo kInfo;
    kInfo.m_uiObjectID = static_cast<uint32_t>(m_iLastObjectID);
    kInfo.m_iTableType = m_iObjectType;
    int32_t iRecord = m_iRecord;
    bool bSecondAppearance = false;
    // Player record 7 becomes record 2 with the second appearance, which is passed on as sex 1.
    if (m_iObjectType == obj_tbl_player && iRecord >= SECOND_APPEARANCE_RECORD)
    {
        iRecord -= SECOND_APPEARANCE_RECORD;
        bSecondAppearance = true;
    }
    kInfo.m_usTableRecord = static_cast<uint16_t>(iRecord);
    kInfo.m_iSex = bSecondAppearance ? 1 : 0;
    kInfo.m_afPosition[0] = fX;
    kInfo.m_afPosition[1] = fY;
    kInfo.m_afPosition[2] = fZ;
    CAppObjectBase* pkObject = CAppActorFactory::Create(kInfo, false);
    if (!pkObject)
        return nullptr;
    if (m_iObjectType == obj_tbl_player)
    {
        if (CAppUserActor* pkUser = NiCastTo<CAppUserActor>(pkObject))
        {
            // The look of the record and appearance, then its body model (weapon set 4; no second id, so no
            // equipment is asked of the server).
            const int32_t iSex = bSecondAppearance ? 1 : 0;
            pkUser->SetBody(static_cast<uint32_t>(iSex), static_cast<uint32_t>(iRecord), 4);
            pkUser->BuildBody(4, iSex, 4, 1);
        }
    }
    // For these three types the actor has already been made, so null here does not mean that
    // nothing was spawned.
    switch (m_iObjectType)
    {
    case obj_tbl_pet:
    case obj_tbl_dropitem:
    case obj_tbl_lootitem:
        return nullptr;
    default:
        return pkObject;
    }
}

bool CAppDevActorPanel::IsSpawned() const
{
    const CAppActorManager* pkManager = CAppActorManager::GetInstancePointer();
    if (!pkManager || m_iRecord < 0)
        return false;
    // Before the first spawn the last id is -1, so the loop does not run.
    for (int32_t iID = -2; iID >= m_iLastObjectID; --iID)
    {
        const CAppObjectBase* pkObject = pkManager->FindNpc(static_cast<uint32_t>(iID));
        if (pkObject && NiCastTo<CAppNPCActor>(const_cast<CAppObjectBase*>(pkObject)) &&
            pkObject->GetObjectTableType() == m_iObjectType && pkObject->GetTableRecord() == GetRecord())
            return true;
    }
    return false;
}

std::string CAppDevActorPanel::FormatNPCBatch() const
{
    std::string kOut;
    const CAppActorManager* pkManager = CAppActorManager::GetInstancePointer();
    if (!pkManager)
        return kOut;
    // Newest first: from the last id handed out up to the first one.
    for (int32_t iID = m_iLastObjectID; iID <= -2; ++iID)
    {
        CAppNPCActor* pkNpc = NiCastTo<CAppNPCActor>(pkManager->FindNpc(static_cast<uint32_t>(iID)));
        const char* pcKind = pkNpc ? DevNPCKindName(pkNpc->GetObjectTableType()) : nullptr;
        const CAppCharacterResRecord* pkResource = pkNpc ? pkNpc->GetCharacterResRecord() : nullptr;
        // A kind is only set when the NPC was found, so testing it first makes the GetNode call
        // valid.
        if (!pcKind || !pkResource || !pkNpc->GetNode())
            continue;
        // The model name is a fixed-size field: never read past it.
        const std::string kModel(pkResource->m_acModel, strnlen(pkResource->m_acModel, sizeof(pkResource->m_acModel)));
        const NiNode* pkNode = pkNpc->GetNode();
        const NiVector3& kPosition = pkNode->GetTranslate();
        DevAppendLine(kOut, "[%s]", kModel.c_str());
        DevAppendLine(kOut, "kind = %s", pcKind);
        DevAppendLine(kOut, "contents = %s", kModel.c_str());
        DevAppendLine(kOut, "width = %d", DEV_NPC_BOX_SIZE);
        DevAppendLine(kOut, "height = %d", DEV_NPC_BOX_SIZE);
        DevAppendLine(kOut, "length = %d", DEV_NPC_BOX_SIZE);
        DevAppendLine(kOut, "pos.x = %f", static_cast<double>(kPosition.x));
        DevAppendLine(kOut, "pos.y = %f", static_cast<double>(kPosition.y));
        DevAppendLine(kOut, "pos.z = %f", static_cast<double>(kPosition.z));
        DevAppendLine(kOut, "rot.z = %f",
                      static_cast<double>(DevRotationAngle(pkNode->GetRotate()) * DEV_RADIANS_TO_DEGREES));
        kOut += "\r\n";
    }
    return kOut;
}

bool CAppDevActorPanel::WriteNPCBatchFile(const char* pcPath) const
{
    if (!pcPath || !*pcPath)
        return false;
    // Written under a temporary name beside the file and renamed over it, so a failed write keeps the old file.
    const std::string kText = FormatNPCBatch();
    const std::string kTemporary = std::string(pcPath) + ".new";
    // Binary mode keeps the CR LF pairs as they were formatted.
    FILE* pkFile = std::fopen(kTemporary.c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bWritten = std::fwrite(kText.data(), 1, kText.size(), pkFile) == kText.size();
    // Buffered data may fail to reach the disk only at the close, so its result counts too. The
    // close comes first in the condition so that it also runs after a failed write, and before the
    // rename.
    if (std::fclose(pkFile) != 0 || !bWritten || std::rename(kTemporary.c_str(), pcPath) != 0)
    {
        std::remove(kTemporary.c_str());
        return false;
    }
    return true;
}
