// The mass-property object of one solid or of a group.

#include "interaction/dialogs/massprop.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Shared threshold for two uses: telling whether two densities differ, and the least total weight
// for which a group's centre of gravity is worked out.
constexpr double kTol = 1e-6;

// The four helpers below pass unit 0 straight through, since the figures are already held in
// internal units; another id, including -1 for the preferred unit, goes to the units module.
double Length(double inches, short unit) {
    return unit == 0 ? inches : UNIT_ConvertTo(inches, unit);
}
double Volume3(double v, short unit) {
    return unit == 0 ? v : UNIT_ConvertToVolume(v, unit);
}
double DensityIn(double d, short unit) {
    return unit == 0 ? d : UNIT_ConvertToDensity(d, unit);
}
double Moment(double m, short unit) {
    return unit == 0 ? m : UNIT_ConvertToMomentOfInertia(m, unit);
}

} // namespace

// An object works in one of two modes. With fewer than two merged members it answers from its own
// solid's figures; from two members on it is a group, and its totals are computed from the members
// at each call.
CMassPropObj::CMassPropObj(SolidClass* solid) {
    Reset(solid);
}

CMassPropObj::~CMassPropObj() = default;

void CMassPropObj::Reset(SolidClass* solid) {
    std::memset(m_massProps, 0, sizeof m_massProps);
    m_solid = solid;
    // With no solid the figures stay zero and the material id is 0xFFFF, the same value MatId
    // gives for a mixed group.
    if (!solid) {
        m_matId = 0xFFFF;
        m_density = 0;
        return;
    }
    const SolidClass* holder = StoredHolder();
    m_matId = holder->GetMaterialId();
    m_density = holder->GetDensity();
    CalcMassProps();
}

// Slots of the array: 0 volume, 1-3 centre, 4-9 tensor, 10-12 principal moments, 13-21 the three
// axes. A group, a null solid, another entity type or a solid without a modeler entity leaves them
// all zero.
void CMassPropObj::CalcMassProps() {
    std::memset(m_massProps, 0, sizeof m_massProps);
    if (IsGroup() || !m_solid || m_solid->m_flags.type != ENT_SOLID) return;
    if (!GEI_GetEntity(m_solid)) return;
    // A failed computation may have filled part of the array, so it is cleared again.
    if (!GEI_MassProperties(m_solid, m_massProps)) std::memset(m_massProps, 0, sizeof m_massProps);
}

// Null and an object already merged are ignored, so no solid object counts twice. The list keeps
// the pointer itself, so a member has to outlive its use in the group.
void CMassPropObj::MergeMPObj(const CMassPropObj* obj) {
    if (!obj || m_members.Find(obj)) return;
    m_members.Add(obj);
}

const SolidClass* CMassPropObj::StoredHolder() const {
    if (!m_solid) return nullptr;
    const SolidClass* holder = SOLIDU_GetHistoryContainer(m_solid, 0);
    return holder ? holder : m_solid;
}

SolidClass* CMassPropObj::GetHistContainer() const {
    if (!m_solid) return nullptr;
    SolidClass* holder = SOLIDU_GetHistoryContainer(m_solid, 1);
    return holder ? holder : m_solid;
}

// Changes the working value and leaves the solid alone until ApplyMaterialChange. A group hands
// the density on to its members, whose figures hold per unit density and stay valid.
void CMassPropObj::SetDensity(double density) {
    m_density = density;
    if (!IsGroup()) return;
    for (long i = 0; i < m_members.Qty(); ++i)
        Member(i)->SetDensity(density);
    CalcMassProps();
}

void CMassPropObj::SetMatId(unsigned short id) {
    m_matId = id;
    if (!IsGroup()) return;
    for (long i = 0; i < m_members.Qty(); ++i)
        Member(i)->SetMatId(id);
}

// A group has a density only if its members agree: 0.1 and 0.3 give 0 with mixed set to 1. A
// caller that gets 0 needs the flag to tell this from a real zero.
double CMassPropObj::Density(short unit, short* mixed) const {
    if (mixed) *mixed = 0;
    if (!IsGroup()) return DensityIn(m_density, unit);
    short m = 0;
    const double first = Member(0)->Density(unit, &m);
    bool differs = m != 0;
    for (long i = 1; i < m_members.Qty() && !differs; ++i) {
        const double d = Member(i)->Density(unit, &m);
        differs = m != 0 || MATHU_ScalarChanged(first, d, kTol);
    }
    if (mixed) *mixed = differs ? 1 : 0;
    return differs ? 0 : first;
}

unsigned short CMassPropObj::MatId(short* mixed) const {
    if (mixed) *mixed = 0;
    if (!IsGroup()) return m_matId;
    short m = 0;
    const unsigned short first = Member(0)->MatId(&m);
    bool differs = m != 0;
    // The call on the left fills m before the test on the right reads it, so a member that is
    // itself a mixed group also counts as a difference.
    for (long i = 1; i < m_members.Qty() && !differs; ++i)
        differs = Member(i)->MatId(&m) != first || m != 0;
    if (mixed) *mixed = differs ? 1 : 0;
    return differs ? 0xFFFF : first;
}

double CMassPropObj::Volume(short unit) const {
    if (!IsGroup()) return Volume3(m_massProps[0], unit);
    double sum = 0;
    for (long i = 0; i < m_members.Qty(); ++i)
        sum += Member(i)->Volume(unit);
    return sum;
}

double CMassPropObj::Weight(short unit) const {
    if (!IsGroup()) return Density(unit) * Volume(unit);
    double sum = 0;
    for (long i = 0; i < m_members.Qty(); ++i)
        sum += Member(i)->Weight(unit);
    return sum;
}

// A group's centre is the mean of the members' centres weighted by weight. Weights 2 and 6 at x =
// 1 and x = 5 give 32 / 8 = 4. The sums run in internal units and the result is converted once at
// the end.
double CMassPropObj::CofGAxis(int axis, short unit) const {
    if (!IsGroup()) return Length(m_massProps[1 + axis], unit);
    double w = 0, wc = 0;
    for (long i = 0; i < m_members.Qty(); ++i) {
        const double wi = Member(i)->Weight(0);
        w += wi;
        wc += wi * Member(i)->CofGAxis(axis, 0);
    }
    // A group with no density has no weight, and returning 0 avoids the division by zero.
    return w > kTol ? Length(wc / w, unit) : 0;
}

double CMassPropObj::TensorInternal(int entry) const {
    if (!IsGroup()) return m_massProps[4 + entry] * m_density;
    // About the group's centre of gravity: each member's tensor moved there by the
    // parallel-axis terms m (|d|^2 delta_ij - d_i d_j), d from the group centre to the
    // member's.
    const double g[3] = {CofGAxis(0, 0), CofGAxis(1, 0), CofGAxis(2, 0)};
    // Row and column for each tensor entry, in the order 0-2 diagonal, then yz, zx, xy.
    static constexpr int kPair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {2, 0}, {0, 1}};
    const int i = kPair[entry][0], j = kPair[entry][1];
    double sum = 0;
    for (long k = 0; k < m_members.Qty(); ++k) {
        const CMassPropObj* m = Member(k);
        const double mass = m->Weight(0);
        const double d[3] = {m->CofGAxis(0, 0) - g[0], m->CofGAxis(1, 0) - g[1],
                             m->CofGAxis(2, 0) - g[2]};
        const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // With weights 2 and 6 at x = 1 and x = 5 the centre is 4, so d is -3 and 1; the yy entry
        // gains 2 * 9 + 6 * 1 = 24 while xx gains nothing.
        sum += m->TensorInternal(entry) + mass * ((i == j ? dd : 0) - d[i] * d[j]);
    }
    return sum;
}

double CMassPropObj::Tensor(int entry, short unit) const {
    return Moment(TensorInternal(entry), unit);
}

// Principal moments are not combined for a group, so it reports 0 here and zero vectors from Axis.
double CMassPropObj::Principal(int i, short unit) const {
    if (IsGroup()) return 0;
    return Moment(m_massProps[10 + i] * m_density, unit);
}

Pt3D CMassPropObj::Axis(int i) const {
    if (IsGroup()) return Pt3D(0, 0, 0);
    return Pt3D(m_massProps[13 + 3 * i], m_massProps[14 + 3 * i], m_massProps[15 + 3 * i]);
}

void CMassPropObj::HilightIt(short on) {
    if (IsGroup()) {
        for (long i = 0; i < m_members.Qty(); ++i)
            Member(i)->HilightIt(on);
        return;
    }
    if (!m_solid) return;
    // The flag makes repeated calls harmless: without it a second "on" would save the tripled
    // width as the original, turning 1 into 3 and then 9.
    if (on && !m_highlighted) {
        // The outline is erased before the pen changes, while the solid still has the width it was
        // drawn with.
        m_solid->DrawAllWindows(kDrawEraseOutline);
        m_savedPenWidth = m_solid->m_flags.pen.GetWidth();
        m_solid->m_flags.pen.SetWidth(m_savedPenWidth * 3);
        m_solid->m_flags.SetSelected(0);
        m_solid->DrawAllWindows(kDrawNormal);
        m_highlighted = 1;
    } else if (!on && m_highlighted) {
        m_solid->DrawAllWindows(kDrawEraseOutline);
        m_solid->m_flags.pen.SetWidth(m_savedPenWidth);
        m_solid->m_flags.SetSelected(1);
        m_solid->DrawAllWindows(kDrawNormal);
        m_highlighted = 0;
    }
}

// Compares the working values with the stored ones without making a container. A group answers 0,
// so its members have to be asked one by one.
short CMassPropObj::QryMaterialChanged() const {
    if (IsGroup() || !m_solid) return 0;
    const SolidClass* holder = StoredHolder();
    return holder->GetMaterialId() != m_matId ||
                   MATHU_ScalarChanged(holder->GetDensity(), m_density, kTol)
               ? 1
               : 0;
}

void CMassPropObj::SaveUndoData() {
    if (IsGroup() || !m_solid) return;
    GetHistContainer()->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
}

void CMassPropObj::ApplyMaterialChange(short saveUndo) {
    if (IsGroup() || !m_solid) return;
    // Read before GetHistContainer, which may make a container; afterwards both lookups would find
    // the new one and the old values would not be copied.
    const SolidClass* stored = StoredHolder();
    SolidClass* holder = GetHistContainer();
    // A container made just now starts from what the solid held, so that undo goes back to
    // that and not to a new container's defaults.
    if (holder != stored) {
        holder->SetDensity(stored->GetDensity());
        holder->SetMaterialId(stored->GetMaterialId());
    }
    // The undo data has to be taken between the copy above and the new values below.
    if (saveUndo) SaveUndoData();
    holder->SetDensity(m_density);
    holder->SetMaterialId(m_matId);
}

// Without a usable buffer the text goes to a static one, which the next such call overwrites. An
// object without a solid takes the text for all selected solids.
const char* CMassPropObj::Name(char* buf, short len) const {
    static char shared[256];
    if (!m_solid) {
        const std::string text = SS_Text(kStr4133_AllSelectedSolids);
        if (buf && len > 0) {
            std::snprintf(buf, size_t(len), "%s", text.c_str());
            return buf;
        }
        std::snprintf(shared, sizeof shared, "%s", text.c_str());
        return shared;
    }
    char* out = buf && len > 0 ? buf : shared;
    const short size = buf && len > 0 ? len : short(sizeof shared);
    out[0] = 0;
    const_cast<SolidClass*>(StoredHolder())->GetName(out, short(size - 1));
    return out;
}
