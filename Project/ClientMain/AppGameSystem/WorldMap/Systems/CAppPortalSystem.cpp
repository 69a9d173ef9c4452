/*
 * Holds the portals of one map and sends a travel request when the avatar enters one. LoadPortals
 * joins two sources by name: table rows picked by the map's code, and the sections of its
 * _portal.ini, which give place and size. From then on a change of the avatar's position item
 * reaches CheckPosition through PositionLink, and m_pkCurrent remembers the portal stood in, so
 * that one entry sends one request. Activate belongs after LoadPortals, because loading clears
 * m_pkCurrent and Activate sets it again from where the avatar stands.
 */
#include "CAppPortalSystem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "AppWorldTables.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppObjectBase.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppWorldMapHooks.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiLines.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiRefString.h"
#include "win32crt.h"
#include "winbase.h"

namespace
{
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
// Row positions are 16 bits wide, so a scan below this bound never wraps in the cast.
constexpr std::uint32_t MAX_ROWS = 65535;

CAppPortalSystem::RowSource s_pfnRowSource = nullptr;

// Null past the last row, or without a table manager, is what ends the scan in LoadPortals.
const CAppTravelRecord* TableRow(std::uint16_t usPos)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || usPos >= pkTables->GetPortalCount())
        return nullptr;
    return pkTables->GetPortalRecord(usPos);
}

// A fixed-size text field of a row as a string (it may lack its terminator).
std::string Field(const char* pcField, std::size_t stSize)
{
    return std::string(pcField, strnlen(pcField, stSize));
}

float IniFloat(const std::string& kFile, const char* pcSection, const char* pcKey)
{
    NiRefString kValue;
    GetINI_StringOrDefault(kValue, kFile.c_str(), pcSection, pcKey);
    return kValue.GetText() ? static_cast<float>(std::atof(kValue.GetText())) : 0.0f;
}

// The twelve edges of the box as 24 points, separate segments, under group 17.
NiLines* MakeOutline(float fX, float fY, float fZ, float fWidth, float fLength, float fHeight)
{
    // Width runs along x and length along y, both centred on the position, while height rises from
    // fZ: at (100, 50, 0) a width of 20, length of 10 and height of 30 span x 90..110, y 45..55, z
    // 0..30.
    const float x0 = fX - fWidth / 2, x1 = fX + fWidth / 2, y0 = fY - fLength / 2, y1 = fY + fLength / 2;
    const float z0 = fZ, z1 = fZ + fHeight;
    const NiVector3 akCorner[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                   {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    // Corners 0-3 are the bottom ring and 4-7 lie straight above them, so the last four pairs are
    // the uprights.
    const int aiEdge[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // The array passes to the NiLines, which frees it through the engine's allocator; plain new
    // would not match.
    auto* pkPoints = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 24));
    for (int i = 0; i < 12; ++i)
    {
        pkPoints[i * 2] = akCorner[aiEdge[i][0]];
        pkPoints[i * 2 + 1] = akCorner[aiEdge[i][1]];
    }
    auto* pkLines = new NiLines(24, pkPoints, nullptr, nullptr, 0, 0, nullptr);
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 1.0f));
    pkLines->AddRenderProperty(pkMaterial);
    return pkLines;
}
} // namespace

CAppPortal::CAppPortal(const char* pcName, float fX, float fY, float fZ, float fLength, float fWidth, float fHeight,
                       float fRotation)
    : m_kName(pcName ? pcName : ""), m_fX(fX), m_fY(fY), m_fZ(fZ), m_fLength(fLength), m_fWidth(fWidth),
      m_fHeight(fHeight), m_fHalfLength(fLength / 2), m_fHalfWidth(fWidth / 2), m_fHalfHeight(fHeight / 2),
      m_fRotation(fRotation), m_fCos(std::cos(fRotation)), m_fSin(std::sin(fRotation))
{
    m_spOutline = MakeOutline(fX, fY, fZ, fWidth, fLength, fHeight);
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    if (NiNode* pkGroup = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_OUTLINE)) : nullptr)
    {
        // Culling the group hides all outlines under it at once; showing them means clearing the
        // flag on the group, not on single lines.
        pkGroup->SetAppCulled(true);
        pkGroup->AddChildNode(m_spOutline);
    }
}

CAppPortal::~CAppPortal()
{
    // The parent node holds its own reference, so without this the outline would stay in the scene
    // after its portal. Asking the outline for its parent also works when the current scene has
    // changed since.
    if (NiNode* pkParent = m_spOutline ? m_spOutline->GetParent() : nullptr)
        pkParent->RemoveChildNode(m_spOutline);
}

bool CAppPortal::Contains(float fX, float fY, float) const
{
    // The inverse of "turn about z, then move to the position".
    const float fDX = fX - m_fX;
    const float fDY = fY - m_fY;
    // Height is ignored and the border counts as inside. With a quarter turn (cos 0, sin 1), width
    // 20 and length 10, a point 8 along y gives local (8, 0), inside; one 8 along x gives (0, -8),
    // outside, since 8 exceeds the half length 5.
    const float fLocalX = fDX * m_fCos + fDY * m_fSin;
    const float fLocalY = -fDX * m_fSin + fDY * m_fCos;
    return std::fabs(fLocalX) <= m_fHalfWidth && std::fabs(fLocalY) <= m_fHalfLength;
}

void CAppPortal::GetPosition(float& fX, float& fY, float& fZ) const
{
    fX = m_fX;
    fY = m_fY;
    fZ = m_fZ;
}

// Every change of the avatar's position is checked against the portals.
class CAppPortalSystem::PositionLink : public CAppDataObserver
{
public:
    explicit PositionLink(CAppPortalSystem* pkSystem) : m_pkSystem(pkSystem) {}

    void OnNotify(int32_t, uint32_t, void*) override
    {
        auto* pkItem = static_cast<CAppPoint3Data*>(GetSubject(0));
        if (!pkItem || !pkItem->IsDataType(eNIPOINT3))
            return;
        CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstancePointer();
        // Positions count only while the current map has a record.
        if (pkTable && pkTable->FindById(pkTable->GetCurrentMapID()))
            m_pkSystem->CheckPosition(pkItem->m_afValue[0], pkItem->m_afValue[1], 0.0f);
    }

private:
    CAppPortalSystem* m_pkSystem;
};

CAppPortalSystem* CAppPortalSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppPortalSystem;
    return ms_pkInstance;
}

CAppPortalSystem::CAppPortalSystem()
{
    ms_pkInstance = this;
}

CAppPortalSystem::~CAppPortalSystem()
{
    ClearPortals();
    m_pkLink.reset();
}

void CAppPortalSystem::SetRowSource(RowSource pfnSource)
{
    s_pfnRowSource = pfnSource;
}

void CAppPortalSystem::ClearPortals()
{
    // Points into m_kPortals, so it must be dropped together with them.
    m_pkCurrent = nullptr;
    m_kPortals.clear();
    m_kRows.clear();
}

// The old portals go even when this fails. False means an unknown map or no ini file; in the
// second case the rows are already gathered but no portal exists.
bool CAppPortalSystem::LoadPortals(const char* pcResName)
{
    ClearPortals();
    CAppMapInfo* pkRecord = pcResName ? CAppMapInfoTable::GetInstance()->FindByName(pcResName) : nullptr;
    if (!pkRecord)
        return false;

    std::string kCode = pcResName;
    // The search restarts from the front after each cut, so a prefix formed by the cut goes too:
    // "mamap_p_x" becomes "map_x", then "x".
    for (std::size_t st = kCode.find("map_"); st != std::string::npos; st = kCode.find("map_"))
        kCode.erase(st, 4);
    RowSource pfnRow = s_pfnRowSource ? s_pfnRowSource : &TableRow;
    for (std::uint32_t ui = 0; ui < MAX_ROWS; ++ui)
    {
        const CAppTravelRecord* pkRow = pfnRow(static_cast<std::uint16_t>(ui));
        if (!pkRow)
            break;
        if (_stricmp(Field(pkRow->m_acMapCode, sizeof pkRow->m_acMapCode).c_str(), kCode.c_str()) == 0)
            m_kRows.push_back(pkRow);
    }

    const std::string kFile = CAppMapLoader::GetMapResourceFile(pkRecord, "_portal.ini");
    if (!NiEngineFile::Exists(kFile.c_str()))
        return false;
    // The section names are read whole: a map with many portals loses none.
    std::vector<char> kNames(4096);
    for (;;)
    {
        const DWORD dwRead =
            GetPrivateProfileSectionNamesA(kNames.data(), static_cast<DWORD>(kNames.size()), kFile.c_str());
        // A full buffer makes the call return its size less 2: 4094 of 4096 means the list may be
        // cut, so the buffer doubles and the read repeats, up to 16 MB.
        if (dwRead + 2 < kNames.size() || kNames.size() >= (1u << 24))
            break;
        kNames.assign(kNames.size() * 2, '\0');
    }
    const bool bSea = pkRecord->GetType() == 3;
    // The names lie one after another, each with its terminator, and an empty name ends the list.
    // A file without sections gives no portals but still returns true.
    for (const char* pcSection = kNames.data(); *pcSection; pcSection += std::strlen(pcSection) + 1)
    {
        // Without a row there would be no number to send on entry.
        if (!FindRow(pcSection))
            continue;
        const float fWidth = IniFloat(kFile, pcSection, "width");
        const float fHeight = IniFloat(kFile, pcSection, "height");
        const float fLength = IniFloat(kFile, pcSection, "length");
        const float fX = IniFloat(kFile, pcSection, "pos.x");
        const float fY = IniFloat(kFile, pcSection, "pos.y");
        const float fZ = IniFloat(kFile, pcSection, "pos.z");
        // The half turn only affects how the ground effect faces; Contains gives the same answer,
        // as the box is symmetric about its centre. A rot.z of 90 becomes 270 degrees, about 4.71
        // radians.
        const float fRotation = (IniFloat(kFile, pcSection, "rot.z") + 180.0f) * DEGREES_TO_RADIANS;
        m_kPortals.push_back(std::make_unique<CAppPortal>(pcSection, fX, fY, fZ, fLength, fWidth, fHeight, fRotation));

        NiVector3 kGround(fX, fY, fZ + DROP_HEIGHT);
        if (CAppPathEngine* pkPaths = CAppPathEngine::GetInstance())
            kGround.z = pkPaths->GetHeight(kGround);
        CAppWorldMapHooks::Get().AddGroundEffect(bSea ? "Portal_sea.nif" : "Portal.nif", kGround, fRotation,
                                                 EFFECT_SCALE);
    }
    return true;
}

// The match is case-sensitive, unlike that of the map code, and the first of several equal names
// wins.
const CAppTravelRecord* CAppPortalSystem::FindRow(const std::string& kName) const
{
    for (const CAppTravelRecord* pkRow : m_kRows)
        if (Field(pkRow->m_acDummyCode, sizeof pkRow->m_acDummyCode) == kName)
            return pkRow;
    return nullptr;
}

// Where portals overlap, the earlier section of the ini file wins. The result belongs to
// m_kPortals and is valid until the next ClearPortals.
CAppPortal* CAppPortalSystem::FindPortalAt(float fX, float fY, float) const
{
    for (const auto& spPortal : m_kPortals)
    {
        float fPX, fPY, fPZ;
        spPortal->GetPosition(fPX, fPY, fPZ);
        if (spPortal->Contains(fX, fY, 0.0f) || std::hypot(fPX - fX, fPY - fY) <= NEAR_DISTANCE)
            return spPortal.get();
    }
    return nullptr;
}

void CAppPortalSystem::CheckPosition(float fX, float fY, float fZ)
{
    CAppPortal* pkPortal = FindPortalAt(fX, fY, fZ);
    // Only a change of portal acts: stepping into A sends, moving about inside A does not, leaving
    // stores null, and coming back sends again. Passing straight from A into B sends for B.
    if (pkPortal == m_pkCurrent)
        return;
    m_pkCurrent = pkPortal;
    if (!pkPortal)
        return;
    if (const CAppTravelRecord* pkRow = FindRow(pkPortal->GetName()))
        CAppWorldMapHooks::Get().SendPortalRequest(static_cast<std::uint16_t>(pkRow->m_kHead.m_iNumber & 0xFFFF));
}

void CAppPortalSystem::Activate()
{
    if (CAppObjectBase* pkAvatar = GetAvatar())
    {
        if (NiNode* pkNode = pkAvatar->GetNode())
        {
            const NiVector3& kAt = pkNode->GetTranslate();
            // Set directly rather than through CheckPosition, so that an avatar arriving on a
            // portal sends no request until it has left and entered again.
            m_pkCurrent = FindPortalAt(kAt.x, kAt.y, kAt.z);
        }
    }
    // Repeated calls refresh the current portal but add no second observer, which would double the
    // checks.
    if (m_pkLink)
        return;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate("DID_AVATAR_POSITION", eNIPOINT3) : nullptr;
    // No link is made here, so a later Activate tries again.
    if (!pkItem || !pkItem->IsDataType(eNIPOINT3))
        return;
    m_pkLink = std::make_unique<PositionLink>(this);
    pkItem->AddObserver(m_pkLink.get());
}
