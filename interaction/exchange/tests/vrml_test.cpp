// The VRML filter and writer: the text written, byte for byte where it is short, the units,
// versions, lights, colours and the failures that keep the old file.

#include "foundation/basics/replacefile.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/exchange/vrmlfilter.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/entities/mesh.h"
#include "model/views/light.h"

#include <string>

namespace {

// Write goes straight to VRML_WriteVersion, past the filter and its dialog, so most tests check
// the writer alone. The filter, its settings and the dialog have their own tests near the end.
class Vrml : public FilterTest {
protected:
    // One facet through the points (3 or 4) of a mesh in pen colour rgb.
    MeshClass* AddFacet(std::vector<Pt3D> pts, RGB8 rgb = RGB8{255, 128, 0}) {
        // The points are a copy of the caller's, and their number decides between a triangle and a
        // quadrilateral.
        auto* mesh = new MeshClass(pts.data(), long(pts.size()));
        mesh->m_flags.pen.SetRGB(rgb);
        thelist->Insert(mesh);
        return mesh;
    }
    // A nonzero version1 asks for VRML 1.0 and 0 for 2.0. Mode 2 writes the whole drawing, mode 3
    // the selection. Each call replaces the same file, so keep the returned text if two results
    // are to be compared.
    std::string Write(short version1, short mode = 2) {
        const std::string path = Path("out.wrl");
        EXPECT_EQ(VRML_WriteVersion(path.c_str(), mode, version1), 1);
        return Read(path);
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // Searches on from one character after each hit, so overlapping matches would count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Vrml, Version1QuadrilateralIsWrittenByteForByte) {
    AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)});
    // Any change of blanks, tabs or decimals in the writer shows here. The colour 128 becomes 128
    // / 255 = 0.5020 with four decimals, and coordinates are padded to eight columns, which leaves
    // a blank in front of 0.00000.
    EXPECT_EQ(Write(1), "#VRML V1.0 ascii\n"
                        "#\n"
                        "# created by: Murtov Lanrek Quillmark Mac Sorvel 2D/3D\n"
                        "#\n"
                        "Separator\n"
                        "{\n"
                        "\tSeparator\n"
                        "\t{\n"
                        "\t\tMaterial\n"
                        "\t\t{\n"
                        "\t\t\tdiffuseColor 1.0000 0.5020 0.0000\n"
                        "\t\t}\n"
                        "\t\tCoordinate3\n"
                        "\t\t{\n"
                        "\t\t\tpoint [ 0.00000  0.00000  0.00000,\n"
                        "\t\t\t\t\t 1.00000  0.00000  0.00000,\n"
                        "\t\t\t\t\t 1.00000  1.00000  0.00000,\n"
                        "\t\t\t\t\t 0.00000  1.00000  0.00000]\n"
                        "\t\t}\n"
                        "\t\tNormal\n"
                        "\t\t{\n"
                        "\t\t\tvector [ 0.00000  0.00000  1.00000,\n"
                        "\t\t\t\t\t 0.00000  0.00000  1.00000,\n"
                        "\t\t\t\t\t 0.00000  0.00000  1.00000,\n"
                        "\t\t\t\t\t 0.00000  0.00000  1.00000]\n"
                        "\t\t}\n"
                        "\t\tIndexedFaceSet\n"
                        "\t\t{\n"
                        "\t\t\tcoordIndex [0, 1, 2, 3, -1]\n"
                        "\t\t\tnormalIndex [0, 1, 2, 0, -1]\n"
                        "\t\t}\n"
                        "\t}\n"
                        "}\n");
}

TEST_F(Vrml, Version2TriangleWithBackgroundAndColour) {
    // The background is written as fractions of 255: 51 / 255 = 0.2.
    prefs->m_color->m_background = RGB8{0, 51, 255};
    AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    const std::string text = Write(0);
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8\n#\n# created by: Murtov Lanrek ", 0), 0u);
    EXPECT_NE(text.find("Background\n{\n\tskyColor [ 0.000000 0.200000 1.000000 ]\n}\n"),
              std::string::npos);
    // The same pen colour as in version 1, but with six decimals: 128 / 255 = 0.501961.
    EXPECT_NE(text.find("diffuseColor 1.000000 0.501961 0.000000 specularColor"),
              std::string::npos);
    EXPECT_NE(text.find("\tgeometry IndexedFaceSet \n\t{\n\t\tccw    TRUE\n\t\tconvex TRUE\n"
                        "\t\tsolid  FALSE\n\t\tcoordIndex\n\t\t[\n\t\t\t0, 1, 2, -1\n\t\t]\n"),
              std::string::npos)
        << "a triangle's fourth index -1 ends it";
    // Normal indices and Separator nodes belong to the version 1 text and must not leak into this
    // one.
    EXPECT_EQ(text.find("normalIndex"), std::string::npos);
    EXPECT_EQ(text.find("Separator"), std::string::npos);
}

TEST_F(Vrml, VerticesTakeTheLengthUnitLightLocationsStayInInches) {
    prefs->m_units->m_unitType = 4; // millimetres
    AddFacet({Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)});
    auto* lamp = new LightClass(kLightPoint, Pt3D(1, 2, 3), Pt3D(0, 0, -1), 0.5);
    thelist->Insert(lamp);
    const std::string text = Write(1);
    // The corners at 1 and 2 come out as 25.4 and 50.8. These fill the eight columns, so no blank
    // follows the bracket here.
    EXPECT_NE(text.find("point [25.40000  0.00000  0.00000,\n\t\t\t\t\t50.80000"),
              std::string::npos);
    EXPECT_NE(text.find("\tPointLight\n\t{\n\t\ton\t\tTRUE\n\t\tintensity\t0.5000\n"),
              std::string::npos);
    // The lamp at 1, 2, 3 keeps these numbers although the unit is millimetres.
    EXPECT_NE(text.find("\t\tlocation\t1.0000 2.0000 3.0000\n"), std::string::npos);
    EXPECT_EQ(text.find("\t\tdirection"), std::string::npos) << "a point light has none";
    // The unit is shared state; other tests here expect coordinates as they were entered.
    prefs->m_units->m_unitType = 1;
}

// The lamp is not selected, and the export is of the selection, so a light that appears shows that
// lights ignore the selection.
TEST_F(Vrml, LightsOnlyInVersion1ByKindEvenWhenNotSelected) {
    struct Case {
        unsigned char kind;
        const char* node; // null: skipped
        bool direction, location;
    };
    // A distant light has a direction but no place, a point light the reverse, and a spot light
    // both. Ambient light gives no node at all.
    for (const Case c : {Case{kLightDistant, "\tDirectionalLight\n", true, false},
                         Case{kLightPoint, "\tPointLight\n", false, true},
                         Case{kLightSpot, "\tSpotLight\n", true, true},
                         Case{kLightAmbient, nullptr, false, false}}) {
        SCOPED_TRACE(int(c.kind));
        // Empties the list so that the lamp and mesh of the previous kind do not add to the
        // counts.
        thelist->FreeList(1);
        MeshClass* mesh = AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
        // One mesh has to be selected, or mode 3 would refuse to write anything.
        mesh->m_flags.selected = 1;
        thelist->Insert(new LightClass(c.kind, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.75));
        const std::string v1 = Write(1, 3);
        if (c.node) {
            EXPECT_EQ(Count(v1, c.node), 1u);
            EXPECT_EQ(Count(v1, "\t\tdirection\t"), c.direction ? 1u : 0u);
            EXPECT_EQ(Count(v1, "\t\tlocation\t"), c.location ? 1u : 0u);
        }
        // Counts nodes of whatever kind, so a light written under the wrong name is caught too,
        // and so is an ambient one.
        EXPECT_EQ(Count(v1, "Light\n"), c.node ? 1u : 0u);
        EXPECT_EQ(Count(Write(0, 3), "Light"), 0u);
    }
}

TEST_F(Vrml, SelectedOnlyWritesTheSelectedAndRefusesAnEmptySelection) {
    MeshClass* a = AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    AddFacet({Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(5, 1, 0)});
    // Each mesh gives one Shape node, so the count tells how many were written.
    EXPECT_EQ(Count(Write(0, 2), "Shape\n"), 2u);
    a->m_flags.selected = 1;
    EXPECT_EQ(Count(Write(0, 3), "Shape\n"), 1u);

    a->m_flags.selected = 0;
    const std::string path = Path("out.wrl");
    // Replaces what the calls above wrote, so that a file touched by the refused export can be
    // told from one left alone.
    WriteBytes(path, "old file");
    boxes.clear();
    EXPECT_EQ(VRML_WriteVersion(path.c_str(), 3, 1), 0);
    EXPECT_EQ(Read(path), "old file") << "nothing selected leaves the old file";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Vrml, AFailingWriteOrFolderKeepsTheOldFileAndNamesIt) {
    AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    const std::string path = Path("out.wrl");
    struct Case {
        const char* what;
        std::string target;
        bool failWrites;
    };
    // The second case aims at a folder that does not exist, so its target differs from the old
    // file; the message must name the target that was asked for.
    for (const Case& c :
         {Case{"failing write", path, true}, Case{"missing folder", Path("gone/out.wrl"), false}}) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, "old file");
        boxes.clear();
        // The hook is global and is removed after the call in each round, so that the second case
        // fails because of its folder and not because of the probe.
        if (c.failWrites) FILE_ReplacingWriteProbe() = [](size_t) { return false; };
        EXPECT_EQ(VRML_WriteVersion(c.target.c_str(), 2, 1), 0);
        FILE_ReplacingWriteProbe() = nullptr;
        EXPECT_EQ(Read(path), "old file");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.target), std::string::npos);
    }
}

TEST_F(Vrml, FilterVersionPageAndSettingsPerTagLine) {
    // For I-DEAS the stored and the restored values differ on purpose: 1 is saved, but the page
    // shows 0 with the version 1 button disabled.
    struct Case {
        const char* tag;
        short stored;   // ExportFormat saved by the first filter
        short restored; // what a fresh filter shows
        bool v1Enabled;
    };
    for (const Case c : {Case{"*.WRL", 0, 0, true}, Case{"I-DEAS", 1, 0, false}}) {
        SCOPED_TRACE(c.tag);
        {
            // Each filter gets its own page, so the buttons found by number belong to the filter
            // under test, and the second can learn the choice from the saved settings alone.
            kvoCtlPage first(dialog.get(), 10, "first", 0);
            kvoVRMLFilterC f(dialog.get(), 0, &first, c.tag);
            ASSERT_EQ(f.Activate(0), 1);
            // This also holds in the second round, although the first has saved 0 for "*.WRL": the
            // entries do not share their stored format.
            EXPECT_EQ(f.ExportFormat, 1) << "a fresh settings file: VRML 1.0";
            auto* v1 = static_cast<kvoRadioBtnControl*>(first.FindControl(1400));
            auto* v2 = static_cast<kvoRadioBtnControl*>(first.FindControl(1401));
            ASSERT_TRUE(v1 && v2);
            // Setting the buttons does not store anything; the event below has the filter take
            // over their state, and SaveSettings then writes it.
            v1->SetChecked(c.stored);
            v2->SetChecked(!c.stored);
            kvoEvent ok = Event(0x500);
            f.DispatchEvent(98, ok);
            f.SaveSettings();
        }
        kvoCtlPage second(dialog.get(), 11, "second", 0);
        kvoVRMLFilterC g(dialog.get(), 0, &second, c.tag);
        ASSERT_EQ(g.Activate(0), 1);
        auto* v1 = second.FindControl(1400);
        EXPECT_EQ(static_cast<kvoRadioBtnControl*>(v1)->IsChecked(), c.restored);
        EXPECT_EQ(Enabled(v1), c.v1Enabled);
        EXPECT_EQ(g.Activate(1), 0) << "no import page";
    }
    // The two labels keep their own sections.
    kvoVRMLFilterC wrl(dialog.get(), 0, page.get(), "*.WRL");
    // The I-DEAS round saved 1 after this entry's 0, and the 0 must have survived.
    wrl.RestoreSettings();
    EXPECT_EQ(wrl.ExportFormat, 0);
    kvoVRMLFilterC think(dialog.get(), 0, page.get(), "Think3");
    think.RestoreSettings();
    // 1 is both the value of a fresh settings file and the one the I-DEAS round saved.
    EXPECT_EQ(think.ExportFormat, 1);
}

TEST_F(Vrml, TheIdeasEntryExportsVersion2WhateverIsStored) {
    AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    for (const char* tag : {"I-DEAS", "Think3", "*.WRL"}) {
        SCOPED_TRACE(tag);
        kvoVRMLFilterC f(nullptr, 0, nullptr, tag);
        // Version 1 is asked for in each round, but just "*.WRL" obeys; I-DEAS and Think3 write
        // 2.0 regardless.
        f.ExportFormat = 1;
        FileNameSpec target(Path("f.wrl").c_str());
        ASSERT_EQ(f.Export(target), 1);
        const bool v2 = Read(Path("f.wrl")).rfind("#VRML V2.0", 0) == 0;
        EXPECT_EQ(v2, std::string(tag) != "*.WRL");
    }
}

TEST_F(Vrml, TheDialogRewritesLineEndsOnlyInAFileItsExportWrote) {
    AddFacet({Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    // The trailing underscore is needed because export is a C++ keyword.
    kvoImportExportDlgC export_(nullptr, 0, 0, 0);
    ASSERT_TRUE(export_.Choose("*.WRL"));
    const std::string path = Path("dialog.wrl");
    ASSERT_TRUE(export_.ExportToFile(path.c_str()));
    const std::string written = Read(path);
    EXPECT_NE(written.find("#VRML V1.0 ascii\r\n"), std::string::npos) << "CR LF by default";
    // Compares the first line end before a #: the opening line has 16 characters, so the CR is at
    // 16 and the LF at 17, one further on. A bare LF there would break the equality.
    EXPECT_EQ(written.find("\n#"), written.find("\r\n#") + 1) << "no bare line feed";

    // The old text ends in a bare LF, so a line-end rewrite after the failed export would show up
    // as a change.
    WriteBytes(path, "an older file\n");
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    EXPECT_FALSE(export_.ExportToFile(path.c_str()));
    FILE_ReplacingWriteProbe() = nullptr;
    EXPECT_EQ(Read(path), "an older file\n") << "a failed export rewrites nothing";
}

#ifdef QM_VRML_ORACLE
// What Coin reads from the file: "name value" lines.
std::string Oracle(const std::string& path) {
    std::string out;
    // The oracle's library keeps its field types for the process's life: no leak check there.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 " + std::string(QM_VRML_ORACLE) + " '" + path + "' 2>&1";
    // If the program cannot be started the result stays empty, which matches none of the expected
    // texts.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        // A nonzero exit adds a line, so a crash after the right output still fails the
        // comparison.
        if (pclose(p) != 0) out += "failed\n";
    }
    return out;
}

TEST_F(Vrml, CoinReadsBothVersions) {
    // In millimetres the expected size is 2, 3 and 4 times 25.4, that is 50.8, 76.2 and 101.6. The
    // depth comes from the second mesh, which lies at z = 4.
    prefs->m_units->m_unitType = 4;
    AddFacet({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0), Pt3D(0, 3, 0)});
    AddFacet({Pt3D(0, 0, 4), Pt3D(2, 0, 4), Pt3D(0, 3, 4)});
    thelist->Insert(new LightClass(kLightDistant, Pt3D(0, 0, 9), Pt3D(0, 0, -1), 0.8));
    struct Case {
        short version1;
        const char* expected;
    };
    // The quadrilateral counts as one face, so both versions have two. The light is reported for
    // version 1 alone, since version 2 leaves lights out.
    for (const Case c : {Case{0, "vrml2faces 2\nvrml1faces 0\ndirectionallights 0\n"
                                 "size 50.8000 76.2000 101.6000\n"},
                         Case{1, "vrml2faces 0\nvrml1faces 2\ndirectionallights 1\n"
                                 "size 50.8000 76.2000 101.6000\n"}}) {
        SCOPED_TRACE(c.version1);
        const std::string path = Path("coin.wrl");
        ASSERT_EQ(VRML_WriteVersion(path.c_str(), 2, c.version1), 1);
        EXPECT_EQ(Oracle(path), c.expected);
        // With the line ends a dialog may choose.
        kvoVRMLFilterC f(nullptr, 0, nullptr, "*.WRL");
        // Rewrites the file just written with CR LF ends, in place, so it has to follow the first
        // reading. The result must be the same for both kinds of line end.
        ASSERT_EQ(f.PostAscii(path.c_str(), "\r\n", 0), 1);
        EXPECT_EQ(Oracle(path), c.expected);
    }
    prefs->m_units->m_unitType = 1;
}
#endif

} // namespace
