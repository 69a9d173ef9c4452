/*
 * Lets a developer play an effect file on a dummy of the avatar's ship and take it off again.
 * Button clicks reach OnMessage, the handlers read the chosen file and dummy out of the combo
 * boxes through GetChosen, and CAppToolEffectServices does the work. The folder strings are read
 * once, on WM_INITDIALOG, so SetFolders must run before CreateWindowOnce to affect the lists.
 */
#include "CAppShipEffectDialog.h"

#include "AppDummyCombo.h"
#include "CAppPathManager.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolDialogTemplates.h"
#include "CAppToolEffectServices.h"
#include "windows.h"

namespace
{
enum : int
{
    IDC_SED_DUMMY = 1100,
    IDC_SED_TEST = 1101,
    IDC_SED_FILE = 1113,
    IDC_SED_DELETE = 1114,
    IDC_SED_LOOP = 1115,
    IDC_SED_RELOAD = 1118,
};

const char* const kSedBadFile =
    "\xc0\xcc\xc6\xe5\xc6\xae \xc6\xc4\xc0\xcf\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9";
} // namespace

CAppShipEffectDialog::CAppShipEffectDialog()
{
    // Without a path object both folders stay empty strings until SetFolders is called.
    if (g_pkAppPathManager)
        SetFolders(g_pkAppPathManager->m_szEffectPath, g_pkAppPathManager->m_szSoundPath);
}

CAppShipEffectDialog::~CAppShipEffectDialog()
{
    // Runs while this object is still a CAppShipEffectDialog; from the base destructor a window
    // message would no longer reach this OnMessage.
    Destroy();
}

bool CAppShipEffectDialog::CreateWindowOnce()
{
    if (IsCreated())
        return true;
    // The window is created from a registered template, so this has to come first.
    RegisterToolDialogTemplates();
    return Create(GetModuleHandleA(nullptr), nsToolDialog::IDD_SHIP_EFFECT, nullptr);
}

void CAppShipEffectDialog::SetFolders(const char* pcEffectFolder, const char* pcSoundFolder)
{
    // A std::string must not be assigned a null pointer, so null becomes the empty string.
    m_kEffectFolder = pcEffectFolder ? pcEffectFolder : "";
    m_kSoundFolder = pcSoundFolder ? pcSoundFolder : "";
}

bool CAppShipEffectDialog::OnMessage(HWND, UINT uiMsg, WPARAM wParam, LPARAM)
{
    if (uiMsg == WM_INITDIALOG)
    {
        OnInitDialog();
        return true;
    }
    if (uiMsg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false; // the file lists and the check box have no action
    switch (LOWORD(wParam))
    {
    case IDC_SED_TEST:
        OnTest();
        return true;
    case IDC_SED_DELETE:
        OnDelete();
        return true;
    case IDC_SED_RELOAD:
        if (CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get())
            pkEffects->RemoveAllEffects();
        return true;
    default:
        return false;
    }
}

void CAppShipEffectDialog::OnInitDialog()
{
    HWND hDlg = GetHandle();
    // Effect lists: cannon fire, shell, hit and plain effects, gun file and hit, the tested effect; the others are
    // sound lists. They are filled once and not emptied first.
    for (int iControl : {1102, 1104, 1105, 1107, 1109, 1111, 1113})
        CAppToolDialogFiles::FillFileCombo(hDlg, iControl, m_kEffectFolder.c_str(), ".nif", false);
    for (int iControl : {1103, 1106, 1108, 1110, 1112})
        CAppToolDialogFiles::FillFileCombo(hDlg, iControl, m_kSoundFolder.c_str(), ".wav", false);
    FillShipDummyCombo(hDlg, IDC_SED_DUMMY);
}

bool CAppShipEffectDialog::GetChosen(int iControl, const char* pcMissing, std::string& kText)
{
    HWND hBox = GetDlgItem(GetHandle(), iControl);
    // A missing control and an empty choice both become CB_ERR, so the one report below covers the
    // two.
    const LRESULT lChosen = hBox ? SendMessageA(hBox, CB_GETCURSEL, 0, 0) : CB_ERR;
    const LRESULT lLength = lChosen != CB_ERR ? SendMessageA(hBox, CB_GETLBTEXTLEN, WPARAM(lChosen), 0) : CB_ERR;
    if (lLength == CB_ERR)
    {
        MessageBoxA(GetHandle(), pcMissing, "ERROR", MB_OK);
        return false;
    }
    // CB_GETLBTEXT also writes a closing zero, so the buffer is one longer and is cut afterwards:
    // "a.nif" has length 5, gets 6 bytes and ends with 5.
    kText.assign(size_t(lLength) + 1, '\0');
    SendMessageA(hBox, CB_GETLBTEXT, WPARAM(lChosen), reinterpret_cast<LPARAM>(kText.data()));
    kText.resize(size_t(lLength));
    return true;
}

void CAppShipEffectDialog::OnTest()
{
    CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get();
    if (!pkEffects || !pkEffects->HasAvatarShip())
    {
        MessageBoxA(GetHandle(), "\xbb\xfd\xbc\xba\xb5\xc8 \xb9\xe8\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.", "ERROR",
                    MB_OK);
        return;
    }
    std::string kFile;
    std::string kDummy;
    // The second box is only asked when the first had a choice, so a click gives at most one of
    // these two reports.
    if (!GetChosen(IDC_SED_FILE, kSedBadFile, kFile) ||
        !GetChosen(IDC_SED_DUMMY,
                   "\xb4\xf5\xb9\xcc \xc0\xcc\xb8\xa7\xc0\xcc \xc0\xdf\xb8\xf8\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9",
                   kDummy))
        return;
    const bool bLoop = IsDlgButtonChecked(GetHandle(), IDC_SED_LOOP) == BST_CHECKED;
    if (!pkEffects->CreateShipDummyEffect(kFile.c_str(), kDummy.c_str(), bLoop))
        MessageBoxA(
            GetHandle(),
            "\xb8\xde\xc0\xce Ship\xbf\xa1 \xb8\xc2\xb4\xc2 \xb4\xf5\xb9\xcc\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9",
            "ERROR", MB_OK);
}

void CAppShipEffectDialog::OnDelete()
{
    std::string kFile;
    if (!GetChosen(IDC_SED_FILE, kSedBadFile, kFile))
        return;
    // Only the file name is passed on; the chosen dummy and the loop box play no part in what is
    // removed.
    if (CAppToolEffectServices* pkEffects = CAppToolEffectServices::Get())
        pkEffects->RemoveEffectsByName(kFile.c_str());
}
