// Screen text hot paths against references doing the same work:
// - warm NiMBCFont::GetGlyph over 3,000 cached Korean glyphs against a std::unordered_map lookup of the same
//   keys (goal: within 2x);
// - NiMBCString2D::Rebuild of a 4 KB tagged text wrapped at 300 pixels, in characters per second, against a
//   plain loop that sums the glyph widths of the same text with IsDBCSLeadByte (goal: a quarter of its rate).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMBCFont.h"
#include "NiMBCString2D.h"
#include "NiMainLibrary.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
constexpr int GLYPH_COUNT = 3000;

struct EngineForBenchmarks
{
    EngineForBenchmarks()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        detail::RegisterBoxFace("BenchBox");
    }
    ~EngineForBenchmarks()
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
} s_kEngine;

// The n-th double-byte character of code page 949 (lead 0xB0 up, trail 0xA1 to 0xFE).
std::string Hangul(int n)
{
    return std::string{char(0xB0 + n / 94), char(0xA1 + n % 94)};
}

std::vector<std::string> HangulSet()
{
    std::vector<std::string> kChars;
    for (int i = 0; i < GLYPH_COUNT; ++i)
        kChars.push_back(Hangul(i));
    return kChars;
}

// 4 KB of words, Korean and Latin, with a colour tag every few words.
std::string TaggedText()
{
    static const char* const s_apcTags[] = {"<RED>", "<BLUE>", "<DEFAULT>", "<YELLOW>"};
    std::string kText;
    for (int i = 0; kText.size() < 4096; ++i)
    {
        if (i % 5 == 0)
            kText += s_apcTags[(i / 5) % 4];
        kText += i % 2 ? "word " : Hangul(i % 200) + Hangul((i + 7) % 200) + " ";
    }
    return kText;
}

NiMBCFontPtr MakeFont()
{
    // A box face: extents are exact and nothing else (FreeType) is measured here.
    return new NiMBCFont(12, "BenchBox", 1024);
}

void BM_GetGlyphWarm(benchmark::State& kState)
{
    NiMBCFontPtr spFont = MakeFont();
    const std::vector<std::string> kChars = HangulSet();
    for (const std::string& kChar : kChars)
        if (!spFont->GetGlyph(kChar.c_str(), true, 3))
        {
            kState.SkipWithError("a glyph could not be made");
            return;
        }
    for (auto _ : kState)
    {
        std::uint32_t uiSum = 0;
        for (const std::string& kChar : kChars)
            uiSum += spFont->GetGlyph(kChar.c_str(), true, 3)->m_usX;
        benchmark::DoNotOptimize(uiSum);
    }
    kState.SetItemsProcessed(kState.iterations() * GLYPH_COUNT);
}
BENCHMARK(BM_GetGlyphWarm);

void BM_GetGlyphUnorderedMapReference(benchmark::State& kState)
{
    NiMBCFontPtr spFont = MakeFont();
    const std::vector<std::string> kChars = HangulSet();
    std::unordered_map<std::uint32_t, const NiMBCGlyph*> kMap;
    for (const std::string& kChar : kChars)
        kMap[NiMBCFont::MakeGlyphKey(NiMBCFont::MakeCharCode(kChar.c_str(), true), 3)] =
            spFont->GetGlyph(kChar.c_str(), true, 3);
    for (auto _ : kState)
    {
        std::uint32_t uiSum = 0;
        for (const std::string& kChar : kChars)
        {
            auto it = kMap.find(NiMBCFont::MakeGlyphKey(NiMBCFont::MakeCharCode(kChar.c_str(), true), 3));
            uiSum += it->second->m_usX;
        }
        benchmark::DoNotOptimize(uiSum);
    }
    kState.SetItemsProcessed(kState.iterations() * GLYPH_COUNT);
}
BENCHMARK(BM_GetGlyphUnorderedMapReference);

void BM_RebuildTaggedText(benchmark::State& kState)
{
    NiMBCFontPtr spFont = MakeFont();
    const std::string kText = TaggedText();
    NiMBCString2DPtr spText = new NiMBCString2D(spFont, 0, 0);
    spText->SetMarkupEnabled(true);
    spText->SetMaxExtent(300, 60000);
    spText->SetText(kText.c_str(), true);
    if (spText->IsTruncated() || spText->GetLineCount() < 10)
    {
        kState.SkipWithError("the text did not wrap as expected");
        return;
    }
    for (auto _ : kState)
    {
        spText->Rebuild();
        benchmark::DoNotOptimize(spText->GetWidth());
    }
    kState.SetItemsProcessed(kState.iterations() * std::int64_t(kText.size()));
}
BENCHMARK(BM_RebuildTaggedText);

void BM_SumWidthsReference(benchmark::State& kState)
{
    NiMBCFontPtr spFont = MakeFont();
    const std::string kText = TaggedText();
    spFont->GetTextWidth(kText.c_str(), -2); // warm
    for (auto _ : kState)
    {
        std::uint32_t uiWidth = 0;
        for (std::size_t i = 0; i < kText.size(); ++i)
        {
            const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(kText[i])) && i + 1 < kText.size();
            const NiMBCGlyph* pkGlyph = spFont->GetGlyph(kText.c_str() + i, bDouble, 0);
            i += bDouble ? 1 : 0;
            if (pkGlyph)
                uiWidth += pkGlyph->m_usWidth;
        }
        benchmark::DoNotOptimize(uiWidth);
    }
    kState.SetItemsProcessed(kState.iterations() * std::int64_t(kText.size()));
}
BENCHMARK(BM_SumWidthsReference);
} // namespace

BENCHMARK_MAIN();
