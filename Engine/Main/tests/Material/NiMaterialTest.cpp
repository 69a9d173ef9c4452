// Materials: the registry by name, the single-shader material's shader retrieval through the shader factory,
// the single-shader material library over the factory's library descriptions, FindOrCreate and the default
// program directory.
#include "NiMaterial.h"
#include "NiMaterialLibraryBase.h"
#include "NiPathUtil.h"
#include "NiShader.h"
#include "NiShaderLibraryBase.h"
#include "NiShaderLibraryDescription.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiSingleShaderMaterialLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MaterialTestShader : public NiShader
{
public:
    MaterialTestShader(const char* pcName, std::uint32_t uiImplementation)
    {
        m_kName = pcName;
        m_uiImplementation = uiImplementation;
    }

    bool Initialize() override
    {
        m_uiInitializeCalls++;
        return m_bInitializeSucceeds && NiShader::Initialize();
    }

    std::uint32_t m_uiInitializeCalls = 0;
    bool m_bInitializeSucceeds = true;
};

// A shader library that describes the names it is given and builds a shader for each on request.
class MaterialTestShaderLibrary : public NiShaderLibraryBase
{
public:
    MaterialTestShaderLibrary(const char* pcName, const std::vector<std::string>& kShaderNames, bool bDescribed = true)
        : NiShaderLibraryBase(pcName)
    {
        if (bDescribed)
        {
            m_spDescription = new NiShaderLibraryDescription;
            for (const std::string& kShaderName : kShaderNames)
                Describe(kShaderName.c_str());
        }
    }

    void Describe(const char* pcShaderName)
    {
        NiShaderDescription* pkShaderDescription = new NiShaderDescription;
        pkShaderDescription->SetName(pcShaderName);
        m_spDescription->AddShaderDescription(pkShaderDescription);
    }

    NiShader* GetShader(NiRenderer*, const char* pcName, std::uint32_t uiImplementation) override
    {
        for (std::uint16_t i = 0; m_spDescription && i < m_spDescription->GetShaderCount(); i++)
        {
            if (std::strcmp(m_spDescription->GetShaderDescription(i)->GetName(), pcName) == 0)
                return new MaterialTestShader(pcName,
                                              uiImplementation == NiShader::ANY_IMPLEMENTATION ? 0 : uiImplementation);
        }
        return nullptr;
    }
    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spDescription; }
    void SetLibraryDescription(NiShaderLibraryDescription* pkDescription) override { m_spDescription = pkDescription; }

private:
    NiShaderLibraryDescriptionPtr m_spDescription;
};

// A shader factory with a cache by (name, implementation), its libraries in registration order, and counters.
class MaterialTestFactory : public NiShaderRegistry
{
public:
    ~MaterialTestFactory() override
    {
        m_kCache.clear();
        m_kLibraries.clear();
    }

    NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure) override
    {
        m_uiRetrieveCalls++;
        m_bLastReport = bReportFailure;
        const std::pair<std::string, std::uint32_t> kKey(pcName ? pcName : "", uiImplementation);
        auto kFound = m_kCache.find(kKey);
        if (kFound != m_kCache.end())
            return kFound->second;
        for (const NiShaderLibraryBasePtr& spLibrary : m_kLibraries)
        {
            if (NiShader* pkShader = spLibrary->GetShader(nullptr, pcName, uiImplementation))
            {
                m_kCache[kKey] = pkShader;
                return pkShader;
            }
        }
        return nullptr;
    }
    bool IsValidShader(NiShader*) override { return m_bAcceptsShaders; }
    void RegisterLibrary(NiShaderLibraryBase* pkLibrary) override { m_kLibraries.push_back(pkLibrary); }
    void UnregisterLibrary(const char* pcName) override
    {
        std::erase_if(m_kLibraries, [pcName](const NiShaderLibraryBasePtr& spLibrary)
                      { return !strcmp(spLibrary->GetName(), pcName); });
    }
    NiShaderLibraryBase* GetFirstLibrary() override
    {
        m_uiIterator = 0;
        return GetNextLibrary();
    }
    NiShaderLibraryBase* GetNextLibrary() override
    {
        return m_uiIterator < m_kLibraries.size() ? m_kLibraries[m_uiIterator++].operator NiShaderLibraryBase*()
                                                  : nullptr;
    }

    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) override { return uiVersion & 0xFF; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override
    {
        return 0xFFFF0000 | uiMajor << 8 | uiMinor;
    }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) override { return uiVersion & 0xFF; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override
    {
        return 0xFFFE0000 | uiMajor << 8 | uiMinor;
    }
    const char* GetPlatformName() override { return "DX9"; }
    const char* GetFirstProgramDirectory(void*& pvPosition) override
    {
        pvPosition = nullptr;
        return nullptr;
    }
    const char* GetNextProgramDirectory(void*& pvPosition) override
    {
        pvPosition = nullptr;
        return nullptr;
    }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}

    std::uint32_t m_uiRetrieveCalls = 0;
    bool m_bLastReport = false;
    bool m_bAcceptsShaders = true;

private:
    std::map<std::pair<std::string, std::uint32_t>, NiShaderPtr> m_kCache;
    std::vector<NiShaderLibraryBasePtr> m_kLibraries;
    std::size_t m_uiIterator = 0;
};

// A material library with a fixed list of names whose materials carry the library's tag as shader name.
class MaterialTestMaterialLibrary : public NiMaterialLibraryBase
{
public:
    MaterialTestMaterialLibrary(const char* pcTag, std::vector<std::string> kNames)
        : NiMaterialLibraryBase(NiInternedString(pcTag)), m_kTag(pcTag), m_kNames(std::move(kNames))
    {
    }

    NiMaterial* CreateMaterial(const NiInternedString& kName) override
    {
        return new NiSingleShaderMaterial(kName, m_kTag.c_str(), false);
    }
    const char* GetMaterialName(std::uint32_t uiIndex) override
    {
        return uiIndex < m_kNames.size() ? m_kNames[uiIndex].c_str() : nullptr;
    }
    std::uint32_t GetMaterialCount() override { return static_cast<std::uint32_t>(m_kNames.size()); }
    NiShaderDescription* GetFirstMaterialDesc() override { return nullptr; }
    NiShaderDescription* GetNextMaterialDesc() override { return nullptr; }

private:
    std::string m_kTag;
    std::vector<std::string> m_kNames;
};

// The main library normally creates the registry and the single-shader library; a test that had to create
// them releases them again. Each test gets a fresh factory when it asks for one.
class NiMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bOwnRegistry = NiMaterial::GetRegisteredCount() == 0 && !NiSingleShaderMaterialLibrary::GetInstance();
        NiMaterial::CreateRegistry();
        m_bOwnLibrary = !NiSingleShaderMaterialLibrary::GetInstance();
        NiSingleShaderMaterialLibrary::Init();
        m_uiMaterialsBefore = NiMaterial::GetRegisteredCount();
    }

    void TearDown() override
    {
        m_spFactory = nullptr;
        EXPECT_EQ(m_uiMaterialsBefore, NiMaterial::GetRegisteredCount()) << "a test left a material registered";
        if (m_bOwnLibrary)
            NiSingleShaderMaterialLibrary::Shutdown();
        if (m_bOwnRegistry)
            NiMaterial::DestroyRegistry();
        NiMaterial::SetDefaultProgramDirectory(nullptr);
    }

    MaterialTestFactory& MakeFactory()
    {
        m_spFactory = new MaterialTestFactory;
        return *m_spFactory;
    }

    NiRefPtr<MaterialTestFactory> m_spFactory;
    bool m_bOwnRegistry = false;
    bool m_bOwnLibrary = false;
    std::uint32_t m_uiMaterialsBefore = 0;
};

TEST_F(NiMaterialTest, CreateRegistersOnceAndTheRegistryForgetsDestroyedMaterials)
{
    NiMaterialPtr spFirst = NiSingleShaderMaterial::Create("MatTest_Water", false);
    ASSERT_NE(nullptr, spFirst);
    EXPECT_EQ(spFirst, NiSingleShaderMaterial::Create("MatTest_Water", true));
    EXPECT_EQ(spFirst, NiMaterial::FindByName(NiInternedString("MatTest_Water")));
    EXPECT_TRUE(NiIsExactKindOf(NiSingleShaderMaterial::ms_kTypeRecord, spFirst.operator NiMaterial*()));
    EXPECT_TRUE(NiIsKindOf(NiMaterial::ms_kTypeRecord, spFirst.operator NiMaterial*()));
    auto* pkSingle = static_cast<NiSingleShaderMaterial*>(spFirst.operator NiMaterial*());
    EXPECT_EQ(spFirst->GetName(), pkSingle->GetShaderName());
    EXPECT_EQ(nullptr, pkSingle->GetCachedShader());

    EXPECT_EQ(nullptr, NiMaterial::FindByName(NiInternedString()));
    EXPECT_EQ(nullptr, NiMaterial::FindByName(NiInternedString("")));
    EXPECT_EQ(nullptr, NiMaterial::FindByName(NiInternedString("MatTest_Unknown")));

    spFirst = nullptr;
    EXPECT_EQ(nullptr, NiMaterial::FindByName(NiInternedString("MatTest_Water")));
}

TEST_F(NiMaterialTest, DestroyingAReplacedMaterialKeepsItsSuccessorFindable)
{
    const NiInternedString kName("MatTest_Twice");
    NiMaterialPtr spOld = new NiSingleShaderMaterial(kName, "A", false);
    NiMaterialPtr spNew = new NiSingleShaderMaterial(kName, "B", false);
    EXPECT_EQ(spNew, NiMaterial::FindByName(kName));

    spOld = nullptr;
    EXPECT_EQ(spNew, NiMaterial::FindByName(kName));
    spNew = nullptr;
    EXPECT_EQ(nullptr, NiMaterial::FindByName(kName));
}

TEST_F(NiMaterialTest, LoadCreatedMaterialAsksTheFactoryOnEveryRequest)
{
    MaterialTestFactory& kFactory = MakeFactory();
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("Lib", {"MatTest_Skin"}));

    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create("MatTest_Skin", true);
    EXPECT_EQ(1u, kFactory.m_uiRetrieveCalls); // the load puts the shader into the factory's cache
    EXPECT_FALSE(kFactory.m_bLastReport);

    NiShader* pkShader = spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, pkShader);
    EXPECT_STREQ("MatTest_Skin", pkShader->GetName());
    EXPECT_TRUE(pkShader->IsInitialized());
    EXPECT_TRUE(kFactory.m_bLastReport);
    EXPECT_EQ(pkShader, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(3u, kFactory.m_uiRetrieveCalls);
    EXPECT_EQ(nullptr, static_cast<NiSingleShaderMaterial*>(spMaterial.operator NiMaterial*())->GetCachedShader());

    // The implementation asked for is the material extra data.
    NiShader* pkSecond = spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 2);
    ASSERT_NE(nullptr, pkSecond);
    EXPECT_EQ(2u, pkSecond->GetImplementation());

    EXPECT_TRUE(spMaterial->IsShaderCurrent(pkShader, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    NiShaderPtr spOther = new MaterialTestShader("MatTest_Other", 0);
    EXPECT_FALSE(spMaterial->IsShaderCurrent(spOther, nullptr, nullptr, nullptr, nullptr, 0));

    // A shader no library knows gives no shader; without a factory there is none either.
    NiMaterialPtr spUnknown = NiSingleShaderMaterial::Create("MatTest_Nowhere", true);
    EXPECT_EQ(nullptr, spUnknown->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
    m_spFactory = nullptr;
    ASSERT_EQ(nullptr, NiShaderRegistry::GetInstance());
    EXPECT_EQ(nullptr, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(NiMaterialTest, CachedShaderAnswersWithoutRetrievalWhenItFits)
{
    MaterialTestFactory& kFactory = MakeFactory();
    NiRefPtr<MaterialTestShader> spShader = new MaterialTestShader("MatTest_Default", 1);
    NiShader* pkShader = spShader;
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(spShader, true);
    ASSERT_NE(nullptr, spMaterial);
    EXPECT_EQ(1u, spShader->m_uiInitializeCalls);
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_EQ(spMaterial, NiSingleShaderMaterial::Create(spShader, false));
    EXPECT_EQ(nullptr, NiSingleShaderMaterial::Create(static_cast<NiShader*>(nullptr), true));

    // Same implementation: the cached shader, even without a factory's opinion.
    EXPECT_EQ(pkShader, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 1));
    // Any implementation: the cached shader when the factory accepts it.
    EXPECT_EQ(pkShader, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, NiShader::ANY_IMPLEMENTATION));
    EXPECT_EQ(0u, kFactory.m_uiRetrieveCalls);
    // Rejected by the factory, or another implementation: retrieval by name (which finds nothing here).
    kFactory.m_bAcceptsShaders = false;
    EXPECT_EQ(nullptr, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, NiShader::ANY_IMPLEMENTATION));
    EXPECT_EQ(nullptr, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(2u, kFactory.m_uiRetrieveCalls);

    m_spFactory = nullptr;
    EXPECT_EQ(pkShader, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(nullptr, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, NiShader::ANY_IMPLEMENTATION));
}

TEST_F(NiMaterialTest, ReleaseAllCachedShadersSparesOnlyKeptShaders)
{
    NiShaderPtr spKept = new MaterialTestShader("MatTest_Kept", 0);
    NiShaderPtr spLoose = new MaterialTestShader("MatTest_Loose", 0);
    NiMaterialPtr spKeeper = NiSingleShaderMaterial::Create(spKept, true);
    NiMaterialPtr spOther = NiSingleShaderMaterial::Create(spLoose, false);
    const std::uint32_t uiLooseRefs = spLoose->GetRefCount();

    NiMaterial::ReleaseAllCachedShaders();
    EXPECT_EQ(spKept, static_cast<NiSingleShaderMaterial*>(spKeeper.operator NiMaterial*())->GetCachedShader());
    EXPECT_EQ(nullptr, static_cast<NiSingleShaderMaterial*>(spOther.operator NiMaterial*())->GetCachedShader());
    EXPECT_EQ(uiLooseRefs - 1, spLoose->GetRefCount());
}

TEST_F(NiMaterialTest, UninitialisableRetrievedShaderIsNotHandedOut)
{
    MaterialTestFactory& kFactory = MakeFactory();
    // A library whose shaders refuse to initialise.
    class RefusingLibrary : public MaterialTestShaderLibrary
    {
    public:
        RefusingLibrary() : MaterialTestShaderLibrary("Refusing", {"MatTest_Refused"}) {}
        NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation) override
        {
            auto* pkShader = static_cast<MaterialTestShader*>(
                MaterialTestShaderLibrary::GetShader(pkRenderer, pcName, uiImplementation));
            if (pkShader)
                pkShader->m_bInitializeSucceeds = false;
            return pkShader;
        }
    };
    kFactory.RegisterLibrary(new RefusingLibrary);
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create("MatTest_Refused", false);
    EXPECT_EQ(nullptr, spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(NiMaterialTest, SingleShaderLibraryListsEveryDescribedShaderInFactoryOrder)
{
    NiSingleShaderMaterialLibrary* pkLibrary = NiSingleShaderMaterialLibrary::GetInstance();
    ASSERT_NE(nullptr, pkLibrary);
    EXPECT_STREQ("NiSingleShaderMaterialLibrary", pkLibrary->GetName());
    EXPECT_EQ(0u, pkLibrary->GetMaterialCount()); // no factory
    EXPECT_EQ(nullptr, pkLibrary->GetFirstMaterialDesc());

    MaterialTestFactory& kFactory = MakeFactory();
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("Empty", {}));
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("A", {"a0", "a1"}));
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("Undescribed", {"x"}, false));
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("B", {"b0"}));

    const std::vector<std::string> kExpected = {"a0", "a1", "b0"};
    ASSERT_EQ(kExpected.size(), pkLibrary->GetMaterialCount());
    for (std::uint32_t i = 0; i < kExpected.size(); i++)
        EXPECT_STREQ(kExpected[i].c_str(), pkLibrary->GetMaterialName(i));
    EXPECT_EQ(nullptr, pkLibrary->GetMaterialName(3));

    std::vector<std::string> kWalked;
    for (NiShaderDescription* pkDesc = pkLibrary->GetFirstMaterialDesc(); pkDesc;
         pkDesc = pkLibrary->GetNextMaterialDesc())
    {
        kWalked.push_back(pkDesc->GetName());
        kFactory.GetFirstLibrary(); // someone else moves the factory's iterator between steps
    }
    EXPECT_EQ(kExpected, kWalked);
    EXPECT_EQ(nullptr, pkLibrary->GetNextMaterialDesc());
}

TEST_F(NiMaterialTest, FindOrCreateMakesALibraryMaterialOnceAndFollowsLibraryChanges)
{
    MaterialTestFactory& kFactory = MakeFactory();
    auto* pkShaders = new MaterialTestShaderLibrary("A", {"MatTest_Glow"});
    kFactory.RegisterLibrary(pkShaders);

    NiMaterialPtr spMaterial = NiMaterial::FindOrCreate(NiInternedString("MatTest_Glow"));
    ASSERT_NE(nullptr, spMaterial);
    EXPECT_TRUE(NiIsExactKindOf(NiSingleShaderMaterial::ms_kTypeRecord, spMaterial.operator NiMaterial*()));
    EXPECT_EQ(1u, kFactory.m_uiRetrieveCalls); // created with load
    EXPECT_EQ(spMaterial, NiMaterial::FindOrCreate(NiInternedString("MatTest_Glow")));
    EXPECT_EQ(1u, kFactory.m_uiRetrieveCalls);

    // Names match exactly; unknown and empty names find nothing.
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString("mattest_glow")));
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString("MatTest_Later")));
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString("")));
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString()));

    // A shader described later, a library registered later, and a library that goes away.
    pkShaders->Describe("MatTest_Later");
    NiMaterialPtr spLater = NiMaterial::FindOrCreate(NiInternedString("MatTest_Later"));
    EXPECT_NE(nullptr, spLater);
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("B", {"MatTest_FromB"}));
    EXPECT_NE(nullptr, NiMaterialPtr(NiMaterial::FindOrCreate(NiInternedString("MatTest_FromB"))));
    // B replaced by C between two lookups: same library count and shader count, other names.
    kFactory.UnregisterLibrary("B");
    kFactory.RegisterLibrary(new MaterialTestShaderLibrary("C", {"MatTest_FromC"}));
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString("MatTest_FromB")));
    EXPECT_NE(nullptr, NiMaterialPtr(NiMaterial::FindOrCreate(NiInternedString("MatTest_FromC"))));
    kFactory.UnregisterLibrary("C");
    EXPECT_EQ(nullptr, NiMaterial::FindOrCreate(NiInternedString("MatTest_FromC")));
}

TEST_F(NiMaterialTest, FirstRegisteredMaterialLibraryListingTheNameCreatesIt)
{
    MakeFactory(); // no shader library describes the names below
    NiMaterialLibraryBasePtr spFirst = new MaterialTestMaterialLibrary("first", {"MatTest_X", "MatTest_Shared"});
    NiMaterialLibraryBasePtr spSecond = new MaterialTestMaterialLibrary("second", {"MatTest_Shared", "MatTest_Y"});

    NiMaterialPtr spShared = NiMaterial::FindOrCreate(NiInternedString("MatTest_Shared"));
    ASSERT_NE(nullptr, spShared);
    EXPECT_STREQ("first", static_cast<NiSingleShaderMaterial*>(spShared.operator NiMaterial*())->GetShaderName());
    NiMaterialPtr spY = NiMaterial::FindOrCreate(NiInternedString("MatTest_Y"));
    ASSERT_NE(nullptr, spY);
    EXPECT_STREQ("second", static_cast<NiSingleShaderMaterial*>(spY.operator NiMaterial*())->GetShaderName());
}

TEST_F(NiMaterialTest, LibraryListKeepsRegistrationOrderAndFillsGapsFromTheEnd)
{
    const std::uint32_t uiBefore = NiMaterialLibraryBase::GetLibraryCount();
    NiMaterialLibraryBasePtr aspLibraries[4];
    for (int i = 0; i < 4; i++)
        aspLibraries[i] = new MaterialTestMaterialLibrary("lib", {});
    ASSERT_EQ(uiBefore + 4, NiMaterialLibraryBase::GetLibraryCount());
    for (std::uint32_t i = 0; i < 4; i++)
        EXPECT_EQ(aspLibraries[i], NiMaterialLibraryBase::GetLibraryAt(uiBefore + i));

    aspLibraries[1] = nullptr;
    ASSERT_EQ(uiBefore + 3, NiMaterialLibraryBase::GetLibraryCount());
    EXPECT_EQ(aspLibraries[0], NiMaterialLibraryBase::GetLibraryAt(uiBefore));
    EXPECT_EQ(aspLibraries[3], NiMaterialLibraryBase::GetLibraryAt(uiBefore + 1));
    EXPECT_EQ(aspLibraries[2], NiMaterialLibraryBase::GetLibraryAt(uiBefore + 2));
    EXPECT_EQ(nullptr, NiMaterialLibraryBase::GetLibraryAt(uiBefore + 3));
}

TEST_F(NiMaterialTest, DefaultProgramDirectoryIsStoredAbsoluteWithBackslashes)
{
    EXPECT_EQ(nullptr, NiMaterial::GetDefaultProgramDirectory());

    NiMaterial::SetDefaultProgramDirectory("shaders/gen");
    const char* pcStored = NiMaterial::GetDefaultProgramDirectory();
    ASSERT_NE(nullptr, pcStored);
    const std::string kStored(pcStored);
    EXPECT_FALSE(NiPathUtil::IsRelative(pcStored));
    ASSERT_GE(kStored.size(), std::strlen("\\shaders\\gen"));
    EXPECT_EQ("\\shaders\\gen", kStored.substr(kStored.size() - std::strlen("\\shaders\\gen")));

    NiMaterial::SetDefaultProgramDirectory("C:/data//shaders\\\\gen");
    EXPECT_STREQ("C:\\data\\shaders\\gen", NiMaterial::GetDefaultProgramDirectory());

    // At most 259 characters are taken.
    const std::string kLong = "C:\\" + std::string(400, 'a');
    NiMaterial::SetDefaultProgramDirectory(kLong.c_str());
    EXPECT_EQ(kLong.substr(0, 259), NiMaterial::GetDefaultProgramDirectory());

    NiMaterial::SetDefaultProgramDirectory(nullptr);
    EXPECT_EQ(nullptr, NiMaterial::GetDefaultProgramDirectory());

    EXPECT_TRUE(NiMaterial::GetProgramCacheOption1());
    EXPECT_TRUE(NiMaterial::GetProgramCacheOption2());
    EXPECT_TRUE(NiMaterial::GetProgramCacheOption3());
    EXPECT_FALSE(NiMaterial::GetProgramCacheOption4());
}
