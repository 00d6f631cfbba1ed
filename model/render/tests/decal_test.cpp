// Decals: the mode tables and setters, placement and outlines, the record through whole drawing
// files, undo, the decal files and the mask and logo split from an image.
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entsnap.h"
#include "model/entities/generic.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/snap_recorder.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/tests/native_fixture.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/kvorenderdecal.h"
#include "model/undo/undo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

double Dist(const Pt3D& a, const Pt3D& b) {
    const Pt3D d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A lookup that finds no row answers 0. "Text" and "Auto" give that same 0 as a null name does, so
// 0 alone doesn't tell a caller which of these it passed.
TEST(DecalModes, TheTablesAreLookedUpByNameIgnoringCaseAndById) {
    struct Case {
        unsigned short (*toId)(const char*);
        const char* name;
        unsigned short id;
    };
    const Case cases[] = {
        {DECAL_WrapModeStrToId, "spherical", 4}, {DECAL_WrapModeStrToId, "NORMAL", 5},
        {DECAL_WrapModeStrToId, "Auto", 0},      {DECAL_MaskModeStrToId, "Text", 0},
        {DECAL_MaskModeStrToId, "stencil", 103}, {DECAL_LogoModeStrToId, "Color", 1003},
        {DECAL_CropModeStrToId, "tile", 2002},   {DECAL_CropModeStrToId, nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.toId(c.name), c.id) << (c.name ? c.name : "(null)");
    // The counts pin the size of each table. Row numbers start at 0, so with 5 wrap modes row 4 is
    // filled in and row 5 is refused. A mode added to a table needs its count raised here.
    DECAL_MODETXT row{};
    struct Rows {
        short (*get)(int, DECAL_MODETXT&);
        int count;
    };
    for (Rows r : {Rows{DECAL_GetCropModeData, 2}, Rows{DECAL_GetWrapModeData, 5},
                   Rows{DECAL_GetMaskModeData, 3}, Rows{DECAL_GetLogoModeData, 3}}) {
        EXPECT_EQ(r.get(r.count - 1, row), 1);
        EXPECT_EQ(r.get(r.count, row), 0) << "past the end";
    }
    // Four bytes hold three characters and the closing null, so "Cylindrical" comes back as "Cyl".
    // Called without a buffer, the function answers the whole name.
    char buf[4];
    EXPECT_STREQ(DECAL_WrapModeIdToStr(3, buf, sizeof buf), "Cyl") << "cut to the buffer";
    EXPECT_STREQ(DECAL_WrapModeIdToStr(3), "Cylindrical");
    EXPECT_EQ(DECAL_MaskModeIdToStr(102), nullptr) << "a text mask has no row";
}

// The document of NativeTest, with the base folders pointed into a scratch directory and the decal
// reader registered. TearDown clears the maker for ENT_DECAL and the folder overrides before the
// base class ends, so neither reaches the tests that run afterwards.
class Decals : public NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        root = scratch.Path();
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
        textures = root + "user/PhotoRender/Textures/";
        std::filesystem::create_directories(textures);
        // The folders are cached only after the overrides are set and the textures folder exists;
        // cached earlier, they could still name the places from before the override.
        FILE_CacheFolders(false);
        DECAL_RegisterReader();
        owner = Add<TestPoint>();
    }
    void TearDown() override {
        NATIVE_SetEntityMaker(ENT_DECAL, nullptr);
        FILE_OverrideBaseFolders("", "", "");
        NativeTest::TearDown();
    }
    // Sorts the document's entities by what the reader made of them: real decals go into the list
    // in document order, and records held as a GenericClass of source type 36 are counted in raw.
    // The count is reset first, so a caller may start it at any value.
    std::vector<kvoRenderDecal*> LiveDecals(int* raw = nullptr) const {
        std::vector<kvoRenderDecal*> out;
        if (raw) *raw = 0;
        for (EntData* e : Entities()) {
            if (auto* d = dynamic_cast<kvoRenderDecal*>(e)) out.push_back(d);
            if (auto* g = dynamic_cast<GenericClass*>(e); g && raw && g->m_sourceType == 36) ++*raw;
        }
        return out;
    }
    // A decal placed flat at (1, 2, 3) looking up, 2 wide and 1 high.
    kvoRenderDecal* Placed() {
        // The face id 7 and the parameters 0.25 and 0.75 are marks that later tests look for: the
        // undo and record tests compare them, and the damaged-record test searches the file's
        // bytes for the 7. Changing them here breaks those tests.
        auto* d = Add<kvoRenderDecal>();
        d->SetWidth(2);
        d->SetHeight(1);
        d->EditData().faceId = 7;
        d->EditData().u = 0.25;
        d->EditData().v = 0.75;
        // Both curvatures are 0, so the auto wrap stays planar. The check is an EXPECT because the
        // fatal ASSERT forms return without a value and can't be used in a function that returns
        // one.
        EXPECT_EQ(d->Regen(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 0, 0, 5), 1);
        return d;
    }
    ScratchDir scratch{"decals_"};
    std::string root, textures;
    EntData* owner = nullptr;
};

TEST_F(Decals, TheDefaultSizeFollowsTheLengthUnitAndSizesAreNeverTiny) {
    ASSERT_NE(prefs, nullptr);
    // The unit lives in the shared preferences, so it is kept here and put back after the loop.
    // The expected sizes are in inches whatever the unit: 10 / 25.4 is about 0.394 and 100 / 25.4
    // about 3.94.
    const short unit = prefs->m_units->m_unitType;
    struct Case {
        short unit;
        double inches;
    };
    for (Case c : {Case{1, 1.0}, Case{4, 10 / 25.4}, Case{6, 100 / 25.4}, Case{5, 1 / 2.54},
                   Case{2, 12.0}, Case{8, 36.0}}) {
        prefs->m_units->m_unitType = c.unit;
        // The decal is made after the unit is set, inside the loop, because its default size is
        // taken from the unit in force.
        kvoRenderDecal d;
        EXPECT_NEAR(d.GetWidth(), c.inches, 1e-12) << c.unit;
        EXPECT_NEAR(d.GetHeight(), c.inches, 1e-12) << c.unit;
        EXPECT_EQ(d.GetWrapMode(), DECAL_WRAP_PLANAR);
        EXPECT_EQ(d.Data().faceId, -1);
    }
    prefs->m_units->m_unitType = unit;
    kvoRenderDecal d;
    // Zero, a very small size and a negative one all read back as 1.0, so code that divides by the
    // width or height of a decal set this way doesn't meet a zero.
    for (double tiny : {0.0, 1e-4, -3.0}) {
        d.SetWidth(tiny);
        d.SetHeight(tiny);
        EXPECT_EQ(d.GetWidth(), 1.0) << tiny;
        EXPECT_EQ(d.GetHeight(), 1.0) << tiny;
    }
    // The wrap radius belongs to the placement: until Regen has given the decal its points,
    // setting it is refused, and the getters answer a radius of 1.0 and a normal along z.
    EXPECT_FALSE(d.SetWrapRadius(2)) << "no points yet";
    EXPECT_EQ(d.GetWrapRadius(), 1.0);
    EXPECT_TRUE(d.Normal() == Pt3D(0, 0, 1));
}

TEST_F(Decals, SettingTheSameModeAgainRecreatesItsShaderOnlyWhenForced) {
    kvoRenderDecal d;
    ASSERT_TRUE(d.SetMaskMode(DECAL_MASK_FACTOR, 0));
    // The address of the engine's shader shows whether it was recreated: setting the same mode
    // with the second argument 0 must keep the very same object.
    void* before = d.Mask()->GetShPtr();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(d.SetMaskMode(DECAL_MASK_FACTOR, 0));
    EXPECT_EQ(d.Mask()->GetShPtr(), before);
    EXPECT_TRUE(d.SetMaskMode(DECAL_MASK_FACTOR, 1));
    // Only the presence of a shader is checked after a forced set. A new object may be given the
    // address of the freed one, so comparing addresses would not be dependable here.
    EXPECT_NE(d.Mask()->GetShPtr(), nullptr);
    EXPECT_FALSE(d.SetMaskMode(DECAL_MASK_TEXT, 1)) << "no row";
    EXPECT_EQ(d.GetMaskMode(), DECAL_MASK_FACTOR);
    EXPECT_EQ(d.SetMaskAsFactor(0.25), 1);
    EXPECT_NEAR(d.GetMaskFactor(), 0.25, 1e-6);
    EXPECT_EQ(d.SetCropAsTile(0.1, 0.2), 1);
    // The fuzz is read back from the crop shader itself and not from the decal, which proves that
    // the second tile value, 0.2, reached the engine's argument.
    double fuzz = 0;
    EXPECT_TRUE(d.Crop()->GetArg("t fuzz", fuzz));
    EXPECT_NEAR(fuzz, 0.2, 1e-9);
    EXPECT_EQ(d.SetWrapAsShader(""), 0) << "a shader needs its class";
    ASSERT_EQ(d.SetLogoAsColor(RGB8(0, 0, 0)), 1);
    d.Color(RGB8(9, 8, 7));
    EXPECT_EQ(d.GetLogoAsColor(), RGB8(9, 8, 7)) << "the entity colour reaches the logo";
}

// A decal names its modes through the tables, and refuses a text mask, which the mask table
// has no row for: nothing of it is stored.
// A mode set by its name answers the name's id and leaves the decal in that mode; a name
// without a row answers 0 and changes nothing.
TEST_F(Decals, AModeIsSetByItsName) {
    // The setters and getters are overloaded, taking an id, a name or nothing; the pointer types
    // of these members choose the forms that are tested.
    struct Case {
        unsigned short (kvoRenderDecal::*set)(const char*);
        unsigned short (kvoRenderDecal::*get)() const;
        const char* name;
        unsigned short id;
    } const cases[] = {
        {&kvoRenderDecal::SetCropMode, &kvoRenderDecal::GetCropMode, "tile", DECAL_CROP_TILE},
        {&kvoRenderDecal::SetWrapMode, &kvoRenderDecal::GetWrapMode, "CYLINDRICAL",
         DECAL_WRAP_CYLINDRICAL},
        {&kvoRenderDecal::SetMaskMode, &kvoRenderDecal::GetMaskMode, "Stencil", DECAL_MASK_STENCIL},
        {&kvoRenderDecal::SetLogoMode, &kvoRenderDecal::GetLogoMode, "image", DECAL_LOGO_IMAGE},
        {&kvoRenderDecal::SetMaskMode, &kvoRenderDecal::GetMaskMode, "Text", 0},
        {&kvoRenderDecal::SetWrapMode, &kvoRenderDecal::GetWrapMode, "Auto", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoRenderDecal d;
        // The mode of a fresh decal is noted first because a refused name must leave it alone. For
        // "Stencil" the getter must then answer DECAL_MASK_STENCIL; for "Text" the setter answers
        // 0 and the getter must still answer this value.
        const unsigned short before = (d.*c.get)();
        EXPECT_EQ((d.*c.set)(c.name), c.id);
        EXPECT_EQ((d.*c.get)(), c.id ? c.id : before);
    }
}

TEST_F(Decals, ADecalNamesItsModesAndRefusesATextMask) {
    kvoRenderDecal d;
    // With a name, GetWrapMode only looks up an id and leaves the decal as it is; without
    // arguments it answers the decal's present mode.
    ASSERT_TRUE(d.SetWrapMode(d.GetWrapMode("spherical"), 0));
    EXPECT_STREQ(d.GetWrapModeStr(), DECAL_WrapModeIdToStr(d.GetWrapMode()));
    // With a buffer, the answer is the buffer itself, holding the first three characters and the
    // null; without one, it is the full text.
    char cut[4];
    EXPECT_EQ(d.GetWrapModeStr(cut, sizeof cut), cut);
    EXPECT_EQ(std::string(cut), std::string(d.GetWrapModeStr()).substr(0, 3));
    EXPECT_STREQ(d.GetMaskModeStr(DECAL_MASK_FACTOR, nullptr, 0),
                 DECAL_MaskModeIdToStr(DECAL_MASK_FACTOR));
    EXPECT_EQ(d.GetMaskModeStr(DECAL_MASK_TEXT, nullptr, 0), nullptr);
    EXPECT_EQ(d.GetLogoMode("no such mode"), 0);
    // A factor mask is set first, so that the refused text has a known mode to leave in place.
    ASSERT_TRUE(d.SetMaskAsFactor(0.5));
    EXPECT_EQ(d.SetMaskAsText("ACME", "data"), 0);
    EXPECT_EQ(d.GetMaskMode(), DECAL_MASK_FACTOR) << "the mode stays";
    EXPECT_STREQ(d.GetMaskText(), "");
    // The buffer starts with a character in it, so the empty result below shows that the call
    // wrote to it and did not simply leave it.
    char text[8] = "x";
    EXPECT_EQ(d.GetMaskText(text, sizeof text), text);
    EXPECT_STREQ(text, "");
    // SetMaskAsText refuses this mode, so the state is written straight into the data, as a record
    // that holds a text mask would leave it. The eight-byte buffer then takes seven characters of
    // "Stencil text", which is "Stencil".
    d.EditData().maskMode = DECAL_MASK_TEXT;
    std::snprintf(d.EditData().maskText, sizeof d.EditData().maskText, "%s", "Stencil text");
    EXPECT_STREQ(d.GetMaskText(text, sizeof text), "Stencil") << "a text read from a record";
}

TEST_F(Decals, AutoWrapChoosesTheModeAndRadiusFromTheCurvatures) {
    // The diagonal of the drawing, sqrt(36 + 64) = 10, is the measure for what counts as flat. A
    // sphere of curvature 1/4 has radius 4 and stays a sphere; one of curvature 1/12 has radius
    // 12, beyond the diagonal, and is wrapped as a plane, though its radius is still kept as 12.
    globals->m_extMin = Pt3D(0, 0, 0);
    globals->m_extMax = Pt3D(6, 8, 0); // a diagonal of 10
    struct Case {
        const char* what;
        double c1, c2;
        unsigned short mode;
        double radius;
    };
    const Case cases[] = {
        {"a plane", 0, 0, DECAL_WRAP_PLANAR, 2.0},
        {"a cylinder of radius 2", 0.5, 0, DECAL_WRAP_CYLINDRICAL, 2.0},
        {"the cylinder the other way", 0, -0.5, DECAL_WRAP_CYLINDRICAL, 2.0},
        {"a sphere of radius 4", 0.25, 0.25, DECAL_WRAP_SPHERICAL, 4.0},
        {"a sphere larger than the drawing", 1 / 12.0, 1 / 12.0, DECAL_WRAP_PLANAR, 12.0},
        {"a saddle of radii 1 and 20", 1, -1 / 20.0, DECAL_WRAP_CYLINDRICAL, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The extents as a drawing read keeps them: valid (a decal's own box clears that).
        globals->m_extValid = 1;
        kvoRenderDecal d;
        d.SetWidth(2);
        d.SetHeight(1);
        // The normal is given three units long and the radius as 0. The radius must therefore come
        // from the curvatures, and the normal must be brought to unit length, or the wrap centre
        // checked below would lie three times too far away.
        ASSERT_EQ(d.Regen(Pt3D(1, 1, 1), Pt3D(0, 0, 3), c.c1, c.c2, 0), 1);
        EXPECT_EQ(d.GetWrapMode(), c.mode);
        EXPECT_NEAR(d.GetWrapRadius(), c.radius, 1e-9);
        EXPECT_TRUE(d.GetLocation() == Pt3D(1, 1, 1));
        // The centre lies one radius behind the location, against the normal: for the sphere of
        // radius 4 at (1, 1, 1) that is (1, 1, -3).
        EXPECT_NEAR(Dist(d.GetWrapCenter(), Pt3D(1, 1, 1 - c.radius)), 0, 1e-9);
    }
    // Without auto wrap a given radius and the mode stay.
    kvoRenderDecal fixed;
    // The curvature 0.5 would choose a cylinder of radius 2 if auto wrap were on. With it off, the
    // spherical mode and the radius 3 passed to Regen must both survive.
    fixed.EditData().autoWrap = 0;
    fixed.SetWrapMode(DECAL_WRAP_SPHERICAL, 0);
    ASSERT_EQ(fixed.Regen(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0.5, 0, 3), 1);
    EXPECT_EQ(fixed.GetWrapMode(), DECAL_WRAP_SPHERICAL);
    EXPECT_NEAR(fixed.GetWrapRadius(), 3, 1e-9);
}

TEST_F(Decals, OutlinesByWrapModeLieOnTheirSurfaces) {
    struct Case {
        unsigned short mode;
        size_t outline;
    };
    // Outline lengths are counts of points. The normal and shader wraps have no outline of their
    // own, yet their drawn points still hold the six of the axes.
    for (Case c :
         {Case{DECAL_WRAP_PLANAR, 8}, Case{DECAL_WRAP_CYLINDRICAL, 24},
          Case{DECAL_WRAP_SPHERICAL, 40}, Case{DECAL_WRAP_NORMAL, 0}, Case{DECAL_WRAP_SHADER, 0}}) {
        SCOPED_TRACE(c.mode);
        kvoRenderDecal d;
        // Auto wrap must be off: the zero curvatures given to Regen below would otherwise turn
        // each of these modes into planar.
        d.EditData().autoWrap = 0;
        d.SetWidth(2);
        d.SetHeight(1);
        // The rotation turns the decal's right and up axes away from the world's, so the checks
        // below can't take x and y for them and ask _CalcXYAxis instead.
        d.SetRotation(30);
        d.SetWrapMode(c.mode, 1);
        ASSERT_EQ(d.Regen(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0, 0, 5), 1);
        std::vector<Pt3D> outline, draw;
        ASSERT_TRUE(d._CalcWrapPts(outline));
        ASSERT_TRUE(d._CalcDrawPts(draw, 0));
        EXPECT_EQ(outline.size(), c.outline);
        EXPECT_EQ(draw.size(), c.outline + 6) << "the outline and three axes";
        EXPECT_EQ(d.m_numDPts, long(c.outline + 6));
        const Pt3D centre = d.GetWrapCenter();
        for (size_t i = 0; i < outline.size(); ++i) {
            const Pt3D& p = outline[i];
            if (c.mode == DECAL_WRAP_PLANAR) {
                EXPECT_NEAR(p.z, 5, 1e-9);
                // The corners lie half the width and half the height from the middle, 1 and 0.5,
                // so sqrt(1.25), about 1.118, at whatever rotation. All eight points must be
                // corners, since the four edges are stored as separate pairs of ends.
                EXPECT_NEAR(Dist(p, Pt3D(0, 0, 5)), std::sqrt(1 + 0.25), 1e-9) << "a corner";
            } else if (c.mode == DECAL_WRAP_CYLINDRICAL) {
                // On the cylinder of radius 5 about the axis through the centre along up.
                Pt3D right, up;
                ASSERT_TRUE(d._CalcXYAxis(d.Normal(), right, up));
                const Pt3D v = p - centre;
                // The offset from the centre is split in two: the part along the up axis may reach
                // half the height, 0.5, and what remains after taking it away must be as long as
                // the radius.
                const double along = v.x * up.x + v.y * up.y + v.z * up.z;
                const Pt3D off(v.x - up.x * along, v.y - up.y * along, v.z - up.z * along);
                EXPECT_NEAR(Dist(off, Pt3D(0, 0, 0)), 5, 1e-9) << i;
                EXPECT_LE(std::fabs(along), 0.5 + 1e-9);
            } else if (c.mode == DECAL_WRAP_SPHERICAL && (i < 10 || i >= 20)) {
                EXPECT_NEAR(Dist(p, centre), 5, 1e-9) << "the arcs through the sphere " << i;
            }
        }
        // The sizes above are checked by EXPECT, which goes on after a failure, so an empty list
        // is kept from being indexed. After the outline comes the normal's axis: its start, then
        // its tip, here two units above (0, 0, 5).
        if (!draw.empty()) {
            const Pt3D tip = draw[outline.size() + 1];
            EXPECT_NEAR(Dist(tip, Pt3D(0, 0, 7)), 0, 1e-9) << "the normal as long as the width";
        }
    }
}

TEST_F(Decals, UndoOfItsPointsGivesTheWholeBlockBack) {
    UndoList list;
    UndoList* saved = undo;
    // The global undo points to a local list for the length of the test. It has to be put back
    // before that list goes out of scope, or later code would follow a dangling pointer.
    undo = &list;
    kvoRenderDecal* d = Placed();
    list.InitList("scale", 1);
    // The state is recorded before the edits. Though the flag names only the points, the width,
    // face id, parameter and rotation changed below must all return with them.
    d->Undo(UNDO_PTS, UndoFlagType(0));
    d->SetWidth(8);
    d->EditData().faceId = 9;
    d->EditData().u = 0.5;
    d->SetRotation(45);
    list.CloseList();
    list.PerformUndo(0);
    EXPECT_EQ(d->GetWidth(), 2) << "the size comes back with the place";
    EXPECT_EQ(d->GetRotation(), 0);
    EXPECT_EQ(d->Data().faceId, 7);
    EXPECT_EQ(d->Data().u, 0.25);
    // The redo must bring the width 8 back, so the undo has to keep the state it replaces.
    list.PerformRedo(0);
    EXPECT_EQ(d->GetWidth(), 8);
    list.Clear();
    undo = saved;
}

TEST_F(Decals, UndoingAScaleGivesTheSizeBack) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    kvoRenderDecal* d = Placed();
    Matrix4 scale;
    scale.Type(MAT_TYPE_SCALE);
    scale.Scale(3);
    list.InitList("scale", 1);
    d->Undo(UNDO_PTS, UndoFlagType(0));
    ASSERT_EQ(d->Modify(2, scale, nullptr), 1);
    list.CloseList();
    EXPECT_EQ(d->GetWidth(), 6);
    // The factor 3 multiplies both sizes, 2 to 6 and 1 to 3, while the place stays: the whole
    // effect of a scale on a decal is in the size, which is why the undo of the points has to
    // cover it.
    EXPECT_EQ(d->GetHeight(), 3);
    EXPECT_TRUE(d->GetLocation() == Pt3D(1, 2, 3)) << "a scale leaves the place";
    list.PerformUndo(0);
    EXPECT_EQ(d->GetWidth(), 2);
    EXPECT_EQ(d->GetHeight(), 1);
    // A factor of 0 would bring the width to 0; it ends at the 1.0 that replaces too small a size,
    // as it does in the setter.
    scale.Scale(0);
    d->Modify(2, scale, nullptr);
    EXPECT_EQ(d->GetWidth(), 1.0) << "never tiny";
    list.Clear();
    undo = saved;
}

TEST_F(Decals, ThePictureKeepsItsOrientationThroughARotation) {
    for (Matrix4 m : {Matrix4(3, 30), Matrix4(1, 40), Matrix4(2, -75)}) {
        kvoRenderDecal* d = Placed();
        d->SetRotation(10);
        Pt3D right, up;
        ASSERT_TRUE(d->_CalcXYAxis(d->Normal(), right, up));
        const Pt3D loc = d->GetLocation();
        // The right axis is a direction, so it is carried as the difference of two transformed
        // points; whatever the matrix adds to both as a shift cancels out.
        const Pt3D carried = (loc + right) * m - loc * m;
        // ApplyRotation is called while the points still hold the old placement, and the loop
        // after it turns them. The axes computed from the turned normal match the carried ones
        // only if the decal's own rotation angle has been adjusted as well.
        d->ApplyRotation(m);
        for (int i = 0; i < 2; ++i)
            d->m_pts[i] = d->m_pts[i] * m;
        Pt3D after, upAfter;
        ASSERT_TRUE(d->_CalcXYAxis(d->Normal(), after, upAfter));
        EXPECT_NEAR(Dist(after, carried), 0, 1e-9) << "the right axis turns with the body";
    }
}

TEST_F(Decals, ACopyHangsBelowTheContainerUnlessItGoesToTheClipboard) {
    kvoRenderDecal* d = Placed();
    ASSERT_EQ(LINK_AddPCLink(owner, d, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
    EntData* copy = d->Copy(Matrix4());
    ASSERT_NE(copy, nullptr);
    // The copy goes into the document's list before its links are looked at, as a finished copy
    // command would leave it.
    thelist->Insert(copy);
    EXPECT_NE(LINK_GetLinkFromParent(owner, copy, LINK_RENDER_DECAL), nullptr);
    EXPECT_EQ(static_cast<kvoRenderDecal*>(copy)->GetWidth(), 2);
    EXPECT_NE(copy->m_flags.entityId, d->m_flags.entityId);
    // Counted after the first copy has joined the container, so the number already includes that
    // child and any change further down comes from the clipboard copy alone.
    const long children = LINK_CountLinks(owner, LINK_DIR_CHILD, LINK_RENDER_DECAL);
    EntListClass* const clipboard = globals->m_clipboard;
    // The document's own list stands in as the clipboard while the copy is made, which is how Copy
    // finds out where the copy goes. The real clipboard is put back at once, before any check can
    // end the test.
    globals->m_clipboard = thelist;
    EntData* clip = d->Copy(Matrix4());
    globals->m_clipboard = clipboard;
    ASSERT_NE(clip, nullptr);
    thelist->Insert(clip);
    EXPECT_EQ(LINK_CountLinks(owner, LINK_DIR_CHILD, LINK_RENDER_DECAL), children)
        << "the container has no new child";
    // The link is one-sided: the copy names its parent, but the parent doesn't list the copy. Code
    // that walks from a container to its decals will therefore miss a clipboard copy.
    EntData* parent = nullptr;
    EXPECT_EQ(LINK_GetPLink(clip->m_links, LINK_RENDER_DECAL, 1, &parent), 1);
    EXPECT_EQ(parent, owner) << "the copy still points to its container";
}

TEST_F(Decals, WithoutItsBodyADecalKeepsItsPlacement) {
    kvoRenderDecal* d = Placed();
    const Pt3D before = d->GetLocation();
    // Regen without arguments follows the face of the linked body, and this decal has no such
    // link. The failure must come before anything of the placement is overwritten.
    EXPECT_EQ(d->Regen(), 0) << "no body to follow";
    EXPECT_TRUE(d->GetLocation() == before);
    EXPECT_EQ(d->GetWrapMode(), DECAL_WRAP_PLANAR);
}

// A body that counts its regenerations and succeeds or fails as told.
class CountedBody : public TestPoint {
public:
    // The due mark is cleared only on success, so a body that failed stays due. The bool result
    // becomes 1 or 0 as the short that callers test.
    short Regen() override {
        ++regens;
        if (ok) LINK_SetDueMark(this, 0);
        return ok;
    }
    int regens = 0;
    bool ok = true;
};

TEST_F(Decals, APlacementBringsItsBodyUpToDateFirstWhenItIsDue) {
    struct Case {
        const char* what;
        bool due, ok;
        int regens;
        short placed;
    };
    const Case cases[] = {
        {"a body not due is read as it stands", false, true, 0, 1},
        {"a due body is regenerated first", true, true, 1, 1},
        {"a due body that fails stops the placement", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decal is placed before the body is linked, so that first placement adds nothing to
        // the body's count and leaves (1, 2, 3) as the place a failed one must keep.
        kvoRenderDecal* d = Placed();
        auto* body = Add<CountedBody>();
        ASSERT_EQ(LINK_AddPCLink(body, d, LINK_RENDER_DECAL, 0, LINK_CLASS_NORMAL), 1);
        body->ok = c.ok;
        LINK_SetDueMark(body, c.due ? 1 : 0);
        // The state is set to 1 by hand to stand for a regeneration under way; when the body
        // fails, the placement must set it to 0 as well as answer 0.
        globals->m_regenState = 1;
        EXPECT_EQ(d->Regen(Pt3D(4, 5, 6), Pt3D(0, 0, 1), 0, 0, 5), c.placed);
        EXPECT_EQ(body->regens, c.regens);
        EXPECT_TRUE(d->GetLocation() == (c.placed ? Pt3D(4, 5, 6) : Pt3D(1, 2, 3)));
        EXPECT_EQ(globals->m_regenState, c.placed ? 1 : 0) << "a failure ends the run";
        // Regenerated from its face, the decal brings the due body up to date as well.
        body->regens = 0;
        // A body that succeeded above has cleared its own mark, so the mark and the count are set
        // afresh before the second way of regenerating is tried.
        LINK_SetDueMark(body, c.due ? 1 : 0);
        d->Regen();
        EXPECT_EQ(body->regens, c.regens);
        globals->m_regenState = 0;
    }
}

TEST_F(Decals, APlacementRebuildsItsSnapPoints) {
    SnapRecorder log;
    kvoRenderDecal* d = Placed();
    // Placed has already regenerated the decal once and so reported an update; without this
    // clearing the count of exactly one below would not hold.
    log.updated.clear();
    EXPECT_EQ(d->Regen(Pt3D(4, 5, 6), Pt3D(0, 0, 1), 0, 0, 5), 1);
    ASSERT_EQ(log.updated.size(), 1u);
    EXPECT_EQ(log.updated[0], d) << "its snap points follow its new place";
}

TEST_F(Decals, RecordsOfBothVersionsKeepEveryFieldAndASecondSaveIsTheSame) {
    // One byte is no image, which is enough here: the test follows the file names through the
    // record and looks at no pixels.
    std::ofstream(textures + "Stripes.png") << "x";
    std::ofstream(textures + "Logo.png") << "x";
    kvoRenderDecal* a = Placed();
    a->SetMaskAsStencil("Stripes.png");
    a->SetLogoAsImage("Logo.png");
    a->SetCropAsTile(0.125, 0.25);
    a->SetRotation(33);
    a->EditData().lockNormal = 0;
    kvoRenderDecal* b = Placed();
    b->SetMaskAsFactor(0.75);
    b->Color(RGB8(10, 20, 30));
    // Called without a colour, SetLogoAsColor takes the entity's, so Color has to come first. The
    // reopened decal must then answer 10, 20, 30 for its logo.
    b->SetLogoAsColor();
    b->SetWrapMode(DECAL_WRAP_CYLINDRICAL, 1);
    // The version-1 records are written from the decals made here, before a reopened document
    // replaces them.
    for (short flavour : {short(8), short(10)})
        for (char mode : {char(2), char(1)}) {
            // Mode 2 is binary and mode 1 text. Level 8 writes version 1 of the record and level
            // 10 version 2, as the checks of DECAL_RecordVersion at the end confirm.
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(flavour));
            if (flavour == 8) {
                // Drawings of that version no longer open: the record alone, version 1.
                for (kvoRenderDecal* src : {a, b}) {
                    std::FILE* f = std::tmpfile();
                    const long h = FILEIO_Handle(f);
                    // asc_Start is global state of the file layer, so it is set to 0 before the
                    // write, before the read and after the file is closed, to keep one pass from
                    // disturbing the next.
                    asc_Start = 0;
                    src->WriteOther(h, mode, flavour);
                    // The same stream is written and then read, and C requires a flush or a
                    // repositioning between the two.
                    std::fflush(f);
                    std::rewind(f);
                    asc_Start = 0;
                    kvoRenderDecal back;
                    EXPECT_EQ(back.ReadOther(h, mode), ENT_READ_KEEP);
                    std::fclose(f);
                    asc_Start = 0;
                    EXPECT_EQ(back.GetMaskMode(), src->GetMaskMode());
                    EXPECT_EQ(back.GetLogoMode(), src->GetLogoMode());
                    EXPECT_EQ(back.GetRotation(), src->GetRotation());
                    EXPECT_EQ(back.GetMaskStencil(), src->GetMaskStencil());
                }
                continue;
            }
            const std::string name = std::string("d") + char('0' + mode) + ".vq3";
            // The binary pass comes first and leaves its reopened document in place, so the text
            // pass saves decals that have already been through a file once; their values have to
            // survive both forms.
            const std::string first = Save(name, mode, flavour);
            NewDocument();
            ASSERT_EQ(Open(name, mode), 1) << NATIVE_LastReadReport();
            int raw = -1;
            const std::vector<kvoRenderDecal*> read = LiveDecals(&raw);
            EXPECT_EQ(raw, 0);
            ASSERT_EQ(read.size(), 2u);
            // Entities come back in the order they were added, so the first is the decal with the
            // stencil and image and the second the one with the factor and colour.
            const kvoRenderDecal& x = *read[0];
            EXPECT_EQ(x.Data().faceId, 7);
            EXPECT_EQ(x.Data().u, 0.25);
            EXPECT_EQ(x.Data().v, 0.75);
            EXPECT_EQ(x.Data().lockNormal, 0);
            EXPECT_EQ(x.GetRotation(), 33);
            EXPECT_EQ(x.GetWidth(), 2);
            EXPECT_EQ(x.GetMaskMode(), DECAL_MASK_STENCIL);
            EXPECT_EQ(x.GetMaskStencil(), "Stripes.png");
            EXPECT_EQ(x.GetLogoMode(), DECAL_LOGO_IMAGE);
            EXPECT_EQ(x.GetLogoImage(), "Logo.png");
            EXPECT_EQ(x.GetCropMode(), DECAL_CROP_TILE);
            const kvoRenderDecal& y = *read[1];
            EXPECT_NEAR(y.GetMaskFactor(), 0.75, 1e-6);
            EXPECT_EQ(y.GetLogoMode(), DECAL_LOGO_COLOR);
            EXPECT_EQ(y.GetLogoAsColor(), RGB8(10, 20, 30));
            EXPECT_EQ(y.GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
            // The document just read is saved again and compared with the first save, which also
            // catches a field that the checks above don't name.
            const std::string again = Save("again.vq3", mode, flavour);
            EXPECT_EQ(Body(again, mode), Body(first, mode));
        }
    EXPECT_EQ(DECAL_RecordVersion(8), 1);
    EXPECT_EQ(DECAL_RecordVersion(9), 2);
}

TEST_F(Decals, ARecordItCannotKeepIsKeptRawAndWrittenBackUnchanged) {
    Placed();
    const std::string bytes = Save("good.vq3", 2);
    // Version 2 follows the record's size; then the face id 7.
    const std::string head = std::string("\0\x02\0\0\0\x07", 6);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos);
    // The crop mode follows the fixed fields: face id, u, v, two flags, three doubles.
    const size_t crop = at + 2 + 4 + 8 + 8 + 1 + 1 + 8 + 8 + 8;
    struct Case {
        const char* what;
        size_t offset;
        char value;
    };
    const Case cases[] = {
        {"version 3", at + 1, 3}, {"version 0", at + 1, 0}, {"a crop mode of no row", crop + 1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        // One byte is replaced and none added, so the record keeps its length and the rest of the
        // file can still be read.
        damaged[c.offset] = c.value;
        Put(Path("bad.vq3"), damaged);
        NewDocument();
        ASSERT_EQ(Open("bad.vq3", 2), 1) << NATIVE_LastReadReport();
        int raw = 0;
        EXPECT_EQ(LiveDecals(&raw).size(), 0u);
        EXPECT_EQ(raw, 1);
        // The output is compared with the damaged bytes, not the good ones: a record that can't be
        // understood must go out just as it came in.
        EXPECT_EQ(Body(Save("out.vq3", 2), 2), Body(damaged, 2));
    }
}

TEST_F(Decals, SpecFilesWriteAndReadTheirModes) {
    std::ofstream(textures + "Mask.png") << "x";
    std::ofstream(textures + "Pic.png") << "x";
    kvoRenderDecal d;
    d.SetMaskAsStencil("Mask.png");
    d.SetLogoAsImage("Pic.png");
    const std::string spec = root + "Stencil.pwd";
    ASSERT_EQ(d.WriteSpecFile(spec.c_str(), "Signs", "Stop"), 1);
    kvoRenderDecal back(spec.c_str());
    EXPECT_EQ(back.GetMaskMode(), DECAL_MASK_STENCIL);
    EXPECT_EQ(back.GetMaskStencil(), "Mask.png");
    EXPECT_EQ(back.GetLogoMode(), DECAL_LOGO_IMAGE);
    EXPECT_EQ(back.GetLogoImage(), "Pic.png");

    struct Case {
        const char* what;
        const char* text;
        short result;
        unsigned short crop, mask, logo, wrap;
        bool autoWrap;
    };
    // The cases show the order of reading: an unknown wrap ends it with mask and logo still 0, and
    // a missing logo colour ends it with the mask already set. A failed read thus leaves the decal
    // partly filled. Naming a wrap mode also turns auto wrap off.
    const Case cases[] = {
        {"no Decal keys", "[Logo]\nColor.rgb=10,20,30\n", 1, DECAL_CROP_TILE, DECAL_MASK_FACTOR,
         DECAL_LOGO_COLOR, DECAL_WRAP_PLANAR, true},
        {"no colour for the logo", "[Mask]\nFactor.Opaqueness=0.5\n", 0, DECAL_CROP_TILE,
         DECAL_MASK_FACTOR, 0, DECAL_WRAP_PLANAR, true},
        {"a shader mask without a type",
         "[Decal]\nMaskMode=Shader\n[Mask]\nFactor.Opaqueness=0.5\n[Logo]\nColor.rgb=10,20,30\n", 1,
         DECAL_CROP_TILE, DECAL_MASK_FACTOR, DECAL_LOGO_COLOR, DECAL_WRAP_PLANAR, true},
        // The radius waits for the first placement; the mask and logo are read on.
        {"a named wrap",
         "[Decal]\nWrapMode=Cylindrical\nMaskMode=Factor\n[Wrap]\nWrapRadius=4\n"
         "[Mask]\nFactor.Opaqueness=0.5\n[Logo]\nColor.rgb=10,20,30\n",
         1, DECAL_CROP_TILE, DECAL_MASK_FACTOR, DECAL_LOGO_COLOR, DECAL_WRAP_CYLINDRICAL, false},
        {"an unknown wrap", "[Decal]\nWrapMode=Twisted\n", 0, DECAL_CROP_TILE, 0, 0,
         DECAL_WRAP_PLANAR, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = root + "case" + std::to_string(++n) + ".pwd";
        std::ofstream(path) << c.text;
        kvoRenderDecal e;
        EXPECT_EQ(e.ReadSpecFile(path.c_str()), c.result);
        EXPECT_EQ(e.GetCropMode(), c.crop);
        EXPECT_EQ(e.GetMaskMode(), c.mask);
        EXPECT_EQ(e.GetLogoMode(), c.logo);
        EXPECT_EQ(e.GetWrapMode(), c.wrap);
        EXPECT_EQ(e.Data().autoWrap != 0, c.autoWrap);
        if (c.result && c.logo == DECAL_LOGO_COLOR) {
            EXPECT_EQ(e.GetLogoAsColor(), RGB8(10, 20, 30));
        }
        // A file that gives no opaqueness leaves the factor at 0, as the first case does; the
        // others give 0.5. The shader mask without a type falls back to the factor and still takes
        // its value.
        if (c.result && c.mask == DECAL_MASK_FACTOR && c.logo) {
            EXPECT_NEAR(e.GetMaskFactor(), std::strstr(c.text, "Opaqueness") ? 0.5 : 0, 1e-6);
        }
        if (c.wrap == DECAL_WRAP_CYLINDRICAL) {
            EXPECT_NEAR(e.GetMaskFactor(), 0.5, 1e-6);
            // Placed as the render library's drop places it, with the radius a decal without
            // points answers, and with none.
            kvoRenderDecal dropped;
            ASSERT_EQ(dropped.ReadSpecFile(path.c_str()), 1);
            ASSERT_EQ(dropped.Regen(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, dropped.GetWrapRadius()),
                      1);
            EXPECT_NEAR(dropped.GetWrapRadius(), 4, 1e-9) << "dropped from the library";
            // The radius passed is 0 here and the decal's own answer above, and both must end at
            // 4, the WrapRadius of the file.
            ASSERT_EQ(e.Regen(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, 0), 1);
            EXPECT_NEAR(e.GetWrapRadius(), 4, 1e-9) << "the file's radius at the first placement";
        }
    }
}

TEST_F(Decals, AnImageSplitsIntoAMaskAndALogoInTheTexturesFolder) {
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    // Alpha 200 of 255.
    ASSERT_EQ(std::system(
                  ("convert -size 8x8 xc:'rgba(40,80,120,0.784314)' PNG32:" + textures + "Flag.png")
                      .c_str()),
              0);
    kvoRenderDecal d;
    // One call writes both files beside the source, named after it with Mask and Logo added, and
    // sets them as the decal's stencil and image.
    ASSERT_EQ(d.ExtractMaskFromFile("Flag.png", 0.5), 1);
    ASSERT_TRUE(std::filesystem::exists(textures + "FlagMask.jpg"));
    ASSERT_TRUE(std::filesystem::exists(textures + "FlagLogo.jpg"));
    EXPECT_EQ(d.GetMaskStencil(), "FlagMask.jpg");
    EXPECT_EQ(d.GetLogoImage(), "FlagLogo.jpg");
    // What their names say: JPEG files, as the outside tools read them.
    for (const char* made : {"FlagMask.jpg", "FlagLogo.jpg"}) {
        SCOPED_TRACE(made);
        const std::string kind = root + "kind.txt";
        ASSERT_EQ(std::system(("identify -format '%m' " + textures + made + " > " + kind).c_str()),
                  0);
        std::string format;
        std::ifstream(kind) >> format;
        EXPECT_EQ(format, "JPEG");
        // A JPEG file begins with the bytes FF D8 FF, so this check rests on the file alone and
        // not on what the tool reports.
        unsigned char magic[3] = {};
        std::ifstream(textures + made, std::ios::binary).read(reinterpret_cast<char*>(magic), 3);
        EXPECT_TRUE(magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF);
    }
    const std::string out = root + "pixel.txt";
    ASSERT_EQ(std::system(("convert " + textures +
                           "FlagMask.jpg -format '%[fx:int(255*p{3,3}.r+0.5)] "
                           "%[fx:int(255*p{3,3}.g+0.5)] %[fx:int(255*p{3,3}.b+0.5)]' info: > " +
                           out)
                              .c_str()),
              0);
    int r = -1, g = -1, b = -1;
    std::ifstream(out) >> r >> g >> b;
    // The source's alpha is 0.784314 * 255 = 200, and 200 * 0.5 = 100. The mask carries this in
    // red only, with green and blue near 0; the tolerance of 4 allows for the loss in JPEG.
    EXPECT_NEAR(r, 100, 4) << "the fourth byte times the factor";
    EXPECT_NEAR(g, 0, 4);
    EXPECT_NEAR(b, 0, 4);

    // Names from outside stay in the folder.
    std::filesystem::create_directories(root + "outside");
    EXPECT_EQ(d.ExtractMaskFromFile("..", 0.5), 0);
    EXPECT_EQ(d.ExtractMaskFromFile("", 0.5), 0);
    EXPECT_EQ(d.ExtractMaskFromFile("Missing.png", 0.5), 0);
    // The mask from the first call is removed, so finding it again below proves that the call with
    // the long path wrote it, and wrote it to the textures folder.
    std::filesystem::remove(textures + "FlagMask.jpg");
    EXPECT_EQ(d.ExtractMaskFromFile(
                  (root + "outside/../user/PhotoRender/Textures/Flag.png").c_str(), 0.5),
              1)
        << "only the last part of the name counts";
    EXPECT_TRUE(std::filesystem::exists(textures + "FlagMask.jpg"));
    EXPECT_TRUE(std::filesystem::is_empty(root + "outside"));
}

// With QM_UPDATE_GOLDEN=1 decal records and decal files become the seeds of their fuzzers.
TEST_F(Decals, SeedsWrittenOnRequest) {
    if (!std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written on request";
    kvoRenderDecal* d = Placed();
    d->SetCropAsTile(0.1, 0.2);
    d->SetMaskAsFactor(0.5);
    d->SetLogoAsColor(RGB8(1, 2, 3));
    // The folders are made first because opening a file for writing doesn't create the directories
    // above it.
    std::filesystem::create_directories(QM_FUZZ_DECAL_CORPUS);
    std::filesystem::create_directories(QM_FUZZ_DECALFILE_CORPUS);
    for (char mode : {char(1), char(2)})
        for (short level : {short(8), short(10)}) {
            std::FILE* f = std::tmpfile();
            d->WriteOther(FILEIO_Handle(f), mode, level);
            std::fflush(f);
            std::rewind(f);
            // A leading byte tells how the record behind it was written: bit 0 is set for binary
            // and bit 1 for level 8. Text at level 10 gives 0, binary at level 10 gives 1, text at
            // level 8 gives 2 and binary at level 8 gives 3.
            std::string bytes(1, char((mode == 2 ? 1 : 0) | (level == 8 ? 2 : 0)));
            // The character is held in an int so that EOF stays apart from a data byte of 0xFF,
            // which binary records may contain.
            for (int c; (c = std::getc(f)) != EOF;)
                bytes += char(c);
            std::fclose(f);
            asc_Start = 0;
            Put(std::string(QM_FUZZ_DECAL_CORPUS) + "/factor" + std::to_string(level) +
                    (mode == 2 ? "_binary" : "_text"),
                bytes);
        }
    d->WriteSpecFile((std::string(QM_FUZZ_DECALFILE_CORPUS) + "/color.pwd").c_str(), "Seed",
                     "Color");
    // This seed is written by hand to name the shader modes and a spherical wrap, which the decal
    // saved above doesn't use.
    std::ofstream(std::string(QM_FUZZ_DECALFILE_CORPUS) + "/shaders.pwd")
        << "[Decal]\nCropMode=Shader\nWrapMode=Spherical\nMaskMode=Shader\nLogoMode=Shader\n"
           "[Crop]\nType=plain\n[Wrap]\nWrapRadius=2\n[Mask]\nType=plain\ncolour=1,1,1\n"
           "[Logo]\nType=checker\nscale=2\n";
}

} // namespace
