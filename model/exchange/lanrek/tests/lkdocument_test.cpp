// The document stream: a whole file written the way the export writes it and read back the
// way the import reads it.

#include "lkfixture.h"

#include "model/exchange/lanrek/lkdocument.h"

using namespace lktest;

namespace {

// Writes one model with the given number of lines, then one sheet with one view. The reader below
// repeats the same order: version, prolog, model count, model head, objects, sheet count, sheet
// head, view, sheet tail. A step moved on one side alone would make the reader take one part's
// bytes for another's.
void WriteDocument(io_buf* io, int objects) {
    ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
    lkDocProlog prolog;
    prolog.title.Set("/drawings/part.ln6");
    prolog.registration[0].texts[0].Set("Quillmark");
    prolog.registration[1].time = 123456;
    lkDocProlog* p = &prolog;
    EXPECT_GE(lkDocPrologIO(p, io), 0);
    int32_t models = 1;
    ioFormat(io, "i", &models);
    lkDocModel model;
    model.objectCount = objects;
    EXPECT_GE(lkModelHeadIO(&model, io), 0);
    // The model head has already given the count, so exactly that many records must follow. Each
    // line ends at x equal to its index, which tells the records apart: of three, the last ends at
    // (2, 0, 0).
    for (int i = 0; i < objects; ++i) {
        lkLine line;
        line.end[0] = i;
        objWrite(line, io);
    }
    int32_t sheets = 1;
    ioFormat(io, "i", &sheets);
    lkDocSheet sheet;
    EXPECT_GE(lkSheetHeadIO(&sheet, io), 0);
    lkDocView view;
    view.title.Set("View 1");
    view.scale = 0.5;
    EXPECT_GE(lkViewIO(&view, io), 0);
    EXPECT_GE(lkSheetTailIO(&sheet, io), 0);
}

} // namespace

// The same IO functions serve both directions, with the stream deciding whether a field is stored
// or filled. Fields that WriteDocument leaves alone go out with their defaults, so many of the
// values expected here, such as "Sheet 1", are defaults that have travelled through the file.
TEST(LkDocument, WrittenAndReadBack) {
    ScratchFolder folder;
    const std::string path = folder.File("doc.lnr");
    ASSERT_EQ(WriteLegacy(path, [](io_buf* io) { WriteDocument(io, 3); }), 1);

    RecordingDrawing d;
    io_buf* io = nullptr;
    ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ, &d), 1);
    EXPECT_EQ(ioVersion(io, LKC_FILE, 0), 14);
    lkDocProlog prolog;
    ASSERT_GE(lkDocPrologIO(&prolog, io), 0);
    EXPECT_STREQ(prolog.title.get(), "/drawings/part.ln6");
    int32_t models = 0;
    ioFormat(io, "i", &models);
    EXPECT_EQ(models, 1);
    lkDocModel model;
    // The title is cleared first, so that "Model 1" can only come from the stream. The sheet's
    // view count and the view's scale are zeroed before their reads for the same reason.
    model.title.Set(nullptr);
    ASSERT_GE(lkModelHeadIO(&model, io), 0);
    EXPECT_STREQ(model.title.get(), "Model 1");
    EXPECT_EQ(model.objectCount, 3);
    int status = 0;
    for (int i = 0; i < model.objectCount; ++i)
        EXPECT_EQ(objRead(io, &status), LKC_LINE);
    ASSERT_EQ(d.objects.size(), 3u);
    ExpectPoint(d.Get<lkLine>(2)->end, 2, 0, 0);
    int32_t sheets = 0;
    ioFormat(io, "i", &sheets);
    EXPECT_EQ(sheets, 1);
    lkDocSheet sheet;
    sheet.viewCount = 0;
    ASSERT_GE(lkSheetHeadIO(&sheet, io), 0);
    EXPECT_STREQ(sheet.title.get(), "Sheet 1");
    EXPECT_EQ(sheet.viewCount, 1);
    EXPECT_EQ(sheet.window[2], 640);
    lkDocView view;
    view.scale = 0;
    ASSERT_GE(lkViewIO(&view, io), 0);
    EXPECT_STREQ(view.title.get(), "View 1");
    EXPECT_EQ(view.scale, 0.5);
    EXPECT_EQ(view.frame[1], 4.5885416666667);
    EXPECT_EQ(view.matrices[0][11], -3);
    EXPECT_EQ(view.matrices[1][11], 3);
    EXPECT_EQ(view.displayReals[1], 50.0);
    ASSERT_GE(lkSheetTailIO(&sheet, io), 0);
    EXPECT_EQ(sheet.toWindow[3], 640.5);
    EXPECT_EQ(sheet.fromWindow[5], -1.0 / 96);
    EXPECT_EQ(sheet.page[3], -5.5);
    // The end marker follows.
    objRead(io, &status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(ioDamaged(io));
    ioClose(io);
}

TEST(LkDocument, OlderVersionsAndTheVariableList) {
    // Document version 9: 64-byte titles, a variable list of two records before "$END".
    Bytes stream;
    std::string title = "old title";
    title.resize(64, '\0');
    // Old titles take a fixed 64 bytes, padded with zeros, where newer documents store a counted
    // string. A short text such as "saved" still moves the stream on by 64 bytes.
    auto field = [](Bytes& b, std::string text) {
        text.resize(64, '\0');
        for (char c : text)
            b.raw({static_cast<unsigned char>(c)});
    };
    field(stream, title);
    stream.I(5).I(45).I(640).I(480); // V > 3
    stream.I(0);                     // one blob of no bytes
    stream.I(1);                     // one saved view
    field(stream, "saved");
    stream.I(1).R(0).R(0).R(0).R(0).V(0, 0, 0).V(0, 0, 0);
    stream.I(1); // one model
    field(stream, "Model A");
    stream.I(1); // with a variable list
    stream.record(0, Bytes().C("$PENWEIGHTS").I(8));
    stream.record(0, Bytes().C("$OTHER").raw({1, 2, 3}));
    stream.record(0, Bytes().C("$END"));
    stream.I(0); // no objects (no work planes before version 10)
    ScratchFolder folder;
    const std::string path = folder.File("old.lnr");
    WriteBytes(path, LegacyFile(stream.endMarker(), {{"file", 9}}));
    io_buf* io = nullptr;
    ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ), 1);
    lkDocProlog prolog;
    ASSERT_GE(lkDocPrologIO(&prolog, io), 0);
    EXPECT_STREQ(prolog.title.get(), "old title");
    int32_t models = 0;
    ioFormat(io, "i", &models);
    ASSERT_EQ(models, 1);
    lkDocModel model;
    ASSERT_GE(lkModelHeadIO(&model, io), 0);
    EXPECT_STREQ(model.title.get(), "Model A");
    // This is the flag stored ahead of the list, not the number of records in it, which is two
    // here.
    EXPECT_EQ(model.variables, 1);
    EXPECT_EQ(model.objectCount, 0);
    // Meeting the end marker at once shows that the model head consumed the whole variable list,
    // "$END" included, and the object count after it. A byte too many or too few would leave the
    // reader elsewhere.
    int status = 0;
    objRead(io, &status);
    EXPECT_EQ(status, -1);
    ioClose(io);
}

// Each stream is sound up to one count or size that promises far more than the few bytes left in
// the file. The prolog has to answer -1 and mark the stream as damaged.
TEST(LkDocument, DamagedCountsInTheStream) {
    // Version 15: the title, two empty class-95 records, four shorts, then the blobs.
    Bytes head;
    head.S("t").I(0).I(0).I(0).I(0).I(5).I(45).I(640).I(480);
    // The first case has one blob claiming 1048576 bytes, the second claims 1048576 blobs, and the
    // third has no blobs but 900000 saved views.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"blob", Bytes().add(head).I(1).I(1 << 20)},
        {"blob count", Bytes().add(head).I(1 << 20)},
        {"saved views", Bytes().add(head).I(0).I(900000)},
    };
    for (const auto& [what, stream] : cases) {
        ScratchFolder folder;
        const std::string path = folder.File("bad.lnr");
        WriteBytes(path, LegacyFile(Bytes().add(stream).endMarker(), {{"file", 15}}));
        io_buf* io = nullptr;
        ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ), 1) << what;
        lkDocProlog prolog;
        EXPECT_EQ(lkDocPrologIO(&prolog, io), -1) << what;
        EXPECT_TRUE(ioDamaged(io)) << what;
        ioClose(io);
    }
}
