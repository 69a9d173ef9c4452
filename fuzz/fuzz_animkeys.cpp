// Fuzzes the keys and tracks of animation images. The input is a small script, one command per line:
//   "t cycle frequency bias target"   a new track (later keys go to it)
//   "k kind frame value"               a key of the kind (value text as the layout gives it) for the track
//   "p x y w h"                        a texture piece; "c id x y w h" a control piece
//   "u delta"                          an update; "g frame" play; "s seconds" play from a time; "d seconds" duration
//   "x" stop, "z" pause, "r" resume, " " the space key
// Numbers are read as the layout reader would, so "nan", "inf" and huge values reach the tracks. Afterwards the
// image plays and updates, rebuilds its rectangles, is cloned and destroyed; no non-finite value may reach a frame
// or a pixel (the sanitizer's float-cast check) and every rectangle of a rebuild must come from a shown piece.
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiScreenTexture.h"
#include "NiTexturingProperty.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIStaticImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
void SetUpOnce()
{
    static const bool s_bDone = []
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        UIObjectBase::SetScreenSize(1024, 768);
        return true;
    }();
    (void)s_bDone;
}

std::int16_t Short(double dValue)
{
    return UIAnimationToShort(dValue);
}

double Number(std::istringstream& kIn)
{
    std::string kWord;
    kIn >> kWord;
    return std::strtod(kWord.c_str(), nullptr);
}

// A number as the float a layout reader hands over: out-of-range values become infinities, as strtof gives them.
float Float(std::istringstream& kIn)
{
    std::string kWord;
    kIn >> kWord;
    return std::strtof(kWord.c_str(), nullptr);
}

void CheckRects(UIAnimationImage* pkImage)
{
    std::uint32_t uiShown = 0;
    for (std::uint32_t i = 0; i < pkImage->GetPieceCount(); i++)
    {
        const UIAnimationPiece* pkPiece = pkImage->GetPiece(i);
        uiShown += pkPiece->m_bShown && pkPiece->m_iKind == UIAnimationPiece::KIND_TEXTURE && pkPiece->m_iID == 0;
    }
    if (pkImage->GetScreenTexture(0)->GetRectCount() > uiShown)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpOnce();
    if (size > 4096)
        return 0;
    NiRefPtr<UIStaticImage> spSolid = new UIStaticImage;
    spSolid->CreateSolid(4, 4, 1.0f, 1.0f, 1.0f, 1.0f);
    NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
    UIRect kRect;
    kRect.Set(10, 20, 300, 200);
    spImage->SetRect(kRect);
    spImage->SetTexture(0, spSolid->GetScreenImage()->GetTexturingProperty()->GetBaseMap()->GetTexture());

    UIAnimationTrack* pkTrack = nullptr;
    std::istringstream kLines(std::string(reinterpret_cast<const char*>(data), size));
    std::string kLine;
    int iUpdates = 0;
    while (std::getline(kLines, kLine))
    {
        std::istringstream kIn(kLine.size() > 1 ? kLine.substr(1) : std::string());
        switch (kLine.empty() ? '\0' : kLine[0])
        {
        case 't':
            pkTrack = new UIAnimationTrack;
            pkTrack->SetCycleType(static_cast<std::int32_t>(Short(Number(kIn))));
            pkTrack->SetFrequency(Float(kIn));
            pkTrack->SetBias(Float(kIn));
            pkTrack->SetTarget(0, Short(Number(kIn)));
            spImage->AddTrack(pkTrack);
            break;
        case 'k':
        {
            const std::int32_t iKind = Short(Number(kIn));
            const std::int16_t sFrame = Short(Number(kIn));
            std::string kValue;
            kIn >> kValue;
            UIAnimationKey* pkKey = UIAnimationKey::Create(iKind);
            if (pkKey == nullptr)
                break;
            pkKey->SetFrame(sFrame);
            pkKey->ReadValue(kValue.c_str());
            pkKey->WriteValue();
            if (pkTrack != nullptr)
                pkTrack->AddKey(pkKey, spImage);
            else
                delete pkKey;
            break;
        }
        case 'p':
        case 'c':
        {
            const std::int32_t iID = kLine[0] == 'c' ? Short(Number(kIn)) : 0;
            std::int16_t asRect[4];
            for (std::int16_t& sValue : asRect)
                sValue = Short(Number(kIn));
            UIRect kPiece;
            kPiece.Set(asRect[0], asRect[1], asRect[2], asRect[3]);
            if (spImage->GetPieceCount() < 256)
                spImage->AddPiece(iID, kLine[0] == 'c' ? UIAnimationPiece::KIND_CONTROL : 0, 0, 0, kPiece,
                                  NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
            break;
        }
        case 'u':
            if (++iUpdates < 2000)
                spImage->Update(0.0f, Float(kIn));
            break;
        case 'g':
            spImage->Play(Short(Number(kIn)));
            break;
        case 's':
            spImage->PlayFromTime(Float(kIn));
            break;
        case 'd':
            spImage->SetDuration(Float(kIn));
            break;
        case 'x':
            spImage->Stop();
            break;
        case 'z':
            spImage->Pause();
            break;
        case 'r':
            spImage->Resume();
            break;
        case ' ':
            spImage->OnKeyDown(' ');
            break;
        default:
            break;
        }
    }
    spImage->Play(0);
    for (int i = 0; i < 40; i++)
    {
        spImage->Update(0.0f, 0.05f);
        // A playing image rebuilt its rectangles; a stopped one keeps the last ones it placed.
        if (spImage->GetPlayState() == UIAnimationImage::PLAYING)
            CheckRects(spImage);
    }
    spImage->RebuildRects();
    CheckRects(spImage);
    spImage->Draw(nullptr);
    NiRefPtr<UIObjectBase> spCopy;
    spImage->Clone(spCopy);
    if (!spCopy)
        std::abort();
    return 0;
}
