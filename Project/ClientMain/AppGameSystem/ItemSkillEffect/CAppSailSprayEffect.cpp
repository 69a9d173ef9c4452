/*
 * Trails a ribbon of foam behind a moving node on the sea plane. Update drops a record of position
 * and rotation into a ring whenever the node has moved far enough, ages the live records and calls
 * BuildStrip, which rewrites the strip's vertices from them. All wakes share one static block: an
 * index list, a grid of texture coordinates and colours read from a prototype mesh, and an
 * observer that mirrors the tuning items into one settings struct. InitStatics has to fill that
 * block before a wake is constructed, because the constructor passes the index list to its base.
 */
#include "CAppSailSprayEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "AppIniUtil.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "NiAlphaProperty.h"
#include "NiBoundSphere.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"

namespace
{
// The prototype's columns lie at x = -1000, 0 and 1000 and its rows are 100 apart in y.
// LoadSprayPrototype compares against these values exactly, so they must match the mesh.
constexpr float GRID_X_STEP = 1000.0f;
constexpr float GRID_Y_STEP = 100.0f;
constexpr float SPRAY_MIN_ALPHA = 0.001f;

// These values index s_akSprayItems, so both must keep the same order. ITEM_ON is registered as an
// integer item, the others as floats.
enum SprayItem
{
    ITEM_ON,
    ITEM_BACKDIST,
    ITEM_SIDEDISTPOWER,
    ITEM_SIDEDISTPERSECOND,
    ITEM_ALPHAPERSECOND,
    ITEM_STARTSCALE,
    ITEM_SCALEPERSECOND,
    ITEM_COUNT
};

struct SprayItemInfo
{
    const char* m_pcName;
    const char* m_pcLabel;
    float m_fDefault, m_fMin, m_fMax, m_fStep;
};

// The defaults are repeated as the fallbacks in SailWaveObserver::Refresh and as the initialisers
// of Settings, so a new default has to be entered in all three places.
const SprayItemInfo s_akSprayItems[ITEM_COUNT] = {
    {"DID_SAILFOAM_ON", "0:off, 1:Self, 2:All", 1.0f, 0.0f, 2.0f, 1.0f},
    {"DID_SAILFOAM_BACKDIST", "Back Spread Distance ", 10.0f, 0.0f, 100.0f, 1.0f},
    {"DID_SAILFOAM_SIDEDISTPOWER", "Side Distance Power", 1.8f, 1.0f, 3.0f, 0.1f},
    {"DID_SAILFOAM_SIDEDISTPERSECOND", "Side Distance Per Second", 30.0f, 0.0f, 100.0f, 1.0f},
    {"DID_SAILFOAM_ALPHAPERSECOND", "Alpha Attenuation Per Second", 0.4f, 0.0f, 1.0f, 0.05f},
    {"DID_SAILFOAM_STARTSCALE", "Start Scale", 100.0f, 0.0f, 1000.0f, 0.1f},
    {"DID_SAILFOAM_SCALEPERSECOND", "Scale Per Second", 1.0f, 0.0f, 100.0f, 0.05f},
};

// Copies the settings items into the shared settings whenever one of them changes.
class SailWaveObserver : public CAppDataObserver
{
public:
    // The arguments are ignored and every item is read again, so one observer can serve all the
    // items without knowing which one changed.
    void OnNotify(int32_t, uint32_t, void*) override { Refresh(); }
    void Refresh();
    CAppSailSprayEffect::Settings m_kSettings;
};

// Looks the item up by name without creating it. A missing registry, a missing item or a type
// other than float or integer gives the fallback.
float ItemFloat(const char* pcName, float fFallback)
{
    const CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    const CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(pcName) : nullptr;
    if (!pkItem)
        return fFallback;
    if (pkItem->IsDataType(eFLOAT))
        return static_cast<const CAppNumericData*>(pkItem)->GetFloat();
    if (pkItem->IsDataType(eINT) || pkItem->IsDataType(eUINT))
        return float(static_cast<const CAppNumericData*>(pkItem)->GetInt());
    return fFallback;
}

void SailWaveObserver::Refresh()
{
    CAppSailSprayEffect::Settings& k = m_kSettings;
    k.m_iOn = int32_t(ItemFloat(s_akSprayItems[ITEM_ON].m_pcName, 1.0f));
    k.m_fBackDist = ItemFloat(s_akSprayItems[ITEM_BACKDIST].m_pcName, 10.0f);
    k.m_fSideDistPower = ItemFloat(s_akSprayItems[ITEM_SIDEDISTPOWER].m_pcName, 1.8f);
    k.m_fSideDistPerSecond = ItemFloat(s_akSprayItems[ITEM_SIDEDISTPERSECOND].m_pcName, 30.0f);
    k.m_fAlphaPerSecond = ItemFloat(s_akSprayItems[ITEM_ALPHAPERSECOND].m_pcName, 0.4f);
    k.m_fStartScale = ItemFloat(s_akSprayItems[ITEM_STARTSCALE].m_pcName, 100.0f);
    k.m_fScalePerSecond = ItemFloat(s_akSprayItems[ITEM_SCALEPERSECOND].m_pcName, 1.0f);
}

// m_spPrototype points at an object inside m_spScene. The two grid vectors have the same length,
// three entries a row, and are filled and cleared together, which lets GetGridRows and
// HasPrototype look at one of them alone.
struct SprayStatics
{
    NiRefPtr<NiAVObject> m_spScene;
    NiRefPtr<NiGeometry> m_spPrototype;
    std::vector<NiVector2> m_kGridUV;
    std::vector<NiColorA> m_kGridColor;
    std::unique_ptr<TracerIndexList> m_upIndices;
    std::unique_ptr<SailWaveObserver> m_upObserver;
};

SprayStatics s_kSpray;
// GetSettings returns this while there is no observer, so its callers get a valid reference even
// before InitStatics.
const CAppSailSprayEffect::Settings s_kDefaultSpraySettings;

// Two triangles per quad, two quads per row gap: (c, c+1, c+3), (c+1, c+4, c+3), (c+1, c+2, c+4), (c+2, c+5, c+4).
std::unique_ptr<TracerIndexList> MakeSprayIndexList()
{
    // This gives 3 * 81 = 243 gaps and 2916 indices. The highest vertex index is 3 * 242 + 5 =
    // 731, well inside uint16_t. A full ring of 81 records has 80 gaps, so BuildStrip draws only a
    // leading part of the list.
    const int32_t iGaps = CAppSailSprayEffect::GRID_COLUMNS * CAppSailSprayEffect::MAX_RING;
    std::vector<uint16_t> kIndices;
    kIndices.reserve(std::size_t(iGaps) * 12);
    for (int32_t r = 0; r < iGaps; r++)
    {
        // First vertex of the row: r = 1 gives c = 3 and the triangles (3, 4, 6), (4, 7, 6), (4,
        // 5, 7) and (5, 8, 7).
        const uint16_t c = uint16_t(3 * r);
        kIndices.insert(kIndices.end(), {c, uint16_t(c + 1), uint16_t(c + 3), uint16_t(c + 1), uint16_t(c + 4),
                                         uint16_t(c + 3), uint16_t(c + 1), uint16_t(c + 2), uint16_t(c + 4),
                                         uint16_t(c + 2), uint16_t(c + 5), uint16_t(c + 4)});
    }
    // The tracer base counts pairs: 3 vertices a record, at most MAX_RING records, in pairs of two.
    return std::make_unique<TracerIndexList>(iGaps, std::move(kIndices));
}

// Every call writes the defaults again, so values tuned since the last call are lost.
void RegisterSprayItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppDataItem* apkItems[ITEM_COUNT] = {};
    for (int32_t i = 0; i < ITEM_COUNT; i++)
    {
        const SprayItemInfo& kInfo = s_akSprayItems[i];
        CAppDataItem* pkItem = pkRegistry->GetOrCreate(kInfo.m_pcName, i == ITEM_ON ? eINT : eFLOAT);
        apkItems[i] = pkItem;
        if (!pkItem)
            continue;
        if (i == ITEM_ON)
        {
            pkItem->SetRange(uint32_t(kInfo.m_fMin), uint32_t(kInfo.m_fMax), uint32_t(kInfo.m_fStep));
            pkItem->SetIntValue(uint32_t(kInfo.m_fDefault));
        }
        else
        {
            // Range and value pass through a uint32_t interface, so a float item needs its bit
            // pattern; a plain conversion would turn 0.4 into 0.
            pkItem->SetRange(CAppNumericData::FloatBits(kInfo.m_fMin), CAppNumericData::FloatBits(kInfo.m_fMax),
                             CAppNumericData::FloatBits(kInfo.m_fStep));
            pkItem->SetIntValue(CAppNumericData::FloatBits(kInfo.m_fDefault));
        }
    }
    // The observer is attached only when it is created. Adding it on every call would register it
    // with the same items again.
    if (!s_kSpray.m_upObserver)
    {
        s_kSpray.m_upObserver = std::make_unique<SailWaveObserver>();
        for (CAppDataItem* pkItem : apkItems)
            if (pkItem)
                pkItem->AddObserver(s_kSpray.m_upObserver.get());
    }
    // On the first call the defaults were set before the observer was attached, so it has to be
    // brought up to date by hand.
    s_kSpray.m_upObserver->Refresh();

    const char* pcDevFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : nullptr;
    // The items work either way; this flag only decides whether they are also listed in the
    // developer panel.
    if (!pcDevFile || !GetINI_Bool(pcDevFile, "DevData", "SAILFOAM_INFO", false))
        return;
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
    if (!pkPanel->FindGroup("Sail Wave"))
        pkPanel->AddGroup("Sail Wave");
    if (CAppDevDataGroup* pkGroup = pkPanel->FindGroup("Sail Wave"))
    {
        for (int32_t i = 0; i < ITEM_COUNT; i++)
            if (apkItems[i])
                pkGroup->AddItem(apkItems[i], s_akSprayItems[i].m_pcLabel);
    }
}

// The grid entry 3i + column takes the texture coordinates and colour of the vertex at (column x, 100 i, 0).
bool LoadSprayPrototype()
{
    // The old prototype is dropped before anything can fail, so a failed load leaves HasPrototype
    // false.
    s_kSpray.m_spPrototype = nullptr;
    s_kSpray.m_spScene = nullptr;
    s_kSpray.m_kGridUV.clear();
    s_kSpray.m_kGridColor.clear();
    const std::string kPath =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + "SailSpray.nif";
    NiRefPtr<NiAVObject> spScene = CAppEffectManager::LoadEffectFile(kPath.c_str(), false);
    NiAVObject* pkFound = spScene ? spScene->FindObjectNamed("Plane01") : nullptr;
    NiGeometry* pkPrototype = NiCastTo<NiGeometry>(pkFound);
    NiGeometryData* pkData = pkPrototype ? pkPrototype->GetModelData() : nullptr;
    const NiVector3* pkVertices = pkData ? pkData->GetVertices() : nullptr;
    if (!pkVertices)
        return false;
    // A mesh with fewer than three vertices gives 0 rows and is refused.
    const int32_t iRows = pkData->GetVertexCount() / CAppSailSprayEffect::GRID_COLUMNS;
    if (iRows <= 0)
        return false;
    const NiMaterial* pkActive = pkPrototype->GetActiveMaterial();
    if (!pkActive || !(pkActive->GetName() == "FxSailSpray"))
        pkPrototype->SetActiveMaterialNamed(NiInternedString("FxSailSpray"));

    const std::size_t uiEntries = std::size_t(iRows) * CAppSailSprayEffect::GRID_COLUMNS;
    // The grids are built in locals and moved to the shared data once complete. A grid place that
    // no vertex matches keeps (0, 0) and opaque white.
    std::vector<NiVector2> kUV(uiEntries, NiVector2(0.0f, 0.0f));
    std::vector<NiColorA> kColor(uiEntries, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    std::vector<bool> kFound(uiEntries, false);
    const NiVector2* pkUV = pkData->GetTextureSets() > 0 ? pkData->GetTextures() : nullptr;
    const NiColorA* pkColors = pkData->GetColors();
    for (uint32_t v = 0; v < pkData->GetVertexCount(); v++)
    {
        const NiVector3& k = pkVertices[v];
        if (k.z != 0.0f || !(k.x == -GRID_X_STEP || k.x == 0.0f || k.x == GRID_X_STEP))
            continue;
        const float fRow = k.y / GRID_Y_STEP;
        // Keeps only vertices exactly on a row of the grid. At y = 250 fRow is 2.5, the truncated
        // row 2 gives back 200, and the vertex is skipped. The negated range test also rejects NaN
        // before the cast.
        if (!(fRow >= 0.0f && fRow < float(iRows)) || float(int32_t(fRow)) * GRID_Y_STEP != k.y)
            continue;
        // A vertex at (1000, 200, 0) has row 2 and column 1 + 1 = 2, so it fills entry 2 * 3 + 2 =
        // 8.
        const std::size_t uiEntry =
            std::size_t(int32_t(fRow)) * CAppSailSprayEffect::GRID_COLUMNS + std::size_t(k.x / GRID_X_STEP + 1.0f);
        // Where several vertices share a place, the first in the mesh's order wins.
        if (kFound[uiEntry])
            continue;
        kFound[uiEntry] = true;
        if (pkUV)
            kUV[uiEntry] = pkUV[v];
        if (pkColors)
            kColor[uiEntry] = pkColors[v];
    }
    s_kSpray.m_spScene = spScene;
    s_kSpray.m_spPrototype = pkPrototype;
    s_kSpray.m_kGridUV = std::move(kUV);
    s_kSpray.m_kGridColor = std::move(kColor);
    return true;
}
} // namespace

bool CAppSailSprayEffect::InitStatics()
{
    RegisterSprayItems();
    if (!s_kSpray.m_upIndices)
        s_kSpray.m_upIndices = MakeSprayIndexList();
    return LoadSprayPrototype();
}

void CAppSailSprayEffect::ReleaseStatics()
{
    // The index list doubles as the sign that InitStatics has run, so a second release does
    // nothing.
    if (!s_kSpray.m_upIndices)
        return;
    s_kSpray.m_spPrototype = nullptr;
    s_kSpray.m_spScene = nullptr;
    s_kSpray.m_kGridUV.clear();
    s_kSpray.m_kGridColor.clear();
    s_kSpray.m_upIndices.reset();
    s_kSpray.m_upObserver.reset();
}

bool CAppSailSprayEffect::HasPrototype()
{
    return s_kSpray.m_spPrototype != nullptr && !s_kSpray.m_kGridUV.empty();
}

const CAppSailSprayEffect::Settings& CAppSailSprayEffect::GetSettings()
{
    // The reference points into the observer while there is one, so it must not be kept across
    // ReleaseStatics.
    return s_kSpray.m_upObserver ? s_kSpray.m_upObserver->m_kSettings : s_kDefaultSpraySettings;
}

int32_t CAppSailSprayEffect::GetGridRows()
{
    return int32_t(s_kSpray.m_kGridUV.size() / GRID_COLUMNS);
}

// The size is clamped in each initialiser because the bases are built before m_kRing: 0 becomes 1
// and 200 becomes 81. A ring of fewer than four records never shows, as BuildStrip needs more than
// three.
CAppSailSprayEffect::CAppSailSprayEffect(NiNode* pkFollowed, float fStartScale, int32_t iRingSize)
    : CAppTracerEffect(s_kSpray.m_upIndices.get(), GRID_COLUMNS * std::clamp(iRingSize, 1, MAX_RING)),
      FxSailWake(pkFollowed, fStartScale, std::clamp(iRingSize, 1, MAX_RING)),
      m_kRing(std::size_t(std::clamp(iRingSize, 1, MAX_RING))), m_fStartScale(fStartScale)
{
    if (Strip* pkStrip = AddStrip("SailSpray"))
    {
        // The prototype's own material and properties are handed over; no clones are made here.
        // Without a prototype the strip gets none of them.
        if (NiGeometry* pkPrototype = s_kSpray.m_spPrototype)
        {
            if (NiMaterial* pkMaterial = pkPrototype->GetActiveMaterial())
                pkStrip->m_spShape->SetActiveMaterial(pkMaterial);
            if (NiProperty* pkTexturing = pkPrototype->FindProperty(NiProperty::TEXTURING))
                pkStrip->m_spShape->AddRenderProperty(pkTexturing);
            if (NiProperty* pkAlpha = pkPrototype->FindProperty(NiProperty::ALPHA))
                pkStrip->m_spShape->AddRenderProperty(pkAlpha);
            // Where the wake material's shader is not available, the prototype's vertex-colour and two-sided
            // settings still light the ribbon and show it from above.
            for (int iType : {int(NiProperty::VERTEX_COLOR), int(NiProperty::STENCIL)})
                if (NiProperty* pkProperty = pkPrototype->FindProperty(iType))
                    pkStrip->m_spShape->AddRenderProperty(pkProperty);
        }
        pkStrip->m_spData->SetActiveTriangleCount(0);
        pkStrip->m_spData->SetActiveVertexCount(0);
    }
    Attach();
}

CAppSailSprayEffect::~CAppSailSprayEffect()
{
    Detach();
}

// Counts back from the newest slot and wraps. With 5 slots, m_iNewest 1 and an argument of 3, 1 -
// 3 = -2 becomes slot 3. The argument is clamped to the ring, not to the live count, so callers
// must stay below GetLiveCount to avoid stale records.
const CAppSailSprayEffect::WakeRecord& CAppSailSprayEffect::GetRecord(int32_t iNewestFirst) const
{
    const int32_t iRing = int32_t(m_kRing.size());
    const int32_t iIndex = ((m_iNewest - std::clamp(iNewestFirst, 0, iRing - 1)) % iRing + iRing) % iRing;
    return m_kRing[std::size_t(iIndex)];
}

void CAppSailSprayEffect::Attach()
{
    if (m_bAttached)
        return;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    NiNode* pkEffectRoot = pkEffects ? pkEffects->GetEffectRoot() : nullptr;
    // When there is no effect root yet, m_bAttached stays false and a later Start can try again.
    if (!pkEffectRoot || m_kStrips.empty())
        return;
    pkEffectRoot->AddChildNode(m_spRoot);
    pkEffectRoot->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    pkEffectRoot->RebuildPropertyState();
    pkEffectRoot->RebuildEffectState();
    pkEffectRoot->UpdateBound();
    m_bAttached = true;
    m_iVertexCount = 0;
}

void CAppSailSprayEffect::Detach()
{
    if (!m_bAttached)
        return;
    m_bAttached = false;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The effect root may already be gone; the strips are released in either case.
    if (NiNode* pkEffectRoot = pkEffects ? pkEffects->GetEffectRoot() : nullptr)
    {
        pkEffectRoot->RemoveChildNode(m_spRoot);
        pkEffectRoot->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
        pkEffectRoot->UpdateBound();
    }
    ReleaseStrips();
}

bool CAppSailSprayEffect::Update(float fTime, float /*fDeltaTime*/)
{
    const Settings& kSettings = GetSettings();
    NiNode* pkFollowed = GetAttachNode();
    // Only 0 switches the wake off here; 1 and 2 are treated alike.
    if (kSettings.m_iOn == 0 || !pkFollowed)
        return false;
    NiVector3 kPosition = pkFollowed->GetWorldTranslate();
    // Flattened to the sea plane, so bobbing up and down adds nothing to the distance measured
    // below.
    kPosition.z = 0.0f;
    const NiMatrix3x3& kRotation = pkFollowed->GetWorldRotate();
    const int32_t iRing = int32_t(m_kRing.size());

    // Reached on the first update and again after every record has faded. BuildStrip can be
    // skipped, because the constructor, or the BuildStrip call that saw the count fall to 0, has
    // already emptied the strip.
    if (m_iLive == 0)
    {
        std::fill(m_kRing.begin(), m_kRing.end(), WakeRecord{});
        m_iNewest = 0;
        m_kRing[0] = WakeRecord{kPosition, kRotation, fTime, 1.0f};
        m_iLive = 1;
        return true;
    }
    // At most one record is added per update, however far the node jumped. Once the ring is full
    // the new record overwrites the oldest and m_iLive stays at the ring size.
    if (NiVector3::Distance(m_kRing[std::size_t(m_iNewest)].m_kPosition, kPosition) > kSettings.m_fBackDist)
    {
        m_iNewest = (m_iNewest + 1) % iRing;
        m_iLive = std::min(m_iLive + 1, iRing);
        m_kRing[std::size_t(m_iNewest)] = WakeRecord{kPosition, kRotation, fTime, 1.0f};
    }

    // Ageing, newest first: the first record faded out goes with every older one.
    for (int32_t i = 0; i < m_iLive; i++)
    {
        WakeRecord& kRecord = m_kRing[std::size_t((m_iNewest - i + iRing) % iRing)];
        // Alpha follows from the record's absolute age, so the frame rate does not matter. At 0.4
        // per second a record has 0.6 left after one second and 0.2 after two, and is dropped just
        // before 2.5 seconds.
        const float fAlpha = 1.0f - (fTime - kRecord.m_fTime) * kSettings.m_fAlphaPerSecond;
        if (fAlpha < SPRAY_MIN_ALPHA)
        {
            m_iLive = i;
            break;
        }
        kRecord.m_fAlpha = fAlpha;
    }
    BuildStrip(fTime);
    return true;
}

void CAppSailSprayEffect::BuildStrip(float fTime)
{
    if (m_kStrips.empty())
        return;
    Strip& kStrip = m_kStrips.front();
    // Too short a wake is hidden, and its bound shrinks to a point so that no old extent remains.
    if (m_iLive <= 3)
    {
        kStrip.m_spData->SetActiveTriangleCount(0);
        kStrip.m_spData->SetActiveVertexCount(0);
        kStrip.m_spData->SetBound(NiBoundSphere(kStrip.m_spData->GetBound().m_kCenter, 0.0f));
        m_iVertexCount = 0;
        return;
    }
    const Settings& kSettings = GetSettings();
    const int32_t iRing = int32_t(m_kRing.size());
    const int32_t iGridRows = GetGridRows();
    const NiVector2* pkGridUV = s_kSpray.m_kGridUV.data();
    const NiColorA* pkGridColor = s_kSpray.m_kGridColor.data();
    static const NiVector3 s_akCorners[GRID_COLUMNS] = {NiVector3(-1.0f, -1.0f, 0.0f), NiVector3(0.0f, -1.0f, 0.0f),
                                                        NiVector3(1.0f, -1.0f, 0.0f)};
    const int32_t iLastRow = iGridRows - 1;
    // Stretches the live records over as many grid rows as the ring has slots. With 80 slots and
    // 20 live records the step is 4, so records 0, 1 and 19 use rows 0, 4 and 76.
    const float fRowStep = float(iRing) / float(m_iLive);
    NiVector3 kMin(1e30f, 1e30f, 1e30f), kMax(-1e30f, -1e30f, -1e30f);
    // Local copies: the stores below could otherwise alias the strip's and the ring's pointers.
    NiVector3* const pkPositions = kStrip.m_pkPositions;
    NiVector2* const pkTexCoords = kStrip.m_pkTexCoords;
    NiColorA* const pkColors = kStrip.m_pkColors;
    const WakeRecord* const pkRing = m_kRing.data();
    const int32_t iLive = m_iLive;
    const float fScalePerSecond = kSettings.m_fScalePerSecond, fStartScale = m_fStartScale;
    int32_t iVertex = 0;
    int32_t iRecord = m_iNewest;
    for (int32_t i = 0; i < iLive; i++)
    {
        const WakeRecord& kRecord = pkRing[iRecord];
        // Steps to the next older record, wrapping from slot 0 to the last one.
        iRecord = iRecord == 0 ? iRing - 1 : iRecord - 1;
        // With a start scale of 100 and 1 per second, a record two seconds old has scale 102, so
        // its row is 204 wide. The record's own rotation is used, so a row keeps the heading it
        // was laid down with.
        const float fScale = (fTime - kRecord.m_fTime) * fScalePerSecond + fStartScale;
        const int32_t iRow = int32_t(float(i) * fRowStep + 0.5f);
        const NiMatrix3x3 kM = kRecord.m_kRotation * fScale;
        // Rows past the end of a shorter grid repeat its last row. Without a grid iLastRow is -1
        // and this value is meaningless, which is why the grid is read only when iGridRows > 0.
        const std::size_t uiRowStart = std::size_t(std::min(iRow, iLastRow)) * GRID_COLUMNS;
        for (int32_t c = 0; c < GRID_COLUMNS; c++)
        {
            const NiVector3 kP = kRecord.m_kPosition + kM * s_akCorners[c];
            // Component stores: a whole-vector copy goes through the stack and stalls on the reload.
            pkPositions[iVertex].x = kP.x;
            pkPositions[iVertex].y = kP.y;
            pkPositions[iVertex].z = kP.z;
            kMin = NiVector3(std::min(kMin.x, kP.x), std::min(kMin.y, kP.y), std::min(kMin.z, kP.z));
            kMax = NiVector3(std::max(kMax.x, kP.x), std::max(kMax.y, kP.y), std::max(kMax.z, kP.z));
            if (iGridRows > 0)
            {
                const NiColorA& kColor = pkGridColor[uiRowStart + std::size_t(c)];
                pkTexCoords[iVertex] = pkGridUV[uiRowStart + std::size_t(c)];
                pkColors[iVertex] = NiColorA(kColor.r, kColor.g, kColor.b, kColor.a * kRecord.m_fAlpha);
            }
            else
            {
                pkTexCoords[iVertex] = NiVector2(0.0f, 0.0f);
                pkColors[iVertex] = NiColorA(1.0f, 1.0f, 1.0f, kRecord.m_fAlpha);
            }
            iVertex++;
        }
    }
    m_iVertexCount = iVertex;
    // The box's sphere holds every vertex; it is cheaper than the tight sphere and the wake is culled rarely.
    kStrip.m_spData->SetActiveTriangleCount(uint16_t((m_iLive - 1) * 4));
    kStrip.m_spData->SetActiveVertexCount(uint16_t(iVertex));
    kStrip.m_spData->SetBound(NiBoundSphere((kMin + kMax) * 0.5f, (kMax - kMin).Length() * 0.5f));
    kStrip.m_spData->MarkAsChanged(0x01 | 0x04 | 0x08);
    kStrip.m_spShape->Update(fTime, true);
}
