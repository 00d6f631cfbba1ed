#pragma once
// The assembly constraint solid (subtype 45): a copy of a moving solid's body placed against a
// fixed solid by a mate, align, connection or insert constraint, rebuilt from both on every
// regeneration.

#include "model/solids/solid.h"

// The constraint lives in the solid's own fields: kind in S1, connection flag in S2, the
// from-face (moving side) in RefId1 with D2, D3, the to-face (fixed side) in RefId2 with D4,
// D5, the offset in D1 and, for an insert, the two cylinder face ids in D6 and D7. A solid of
// subtype 45 read from a file is a plain SolidClass with the same fields; the regeneration
// works on those.
class AssemblyClass : public SolidClass {
public:
    AssemblyClass();
    ~AssemblyClass() override;

    // 1 mate, 2 plane align, 3 cylinder align, 4 concentric spheres, 5 connection points,
    // 6 insert.
    void SetAsmType(short kind) { data.S1 = kind; }
    short GetAsmType() const { return data.S1; }
    void SetConnection(short flag) { data.S2 = flag; }
    void GetConnection(short* flag) const {
        if (flag) *flag = data.S2;
    }
    void SetFromFace(long id, double a, double b) {
        data.RefId1 = id;
        data.D2 = a;
        data.D3 = b;
    }
    void GetFromFace(long* id, double* a, double* b) const;
    void SetToFace(long id, double a, double b) {
        data.RefId2 = id;
        data.D4 = a;
        data.D5 = b;
    }
    void GetToFace(long* id, double* a, double* b) const;
    void SetOffset(double d) { data.D1 = d; }
    double GetOffset() const { return data.D1; }
    void SetDelta(Pt3D const& p) {
        data.D1 = p.x;
        data.D2 = p.y;
        data.D3 = p.z;
    }
    Pt3D GetDelta() const { return Pt3D(data.D1, data.D2, data.D3); }

    // 1 regenerated (also for a kind outside 1 to 6, which leaves the body), 0 failed: a
    // missing parent, a face that cannot be evaluated or is of the wrong kind, or an insert
    // whose result the modeler's check finds invalid. A failure keeps the previous body.
    short AssemblyRegen();
};

// The regeneration of any solid of subtype 45 (the entry registered for it).
short ASSEMBLY_Regen(SolidClass* assembly);

// The mate of the assembly's from-face on `moving` (null: the first parent) against its
// to-face on the fixed solid, installed as the assembly's body. 1 or 0.
short RegenMate(AssemblyClass* a, SolidClass* moving);
// The moving cylinder's axis brought onto the fixed cylinder's axis. 1 or 0.
short RegenAlignCylinder(AssemblyClass* a);

// The point a connection code names on s: (face id, 0, 1) the centre of that spherical face,
// (edge id, t, 0.5) the centre of that edge's circle, (edge id, t, v) the point at t of that
// edge's display curve. 1 with *p, or 0.
short GetConnectPt(SolidClass* s, long id, Pt3D* p, double u, double v);
// The connection code of a picked point: a circle centre within 1e-4, else a point of an edge
// curve within 1e-4 (t in 0..1). 1 with the code, or 0 (u and v set to 0 first).
short GetConnection(SolidClass* s, Pt3D p, long* id, double* u, double* v);
// (faceId, 0, 1) when the face is a sphere whose centre lies closer than 1e-5 to p; else 0.
short GetSphereConnection(SolidClass* s, Pt3D p, long faceId, long* id, double* u, double* v);

// The rotation about the line through centre that turns the direction `from` onto `to`; for
// opposite directions a half turn about an axis perpendicular to `to` (never a mirror, which
// would turn a part into its mirror image); the identity for equal ones. Described as a
// rotation (origin, axis, angle), so an instance moved by it replays it.
Matrix4 ASSEMBLY_TurnAbout(Pt3D const& centre, Pt3D from, Pt3D to);
// A translation by v, described as one.
Matrix4 ASSEMBLY_Translation(Pt3D const& v);


