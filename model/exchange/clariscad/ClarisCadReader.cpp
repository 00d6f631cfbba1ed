/*
 * Runs an import from path to report: the file image is read and parsed, and only after both
 * succeed are layers and objects converted and put into the drawing. The converted entities go
 * into the global thelist, and the losses counted by the image and the converter are combined in
 * one report at the end. A separate check recognises the format from a file's first bytes.
 */
#include "model/exchange/clariscad/ClarisCadReader.h"

#include "foundation/applog/msglog.h"
#include "model/entities/entlist.h"
#include "model/entities/pwapi.h"
#include "model/exchange/clariscad/ClarisCadFile.h"
#include "model/exchange/clariscad/ClarisToKvoConverter.h"
#include "model/exchange/importreport.h"
#include "platform/system/sys_alert.h"

namespace {

constexpr const char* kTitle = "Claris CAD";

// The file image is the global one only while the import runs.
class CurrentFile {
public:
    explicit CurrentFile(ClarisCADFile* file) { clarisFile = file; }
    ~CurrentFile() { clarisFile = nullptr; }
    CurrentFile(const CurrentFile&) = delete;
    CurrentFile& operator=(const CurrentFile&) = delete;
};

// Always returns 0, so Read can log, alert and refuse in one return statement.
short Refuse(const char* what, const std::string& why, const char* file, int line) {
    const std::string text = why.empty() ? std::string(what) : std::string(what) + ": " + why;
    MSGLOG_AddErrorMsg(text.c_str(), file, line);
    SYS_AlertDialog(1, text.c_str(), kTitle);
    return 0;
}

std::string FileName(const char* path) {
    const std::string p = path ? path : "";
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

} // namespace

short ClarisCadReader::Read(const char* path) {
    ClarisCADFile image(path);
    // Declared after image, so it is destroyed first: clarisFile is null again before the image
    // goes away, on the refusing returns too.
    CurrentFile current(&image);
    if (!image.Read(path))
        return Refuse("Claris CAD file reading failed", image.error(), __FILE__, __LINE__);
    if (!image.Parse())
        return Refuse("Claris CAD file parsing failed", image.error(), __FILE__, __LINE__);

    ClarisToKvoConverter converter;
    std::vector<long> values;
    converter.ConvertLayerList(image.db.layers, values);
    for (long value : values) {
        const std::string name = STR_ToString(value);
        short id = -1;
        // Creation is tried only when the name lookup gives a nonzero result. A failed creation is
        // logged and the import goes on.
        if (pw_layerId(name.c_str(), &id) != 0 && pw_layerCreate(name.c_str(), 1, 0, 255) != 0)
            MSGLOG_AddErrorMsg("Cannot create Claris CAD layer", __FILE__, __LINE__);
    }
    ClarisEntityList made;
    converter.ConvertList(image.db.objects, made);
    if (thelist)
        for (EntData* e : made)
            thelist->Insert(e);

    // One alert counts every object that did not arrive, by why, then names those it can.
    FILE_ImportReport report(kTitle);
    report.Found(image.found());
    for (const auto& [kind, n] : image.droppedBy())
        report.LeftOut(kind, n);
    report.LeftOut("objects of unknown kinds", image.unread());
    report.LeftOut("objects that could not be made", converter.Failed());
    // Losses are taken off the total: 10 found with 2 dropped, 1 unread and 1 failed gives 6 made.
    report.Made(image.found() - long(image.dropped().size()) - image.unread() - converter.Failed());
    for (const std::string& line : image.dropped()) {
        MSGLOG_AddErrorMsg(line.c_str(), __FILE__, __LINE__);
        report.Note(line);
    }
    if (image.unreached() > 0)
        report.Note("\"" + FileName(path) + "\": its last " + STR_ToString(image.unreached()) +
                    " bytes lie past what its database lays out and were not read");
    report.Tell();
    return 1;
}

bool CLARIS_LooksLikeClaris(const std::string& head) {
    auto at = [&](size_t i) {
        // The length test comes first, so a head shorter than 132 bytes can match only at byte 0.
        return head.size() >= i + 4 &&
               FileHdr::IsMagic(reinterpret_cast<const unsigned char*>(head.data() + i));
    };
    return at(0) || at(128);
}
