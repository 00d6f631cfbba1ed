// The picture of an Objects row: chosen by the entity's class type, then its subtype.

#include "foundation/geometry/matrix4.h"
#include "interaction/dialogs/deobjectspg.h"
#include "model/annotations/dcmclass.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr short kUnknown = 6129;

struct Row {
    std::initializer_list<int> subtypes;
    short image;
};

short Pick(int subtype, std::initializer_list<Row> rows, short otherwise) {
    for (const Row& r : rows)
        for (int s : r.subtypes)
            if (s == subtype) return r.image;
    return otherwise;
}

short SolidImage(EntData* e) {
    const int s = e->m_flags.subtype;
    if (s == 220) {
        // An instance shows the kind of transform on its copy link.
        for (SmartStruct* r = e->m_links; r; r = r->next) {
            if (r->kind != LINK_COPY || r->direction != LINK_DIR_PARENT) continue;
            Matrix4 m;
            if (!LINK_GetMatrix(r, &m)) break;
            switch (m.Type()) {
            case 1:
                return 1451;
            case 2:
                return 1501;
            case 4:
                return 222;
            case 8:
                return 1503;
            default:
                return 6134;
            }
        }
        return 6134;
    }
    return Pick(s, {{{1}, 1058},       {{3}, 1060},        {{4, 241}, 1059},
                    {{16, 250}, 6128}, {{46}, 1701},       {{50}, 285},
                    {{51}, 331},       {{52}, 329},        {{53}, 297},
                    {{54}, 322},       {{100}, 5000},      {{101}, 5001},
                    {{102}, 5002},     {{110}, 1051},      {{120}, 5020},
                    {{121}, 5021},     {{122}, 5022},      {{130}, 5033},
                    {{131}, 5034},     {{132}, 5035},      {{135}, 5030},
                    {{136}, 5031},     {{137}, 5032},      {{140}, 11020},
                    {{141}, 11021},    {{142}, 11022},     {{150}, 5026},
                    {{151}, 5027},     {{152}, 5028},      {{160}, 5023},
                    {{161}, 5024},     {{162}, 5025},      {{163}, 5010},
                    {{164}, 5011},     {{165}, 5012},      {{175, 176, 211}, 1084},
                    {{200}, 1080},     {{201}, 1079},      {{202}, 1082},
                    {{204}, 1089},     {{206}, 284},       {{210, 221, 222, 235, 236}, 1083},
                    {{212}, 1071},     {{213}, 1070},      {{214}, 264},
                    {{215}, 1086},     {{217}, 1093},      {{218}, 1087},
                    {{219}, 1088},     {{223}, 1094},      {{224}, 1061},
                    {{225}, 5501},     {{226}, 3000},      {{227}, 283},
                    {{228}, 292},      {{230, 246}, 1091}, {{231}, 5500},
                    {{232}, 1092},     {{233}, 5504},      {{234}, 5502},
                    {{237}, 309},      {{239}, 5503},      {{242}, 164},
                    {{243}, 5505},     {{244}, 750},       {{245}, 316},
                    {{247}, 992},      {{248}, 993},       {{251}, 991},
                    {{252}, 990},      {{253}, 1453},      {{254}, 1553}},
                kUnknown);
}

// Every material this system makes carries its own flag, so the pictures for properties
// without it are never due; what tells the rows apart is whether the material covers the body
// or faces picked on it.
short MaterialImage(EntData* e) {
    auto* props = dynamic_cast<kvoRenderProps*>(e);
    if (!props) return 6138;
    const kvoRenderMaterial* material = props->GetMaterial();
    const bool onFaces = props->GetFaceId() > 0 || (material && !material->WholeEntity());
    return onFaces ? 6147 : 6138;
}

short CurveImage(EntData* e) {
    const int s = e->m_flags.subtype;
    switch (e->m_flags.type) {
    case ENT_LINE:
        return s == 7 ? 127 : 400;
    case ENT_CIRCLE:
        return Pick(s, {{{3}, 7002}, {{4, 8}, 7005}, {{5, 9}, 7004}, {{7}, 7001}, {{10}, 7006}},
                    7000);
    case ENT_CONIC:
        return Pick(s, {{{1}, 603}, {{2}, 604}}, 605);
    case ENT_ELLIPSE:
        return Pick(s, {{{1}, 8001}, {{2}, 8002}, {{4}, 8003}, {{6}, 8000}}, 600);
    case ENT_ACURVE:
        return Pick(s, {{{1, 2, 20}, 706}, {{10}, 707}}, 705);
    case ENT_BSPL:
        return Pick(s, {{{3}, 706}, {{4}, 221}}, 705);
    default:
        return kUnknown;
    }
}

short DimensionImage(int s) {
    if (s >= 84 && s <= 91) return static_cast<short>(550 + (s - 84));
    return Pick(s,
                {{{77}, 1200},
                 {{78}, 1201},
                 {{79}, 1202},
                 {{80}, 1204},
                 {{82}, 1205},
                 {{83}, 1206},
                 {{92}, 1209},
                 {{93}, 1208},
                 {{94}, 1210},
                 {{95}, 1211},
                 {{96, 98}, 1127},
                 {{97}, 1132},
                 {{99, 100, 101}, 135},
                 {{102, 106}, 171},
                 {{103}, 220},
                 {{104}, 225},
                 {{105}, 295}},
                kUnknown);
}

short ConstraintImage(EntData* e) {
    auto* c = dynamic_cast<DCMClass*>(e);
    if (!c) return kUnknown;
    return Pick(c->kind,
                {{{11}, 314},
                 {{18}, 270},
                 {{19}, 276},
                 {{20}, 273},
                 {{21}, 271},
                 {{22, 34}, 272},
                 {{23}, 1800},
                 {{24, 25, 26}, 224},
                 {{27}, 275},
                 {{28}, 269},
                 {{29}, 305},
                 {{30}, 277},
                 {{31, 33}, 315},
                 {{32}, 313}},
                kUnknown);
}

} // namespace

short GetImageId(EntData* e) {
    if (!e) return kUnknown;
    if (e->ClassType() == ENT_CLASS_CURVE) return CurveImage(e);
    const int s = e->m_flags.subtype;
    switch (e->m_flags.type) {
    case ENT_SURF:
        return 900;
    case ENT_MESH:
        if (s == 1) return e->NumDefPts == 4 ? 801 : 800;
        return Pick(s, {{{2, 3, 6}, 234}, {{4}, 804}, {{5}, 803}}, kUnknown);
    case ENT_TEXT:
        return Pick(s, {{{1}, 300}, {{2}, 302}, {{3}, 301}, {{4}, 323}}, kUnknown);
    case ENT_POLY:
        return Pick(s,
                    {{{5}, 9003},
                     {{6}, 9004},
                     {{7}, 9001},
                     {{8}, 9002},
                     {{9, 10, 11, 12}, 9000},
                     {{13}, 910}},
                    kUnknown);
    case ENT_POINT:
        return Pick(s, {{{0, 20}, 147}, {{21}, 148}, {{53}, 330}}, kUnknown);
    case ENT_MATERIAL:
    case ENT_RENDERPROPS:
        return MaterialImage(e);
    case ENT_ASURF:
        return Pick(s, {{{11}, 320},     {{12, 24}, 902},  {{13}, 903},      {{14, 64}, 905},
                        {{20, 32}, 906}, {{21, 31}, 153},  {{22, 57}, 6144}, {{23}, 186},
                        {{25}, 187},     {{27}, 138},      {{28}, 188},      {{29, 66}, 898},
                        {{30}, 161},     {{33}, 5036},     {{34}, 5037},     {{35}, 5038},
                        {{36}, 136},     {{50, 60}, 1701}, {{51}, 1702},     {{52}, 1700},
                        {{53}, 1703},    {{55}, 1706},     {{63}, 5400},     {{223}, 899},
                        {{225}, 131},    {{251}, 904}},
                    kUnknown);
    case ENT_SOLID:
        return SolidImage(e);
    case ENT_SYMBOL:
        return 263;
    case ENT_GROUP:
        return 298;
    case ENT_LIGHT:
        return Pick(s, {{{0}, 1232}, {{1}, 1230}, {{2}, 1231}, {{5}, 1233}, {{6}, 1236}}, kUnknown);
    case ENT_PICT:
        return 9006;
    case ENT_AUXVIEW:
        return 254;
    case ENT_DIMEN:
        return DimensionImage(s);
    case ENT_DECAL:
        return 6142;
    case ENT_HATCH:
        return 259;
    case ENT_DCM:
        return ConstraintImage(e);
    case ENT_ATTRIBUTE:
        return 328;
    default:
        return kUnknown;
    }
}
