// The raster image import's page, placement and types.

#include "interaction/exchange/filefilter_bmp.h"

#include "display/views/docwindow.h"
#include "foundation/applog/msglog.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_memory.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/annotations/pict.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/filemgr/filetypes.h"
#include "model/globals/globals.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Imports an image file as one picture entity and tells which files count as raster images.
// Activate builds the page; the OK push copies the two check boxes into WorkPlaneStartPoint and
// ImageCenter, which Import passes to BMP_PlacePicture for the corners and the insertion into the
// current list. The format list picks the type that Import asks the file dialog for, while loading
// the image is left to PictClass. The FILE_ functions work apart from the page: they look at a
// file's first bytes, then at its extension.
constexpr const char* kSource = "modeling/files/filefilter_bmp.cpp";
constexpr unsigned kComboReason = 3584;

struct Format {
    const char* name;
    short type;
};

// Close names can carry different types, as JPG 68 and JPEG 22. The names repeat those of
// kFormatNames, which fills the drop-down, so an entry added there needs its type here, or
// GetFileType logs it as unsupported.
const Format kFormats[] = {
    {"BMP", 19}, {"G3", 87},   {"GIF", 81},  {"HDR", 82}, {"ICO", 83}, {"IFF", 88}, {"LBM", 89},
    {"JNG", 90}, {"JPG", 68},  {"JPEG", 22}, {"KOA", 91}, {"MNG", 92}, {"PBM", 75}, {"PCD", 93},
    {"PCX", 94}, {"PGM", 76},  {"PNG", 69},  {"PPM", 70}, {"PSD", 95}, {"RAS", 96}, {"SGI", 97},
    {"TGA", 78}, {"TIFF", 79}, {"WBMP", 84}, {"XBM", 71}, {"XPM", 72},
};

const char* const kFormatNames[] = {
    "BMP", "G3",  "GIF", "HDR", "ICO", "IFF", "LBM", "JNG", "JPG", "JPEG", "KOA",  "MNG", "PBM",
    "PCD", "PCX", "PGM", "PNG", "PPM", "PSD", "RAS", "SGI", "TGA", "TIFF", "WBMP", "XBM", "XPM"};

// Only the types the picture's image reader can decode.
constexpr short kRasterTypes[] = {19, 20, 21, 22, 68, 69, 70, 71, 72, 75, 76, 78, 79, 81,
                                  82, 83, 84, 86, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97};

// The length is stored because some signatures contain a zero byte: strlen would give 3 for the
// four bytes of II*\0.
struct Signature {
    short type;
    size_t at;
    const char* bytes;
    size_t length;
};

// Signatures too short to tell (BMP's "BM", ICO's zeros) are left to the extension.
const Signature kSignatures[] = {
    {69, 0, "\x89PNG\r\n\x1a\n", 8},
    {68, 0, "\xff\xd8\xff", 3},
    {81, 0, "GIF87a", 6},
    {81, 0, "GIF89a", 6},
    {21, 0, "II*\0", 4},
    {21, 0, "MM\0*", 4},
    {82, 0, "#?RADIANCE", 10},
    {82, 0, "#?RGBE", 6},
    {95, 0, "8BPS", 4},
};

bool Lossless(std::string const& name) {
    for (const char* n : {"BMP", "PNG", "TGA", "TIFF", "GIF"})
        if (name == n) return true;
    return false;
}

// The tag line names the settings section too: never empty, even without a string file.
std::string RasterTagLine() {
    const std::string tag = SS_Text(kStr5545_RasterImage);
    return tag.empty() ? "Raster Image" : tag;
}

} // namespace

std::span<const char* const> BMP_FormatNames() {
    return kFormatNames;
}

short BMP_FormatType(const char* name) {
    if (!name) return 0;
    for (Format const& f : kFormats)
        if (!std::strcmp(f.name, name)) return f.type;
    // The empty test keeps a missing string from matching an empty name, which would then answer
    // 66 instead of 0.
    if (const std::string bitmap = SS_Text(kStr5556_WindowsBitmap);
        !bitmap.empty() && bitmap == name)
        return 66;
    return 0;
}

kvoBMPFilterC::kvoBMPFilterC(kvoIOFilesDlgC* dialog, kvoCtlPage* page)
    : kvoFileFilterC(dialog, 73, RasterTagLine().c_str(), "bmp", 1, 0, 0), _pPage(page) {}

short kvoBMPFilterC::GetFileType() {
    const short type = BMP_FormatType(m_format.c_str());
    if (!type) MSGLOG_AddErrorMsg("Unsupported format specified", kSource, __LINE__);
    return type;
}

void kvoBMPFilterC::ChooseFormat(const char* name) {
    if (!name) {
        m_format = "NONE";
        return;
    }
    m_format = std::string(name).substr(0, 255);
    m_note = Lossless(m_format) ? SS_Text(kStr5604_KeepsEveryPixelExactly) : std::string();
    if (m_noteText) m_noteText->SetText(m_note.c_str());
}

// On false the picture stays the caller's to delete, as Import does; after a successful insertion
// it belongs to the list and must not be deleted there.
bool BMP_PlacePicture(PictClass& picture, bool center, bool workPlane) {
    if (!curview) return false;
    // The scale is a percentage: a picture 640 pixels wide at scale 50 spans 320 window pixels.
    // The conversion to int drops any fraction.
    const double t = curview->GetScale() / 100.0;
    const int w = int(picture.Width() * t), h = int(picture.Height() * t);
    short wx = 0, wy = 0;
    curview->ModToWin(Pt3D(0, 0, 0), &wx, &wy);
    Pt3D m;
    curview->WinToMod(int(wx) + w / 2, int(wy) - h / 2, &m.x, &m.y, &m.z);
    // The order is upper left, lower right, lower left, upper right. corners[2] is the window
    // point of the model origin and so serves as the anchor. With the origin at (400, 300) and a
    // picture of 200 by 100 they are (400, 200), (600, 300), (400, 300) and (600, 200).
    const int cx[4] = {wx, wx + w, wx, wx + w};
    const int cy[4] = {wy - h, wy, wy, wy - h};
    Pt3D corners[4];
    for (int i = 0; i < 4; ++i)
        curview->WinToMod(cx[i], cy[i], &corners[i].x, &corners[i].y, &corners[i].z);
    Pt3D anchor = corners[2];
    if (center) {
        // Moves the middle m onto corners[2]. In window terms the example has m at (500, 250) and
        // shifts by (-100, 50), so the picture spans x 300 to 500 and y 250 to 350 around (400,
        // 300). The anchor is then the middle, and the work plane step below moves that point.
        const Pt3D shift = corners[2] - m;
        for (Pt3D& c : corners)
            c = c + shift;
        anchor = m + shift;
    }
    if (workPlane && cp) {
        const Pt3D shift = cp->CurLoc() - anchor;
        for (Pt3D& c : corners)
            c = c + shift;
    }
    if (!picture.AssignPts(corners, 4)) return false;
    picture.Regen();
    if (thelist && !thelist->Insert(&picture)) return false;
    picture.DrawAllWindows(kDrawNormal);
    curview->Change(1);
    return true;
}

short kvoBMPFilterC::Import(FileNameSpec* file) {
    FileNameSpec record;
    if (file) {
        record = *file;
    } else if (!SYS_OpenFile(&record, GetFileType())) {
        return 0;
    }
    if (NewOption) return 0;
    // Remembers the end of the list before the import, so that the undo step below can tell new
    // entities from old ones; null means the list was empty or absent.
    EntData* last = nullptr;
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            last = el->Data();

    char full[kFileNameSpecText + 1];
    PictClass* picture = nullptr;
    if (record.FullName(full, sizeof full)) {
        SYS_SetCursor(15);
        picture = new (std::nothrow) PictClass(full, false);
        SYS_SetCursor(0);
    }
    const bool refused = !picture || picture->LoadError();
    if (refused) {
        delete picture;
        DLG_MessageBox(SS_Text(kStr5555_ImageCouldNotBe).c_str(), "Error", 1);
    } else {
        picture->Data().source = record;
        SYS_CompactMem();
        bool undoOpen = false;
        // With _useSelection set the picture joins the current drawing under one undo list.
        // Otherwise a new drawing is added first, because BMP_PlacePicture works on the globals
        // curview and thelist.
        if (_useSelection) {
            undoOpen = undo && undo->InitList(FILTER_ImportUndoName(record.name).c_str(), 1);
        } else {
            WINDOW_AddDrawing(0);
            last = nullptr;
        }
        if (curview) curview->Change(12);
        if (!BMP_PlacePicture(*picture, ImageCenter, WorkPlaneStartPoint)) delete picture;
        SYS_CompactMem();
        if (undoOpen) {
            // Records only what follows last. With A and B in the list before and P added, last is
            // B: A and B are passed over and P gets UNDO_REMOVE. If the list was empty, after
            // starts true. The comparison with last comes after the Undo call, or last itself
            // would be recorded.
            bool after = last == nullptr;
            for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el;
                 el = el->Next()) {
                EntData* e = el->Data();
                if (after && e) e->Undo(UNDO_REMOVE, UndoFlagType(0));
                if (e == last) after = true;
            }
            undo->CloseList();
        }
    }
    if (globals) {
        WINDOW_Update(globals->m_curWindow, 2);
        WINDOW_DrawName(globals->m_curWindow);
    }
    // A refused image is no import: a batch conversion must not write the drawing it left.
    return refused ? 0 : 1;
}

short kvoBMPFilterC::Activate(short importMode) {
    kvoFileFilterC::Activate(importMode);
    if (!_pDlg || !_importMode) return 0;
    auto add = [&](kvoControl* c) { return AddToPage(_pPage, c, 0); };
    // Each control is created only while its pointer is null, so returning to the page reuses
    // those that Deactivate hid.
    if (!m_typeLabel)
        m_typeLabel = static_cast<kvoTextControl*>(add(new kvoTextControl(
            _pDlg, unsigned(-1), 0, SS_Text(kStr2417_Type).c_str(), kvoRect(160, 30, 225, 50))));
    if (!m_noteText)
        m_noteText = static_cast<kvoTextControl*>(
            add(new kvoTextControl(_pDlg, unsigned(-1), 0, "", kvoRect(160, 75, 320, 90))));
    if (!m_center)
        m_center = static_cast<kvoCheckBtnControl*>(add(
            new kvoCheckBtnControl(_pDlg, unsigned(-1), 0, SS_Text(kStr5580_CentreImage).c_str(),
                                   kvoRect(160, 105, 320, 120), nullptr)));
    if (!m_centerText)
        m_centerText = static_cast<kvoTextControl*>(
            add(new kvoTextControl(_pDlg, unsigned(-1), 0, SS_Text(kStr5581_OnStartPoint).c_str(),
                                   kvoRect(178, 120, 320, 135))));
    if (!m_workPlane)
        m_workPlane = static_cast<kvoCheckBtnControl*>(add(new kvoCheckBtnControl(
            _pDlg, unsigned(-1), 0, SS_Text(kStr5582_StartAtWorkPlane).c_str(),
            kvoRect(160, 135, 320, 150), nullptr)));
    if (!m_workPlaneText)
        m_workPlaneText = static_cast<kvoTextControl*>(add(
            new kvoTextControl(_pDlg, unsigned(-1), 0, SS_Text(kStr5583_AndNotModelOrigin).c_str(),
                               kvoRect(178, 150, 320, 165))));
    if (!m_types) {
        m_types = static_cast<kvoDropDownControl*>(
            add(new kvoDropDownControl(_pDlg, kTypeList, 0, kvoRect(160, 50, 275, 530))));
        if (m_types)
            for (const char* name : kFormatNames)
                m_types->AddItem(name, 0);
    }
    if (m_types) m_types->SetCurItem("BMP");
    // Each activation starts again at BMP, so the list and m_format agree. RestoreSettings follows
    // once the boxes exist, since it sets their ticks.
    ChooseFormat("BMP");
    RestoreSettings();
    for (kvoControl* c :
         {static_cast<kvoControl*>(m_typeLabel), static_cast<kvoControl*>(m_noteText),
          static_cast<kvoControl*>(m_center), static_cast<kvoControl*>(m_centerText),
          static_cast<kvoControl*>(m_workPlane), static_cast<kvoControl*>(m_workPlaneText),
          static_cast<kvoControl*>(m_types)})
        if (c) c->Show(1);
    return 1;
}

short kvoBMPFilterC::Deactivate() {
    if (!_pDlg) return 0;
    if (_importMode)
        for (kvoControl* c :
             {static_cast<kvoControl*>(m_typeLabel), static_cast<kvoControl*>(m_noteText),
              static_cast<kvoControl*>(m_center), static_cast<kvoControl*>(m_centerText),
              static_cast<kvoControl*>(m_workPlane), static_cast<kvoControl*>(m_workPlaneText),
              static_cast<kvoControl*>(m_types)})
            if (c) c->Show(0);
    return kvoFileFilterC::Deactivate();
}

void kvoBMPFilterC::DispatchEvent(unsigned controlId, kvoEvent& event) {
    if (!_pDlg) return;
    const unsigned reason = unsigned(event.Reason());
    // Until OK is pushed the two members keep their values, so a tick alone changes nothing. OK is
    // not marked as handled here, unlike a choice in the type list.
    if (controlId == SYS_OID_OK && reason == kFilterPushReason) {
        // The boxes are read when importing.
        if (m_center) ImageCenter = m_center->IsChecked() != 0;
        if (m_workPlane) WorkPlaneStartPoint = m_workPlane->IsChecked() != 0;
        return;
    }
    if (controlId != kTypeList || reason != kComboReason || !m_types) return;
    char text[256] = {};
    unsigned index = 0;
    ChooseFormat(m_types->GetCurItem(&index, text, short(sizeof text)) ? text : nullptr);
    event.SetHandled();
}

void kvoBMPFilterC::SaveSettings() {
    if (!_pDlg || !_importMode || SettingsFile().empty()) return;
    IniFile ini(SettingsFile(), true);
    ini.PutBool(_pSection, "WorkPlaneStartPoint", WorkPlaneStartPoint);
    ini.PutBool(_pSection, "ImageCenter", ImageCenter);
}

void kvoBMPFilterC::RestoreSettings() {
    if (!_pDlg || !_importMode || SettingsFile().empty()) return;
    {
        // The inner block ends the IniFile's life before the controls are touched. Both switches
        // default to on when their key is missing.
        IniFile ini(SettingsFile(), false);
        WorkPlaneStartPoint = ini.GetBool(_pSection, "WorkPlaneStartPoint", true);
        ImageCenter = ini.GetBool(_pSection, "ImageCenter", true);
    }
    if (m_center) m_center->SetChecked(ImageCenter ? 1 : 0);
    if (m_workPlane) m_workPlane->SetChecked(WorkPlaneStartPoint ? 1 : 0);
}

std::span<const short> FILE_RasterTypes() {
    return kRasterTypes;
}

bool FILE_IsRasterType(short type) {
    return std::find(std::begin(kRasterTypes), std::end(kRasterTypes), type) !=
           std::end(kRasterTypes);
}

short FILE_RasterTypeOfBytes(unsigned char const* bytes, size_t n) {
    if (!bytes) return -1;
    // The length test comes before memcmp, so a short buffer is not read past its end: with n = 2
    // even the three-byte JPEG signature cannot match.
    for (Signature const& s : kSignatures)
        if (n >= s.at + s.length && std::memcmp(bytes + s.at, s.bytes, s.length) == 0)
            return s.type;
    return -1;
}

short FILE_RasterTypeOfFile(const char* path) {
    if (!path) return -1;
    // Sixteen bytes cover the table, whose longest signature is ten bytes at offset 0; one
    // reaching further would need a bigger buffer to match.
    unsigned char head[16] = {};
    size_t n = 0;
    if (std::FILE* f = std::fopen(path, "rb")) {
        n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    } else {
        return -1;
    }
    const short bySignature = FILE_RasterTypeOfBytes(head, n);
    // Contents win over the name: PNG bytes in a file called photo.jpg give 69.
    if (bySignature >= 0) return bySignature;
    const char* slash = std::strrchr(path, '/');
    // Searching from the last slash keeps a dot in a folder name from counting: /a.b/scan has no
    // extension and gives -1.
    const char* dot = std::strrchr(slash ? slash : path, '.');
    if (!dot) return -1;
    const short byExtension = FILE_ExtToType(dot + 1);
    return FILE_IsRasterType(byExtension) ? byExtension : -1;
}

PictClass* FILE_ReadRasterPicture(const char* path) {
    // The type test comes first, so no picture is built for a file that is not recognised as an
    // image. The caller owns the picture returned.
    if (!path || FILE_RasterTypeOfFile(path) < 0) return nullptr;
    auto* picture = new (std::nothrow) PictClass(path, false);
    if (picture && picture->Invalid()) {
        delete picture;
        return nullptr;
    }
    return picture;
}
