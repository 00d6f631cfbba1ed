// The part-script reader: commands by keyword, entities by the decimal name of their id.

#include "tools/exchange/partscript.h"

#include "display/views/docwindow.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/geometry/mat.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/filemgr/fileformats.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/prof_builder.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/solids/solidslots.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/sphere.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_draw3d.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/ui/kvorect.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/solidextrudeuio.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Both lists are null outside a script session, which InitTest opens and CleanUpTest closes. They
// own what they point to: an entity leaves by being deleted or by being handed to the caller of
// CleanUpTest.
std::vector<EntData*>* gEntities = nullptr; // the part's entities, named by id, off the drawing
std::vector<EntData*>* gProfile = nullptr;  // the collected profile curves

constexpr double kPi = 3.14159265358979323846;
double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

// Text without a leading number counts as 0, and so do infinities and NaN, so a bad field never
// carries a non-finite value into the geometry. Anything after the number is ignored.
double Number(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() || !std::isfinite(v) ? 0.0 : v;
}

// An id field: the number truncated; false outside the int range and for -1000 (absent).
bool Id(const std::string& s, int& id) {
    // The range is tested on the double, because casting a value that an int cannot hold is
    // undefined. An id of 7.9 becomes 7, and text that is no number becomes 0, a valid id.
    const double v = std::trunc(Number(s));
    if (!(v >= double(INT_MIN) && v <= double(INT_MAX))) return false;
    id = int(v);
    return id != -1000;
}

std::string Name(int id) {
    return std::to_string(id);
}

// Searches in order of creation, so if two entities were given the same id, the earlier one is
// found.
EntData* Find(int id) {
    if (!gEntities) return nullptr;
    const std::string name = Name(id);
    for (EntData* e : *gEntities)
        if (e->StoredName() && name == e->StoredName()) return e;
    return nullptr;
}

// Hands the entity over to the list; the caller must not delete it afterwards. The list must
// exist, which RunLine checks before any command.
void Keep(EntData* e, int id) {
    std::string name = Name(id);
    pw_nameEntity(e, name.data());
    gEntities->push_back(e);
}

// Takes the entity out of the list without deleting it. The erase invalidates the iterator, so the
// function returns at once.
void Forget(EntData* e) {
    for (auto it = gEntities->begin(); it != gEntities->end(); ++it)
        if (*it == e) {
            gEntities->erase(it);
            return;
        }
}

void DropProfile() {
    if (!gProfile) return;
    for (EntData* c : *gProfile)
        delete c;
    gProfile->clear();
}

// A planar surface (subtype 36) over the collected curves; null when they make none.
ASurfClass* ProfileSurface() {
    if (!gProfile || gProfile->empty()) return nullptr;
    // The kvoList only borrows the curves for the call; gProfile still owns them until
    // DropProfile. The returned surface belongs to the caller.
    kvoList curves;
    for (EntData* c : *gProfile)
        curves.Add(c);
    auto* s = new ASurfClass();
    s->m_flags.SetSubType(kASurfProfile);
    if (!PROF_MakePlanarSurface(&curves, s, nullptr, 0)) {
        delete s;
        return nullptr;
    }
    return s;
}

// A made solid regenerated from its parents, then made plain; null (destroyed) when it failed.
SolidClass* Settle(SolidClass* s) {
    // The first Regen builds the body while the links to profile and axis still exist. Once they
    // are removed, the second one remakes the solid without parents, which the callers then
    // destroy. On failure the solid is deleted here, so callers must go on with the returned
    // pointer and not with their own.
    if (s->Regen() <= 0 || !s->data.Body) {
        LINK_RemoveLinks(s, 0, 0);
        delete s;
        return nullptr;
    }
    LINK_RemoveLinks(s, 0, 0);
    s->Regen();
    return s;
}

bool Extrude(int id, double h, double taper) {
    std::unique_ptr<ASurfClass> profile(ProfileSurface());
    // A height of 0, which is also what an unreadable field gives, makes no solid; a negative
    // height is accepted. Whatever happens, the profile is used up and the result is true, so the
    // script goes on with an empty profile.
    if (profile && h != 0) {
        SolidClass* s = nullptr;
        CreateSolidExtrudeVec(&s, 0, Pt3D(0, 0, h));
        if (s) {
            // The script gives the taper in radians and the slot takes degrees: 0.1 becomes about
            // 5.73.
            ExtrudeSlots<decltype(s->data)>(s->data).Draft() = Degrees(taper);
            LINK_AddPCLink(profile.get(), s, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_NORMAL);
            if ((s = Settle(s))) Keep(s, id);
        }
    }
    DropProfile();
    return true;
}

bool Revolve(int id, const Pt3D& from, const Pt3D& to, double angle) {
    std::unique_ptr<ASurfClass> profile(ProfileSurface());
    LineClass* axis = nullptr;
    if (profile && pw_Line(from, to, &axis) == 0 && axis) {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(kSolidLathe);
        s->data.D1 = Degrees(angle);
        s->data.D2 = 0;
        s->data.RefId1 = 0;
        // Both parents use the same link type, with the profile linked first and the axis second.
        LINK_AddPCLink(profile.get(), s, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(axis, s, LINK_SOLID_LATHE_AXIS, 0, LINK_CLASS_NORMAL);
        if ((s = Settle(s))) Keep(s, id);
    }
    // By now Settle has removed the links to the axis on either path, so no solid refers to it. It
    // may also be null, which delete accepts.
    delete axis;
    DropProfile();
    return true;
}

bool Boolean(const std::string& kind, int a, int b) {
    EntData* first = Find(a);
    EntData* second = Find(b);
    // An unknown id, or an entity combined with itself, skips the command and leaves the operands
    // as they were; the script continues.
    if (!first || !second || first == second) return true;
    auto* result = new SolidClass();
    kvoList tools;
    tools.Add(second);
    short ok = 0;
    if (kind == "subtract")
        ok = GEI_SubtractSolid(first, &tools, result);
    else if (kind == "union")
        ok = GEI_UnionSolid(first, &tools, result);
    else
        ok = GEI_IntersectSolid(first, second, result, 0);
    if (!ok || !result->data.Body) {
        delete result;
        return true;
    }
    // The operands are used up; off the drawing they simply go.
    Forget(first);
    Forget(second);
    delete first;
    delete second;
    LINK_RemoveLinks(result, 0, 0);
    result->Regen();
    Keep(result, a);
    return true;
}

void Transform(int id, const Matrix4& m) {
    if (EntData* e = Find(id)) e->Modify(2, m, nullptr);
}

bool Is(const std::string& keyword, const char* name) {
    return strcasecmp(keyword.c_str(), name) == 0;
}

} // namespace

std::vector<std::string> C3D_Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    // The limit is inclusive because a trailing comma leaves start equal to the length. The field
    // is then empty and ends the loop.
    while (start <= line.size()) {
        const size_t comma = line.find(',', start);
        const std::string field =
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The first empty field ends the line: box,1,,5 yields just box and 1. The size checks in
        // RunLine then treat the command as too short and skip it.
        if (field.empty()) break;
        out.push_back(field);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void InitTest() {
    if (!gEntities) gEntities = new std::vector<EntData*>();
    if (!gProfile) gProfile = new std::vector<EntData*>();
}

long CleanUpTest(const char* name, EntData** out, short how) {
    (void)how;
    long result = -1;
    DropProfile();
    // Only a script that ends with exactly one entity yields a part, which is renamed and passes
    // to the caller. With none or several, or without an out pointer, everything is deleted and
    // the result is -1.
    if (gEntities && gEntities->size() == 1 && out) {
        EntData* part = gEntities->front();
        std::string n = name ? name : "";
        pw_nameEntity(part, n.data());
        *out = part;
        result = part->m_flags.entityId;
        // Keeps the loop below from deleting the part that has just been handed over.
        gEntities->clear();
    }
    if (gEntities)
        for (EntData* e : *gEntities)
            delete e;
    delete gEntities;
    delete gProfile;
    gEntities = nullptr;
    gProfile = nullptr;
    return result;
}

// Returns 0, which stops the reading, only when no session is open. Unknown keywords, short lines
// and failed commands return 1, so one bad line does not end the script.
short CMSC3dFile::RunLine(const std::string& line) {
    if (!gEntities || !gProfile) return 0;
    const std::vector<std::string> f = C3D_Fields(line);
    if (f.empty()) return 1;
    const std::string& k = f[0];
    // The index is not checked here, so each branch first has to test for its highest field: move
    // reads point(5), that is fields 5 to 7, and therefore needs more than 7 fields.
    auto num = [&](size_t i) { return Number(f[i]); };
    auto point = [&](size_t i) { return Pt3D(num(i), num(i + 1), num(i + 2)); };
    int id = 0;
    const bool hasId = f.size() > 1 && Id(f[1], id);
    if (Is(k, "box") && f.size() > 4 && hasId) {
        // Its corner at the origin: the corner-and-opposite form, along the model axes.
        Keep(new BlockClass(Pt3D(0, 0, 0), Pt3D(num(2), num(3), 0), num(4), Pt3D(1, 0, 0),
                            Pt3D(0, 1, 0)),
             id);
    } else if (Is(k, "cylinder") && f.size() > 3 && hasId) {
        Keep(new CylinderClass(Pt3D(0, 0, 0), num(2), num(2), num(3)), id);
    } else if (Is(k, "sphere") && f.size() > 2 && hasId) {
        Keep(new SphereClass(Pt3D(0, 0, 0), num(2)), id);
    } else if (Is(k, "cone") && f.size() > 4 && hasId) {
        // The same class as the cylinder, but in another field order: the last argument comes from
        // field 2 here and from field 3 there.
        Keep(new CylinderClass(Pt3D(0, 0, 0), num(3), num(4), num(2)), id);
    } else if (Is(k, "#line") && f.size() > 6) {
        LineClass* l = nullptr;
        if (pw_Line(point(1), point(4), &l) == 0 && l) gProfile->push_back(l);
    } else if (Is(k, "#circle") && f.size() > 4) {
        const double r = num(4);
        CircleClass* c = nullptr;
        // The limits also turn away zero, negative and unreadable radii.
        if (r > 1e-14 && r < 1e16 && pw_Circle(point(1), r, &c) == 0 && c) gProfile->push_back(c);
    } else if (Is(k, "#arc") && f.size() > 6) {
        CircleClass* c = nullptr;
        if (pw_Arc(point(1), num(4), num(5), num(6), &c) == 0 && c) gProfile->push_back(c);
    } else if (Is(k, "move") && f.size() > 7 && hasId) {
        // The shift is the second point minus the first: from (1, 0, 0) to (6, 0, 0) moves the
        // entity by 5 along X, wherever it lies.
        const Pt3D d = point(5) - point(2);
        Matrix4 m;
        m.translate(d.x, d.y, d.z);
        m.Origin(d);
        m.Type(MAT_TYPE_TRANSLATE);
        Transform(id, m);
    } else if ((Is(k, "rotatex") || Is(k, "rotatey") || Is(k, "rotatez")) && f.size() > 5 &&
               hasId) {
        // Index 6 is the letter just after rotate. It is lowered because keywords match in either
        // case, so RotateZ turns about z too.
        const char axis = char(std::tolower(static_cast<unsigned char>(k[6])));
        const Pt3D dir(axis == 'x', axis == 'y', axis == 'z');
        Matrix4 m;
        MAT_RotateArbAxis(point(2), dir, Degrees(num(5)), &m);
        Transform(id, m);
    } else if ((Is(k, "subtract") || Is(k, "union") || Is(k, "intersect")) && f.size() > 2) {
        int a = 0, b = 0;
        if (Id(f[1], a) && Id(f[2], b)) {
            std::string kind = k;
            // Boolean compares the kind exactly and takes whatever it does not know for an
            // intersection; without this step, Union would intersect.
            for (char& c : kind)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            return Boolean(kind, a, b) ? 1 : 0;
        }
    } else if (Is(k, "extrude") && f.size() > 3 && hasId) {
        return Extrude(id, num(2), num(3)) ? 1 : 0;
    } else if (Is(k, "revolve") && f.size() > 8 && hasId) {
        return Revolve(id, point(2), point(5), num(8)) ? 1 : 0;
    }
    return 1;
}

short CMSC3dFile::Read(const char* path) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return 0;
    char text[1024];
    short result = 1;
    while (result && STR_ReadString(file, text, sizeof text))
        result = RunLine(text);
    std::fclose(file);
    return result;
}

namespace {

// The preview's own view, made on the first preview and kept for the run. It is in no drawing's
// view list: a preview neither changes a drawing nor loses its view when that drawing closes.
ViewClass* PreviewView() {
    static std::unique_ptr<ViewClass> view;
    if (!view) {
        view = std::make_unique<ViewClass>();
        view->SetSubType(20);
        view->SetName("c3dView");
        view->MakeView(Pt3D(500, -500, 500), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    }
    return view.get();
}

bool EndsWithC3d(const char* name) {
    const size_t n = std::strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".c3d") == 0;
}

} // namespace

short C3D_Preview(FileNameSpec file, kvoRect area) {
    char full[2 * kFileNameSpecText];
    std::snprintf(full, sizeof full, "%s%s", file.path, file.name);
    EntListClass* kept = thelist;
    EntListClass preview;
    // Puts a temporary list in place of the drawing's while the script runs and the part is drawn.
    // The drawing's list must be back before this local one is destroyed.
    thelist = &preview;
    InitTest();
    CMSC3dFile script;
    script.Read(full);
    if (gEntities && !gEntities->empty() && globals) {
        // The part is made off any drawing; the preview's list holds it while it is drawn.
        for (EntData* e : *gEntities)
            preview.Insert(e);
        const short window = globals->m_curWindow;
        ViewClass* keptView = curview;
        ViewClass* keptDrawView = curDrawView;
        const unsigned char keptMode = RenderOptions.renderMode;
        globals->m_curWindow = -1;
        ViewClass* view = PreviewView();
        // The view's limits name the last column and row inside, so an area from 0 to 200 ends at
        // 199. The clip rectangle below takes the area as it is.
        view->SetWinLimits(area.left, area.top, short(area.right - 1), short(area.bottom - 1));
        curview = curDrawView = view;
        // The part's boxes are made in the preview's view, the drawing's again after.
        ENTLIST_AssignObjectUpdate(1);
        view->Extents(0, 0);
        SYS_Set3DWindowClip(area.left, area.top, area.right, area.bottom);
        view->Repaint(4, 0, 0, nullptr);
        SYS_Set3DWindowClip(-1, -1, -1, -1);
        RenderOptions.renderMode = keptMode;
        globals->m_curWindow = window;
        curview = keptView;
        curDrawView = keptDrawView;
        ENTLIST_AssignObjectUpdate(1);
        if (cp) cp->set_viewcp();
        if (window >= 0) WINDOW_Update(window, 2);
        for (EntData* e : *gEntities) {
            // Each entity is taken out of the preview list before it is deleted, so the list holds
            // no freed pointers when it goes out of scope. Clearing gEntities afterwards keeps
            // CleanUpTest from deleting them again.
            preview.Remove(e);
            delete e;
        }
        gEntities->clear();
    }
    thelist = kept;
    CleanUpTest(nullptr, nullptr, 1);
    return 1;
}

void PARTSCRIPT_Install() {
    FILE_PartScriptReader reader;
    reader.reset = [] {
        // InitTest keeps lists that already exist, so what an earlier script left behind has to be
        // cleared first.
        CleanUpTest(nullptr, nullptr, 1);
        InitTest();
    };
    reader.read = [](const char* path) {
        CMSC3dFile script;
        script.Read(path);
    };
    reader.build = [](const char* name, EntData** part, short how) {
        // Only success or failure is passed on: the entity id is a long and might not fit in the
        // short that is returned.
        return short(CleanUpTest(name, part, how) == -1 ? -1 : 0);
    };
    FILE_SetPartScriptReader(std::move(reader));
    SYS_SetOpenFilePreview({[](const std::string& path) { return EndsWithC3d(path.c_str()); },
                            [](const std::string& path, const kvoRect& area) {
                                C3D_Preview(FileNameSpec(path.c_str()), area);
                            }});
}
