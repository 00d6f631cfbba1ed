#pragma once
// The topology of a body: BODY > LUMP > SHELL > FACE > LOOP > COEDGE > EDGE > VERTEX, and wires
// (chains of coedges without faces) directly under a body. Every entity is a handle into its
// body's table; navigation follows the body's listing order (see api_query.h). Seam and
// degenerate edges are not part of this topology: a sphere has one face and no loop, edge or
// vertex; a cylinder's side face has two loops of one circular edge each. A body may also hold
// lone vertices (listed after its lumps and wires).
//
// Geometry read from an entity (an edge's curve, a vertex's position) is in the space of its
// body: mapping it by BODY::transform() gives model space. Free edges and faces (made by the
// curve and face constructions, owned by no body) are in model space.

#include "foundation/kernel/entity.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"

enum REVBIT { FORWARD = 0, REVERSED = 1 };

class curve;
class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class WIRE;

class BODY : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;

    LUMP* lump() const; // first lump
    WIRE* wire() const; // first wire directly under the body
    // The body's transform, or null when it has none. Geometry read from the body's entities
    // is in the body's own space; mapping it by this transform gives model space.
    const SPAtransf* transform() const;

private:
    friend struct kernel::EntityAccess;
    BODY() = default;
    ~BODY() override = default;
};

class LUMP : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    LUMP* next() const;
    SHELL* shell() const;
    BODY* body() const;

private:
    friend struct kernel::EntityAccess;
    LUMP() = default;
    ~LUMP() override = default;
};

class SHELL : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    SHELL* next() const;
    FACE* face() const;
    LUMP* lump() const;

private:
    friend struct kernel::EntityAccess;
    SHELL() = default;
    ~SHELL() override = default;
};

class FACE : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    FACE* next() const; // next face of the same shell
    LOOP* loop() const;
    SHELL* shell() const; // null for a free face
    // REVERSED when the face's outside is opposite to its surface's normal.
    REVBIT sense() const;

private:
    friend struct kernel::EntityAccess;
    FACE() = default;
    ~FACE() override = default;
};

class LOOP : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    LOOP* next() const;
    COEDGE* start() const; // first coedge
    FACE* face() const;

private:
    friend struct kernel::EntityAccess;
    LOOP() = default;
    ~LOOP() override = default;
};

class COEDGE : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    // Next and previous coedge of the same loop (a ring) or wire (a ring when the wire is
    // closed; null at the ends of an open wire).
    COEDGE* next() const;
    COEDGE* previous() const;
    // The next use of the same edge (in a ring), null when the edge has only this one.
    COEDGE* partner() const;
    EDGE* edge() const;
    LOOP* loop() const;   // null for a coedge of a wire
    WIRE* wire() const;   // null for a coedge of a loop
    REVBIT sense() const; // against the edge's direction or along it
    VERTEX* start() const;
    VERTEX* end() const;

private:
    friend struct kernel::EntityAccess;
    COEDGE() = default;
    ~COEDGE() override = default;
};

class EDGE : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    COEDGE* coedge() const; // first use; null for a free edge
    VERTEX* start() const;
    VERTEX* end() const;
    // An edge always runs with its curve here, so its sense is FORWARD.
    REVBIT sense() const { return FORWARD; }
    double start_param() const;
    double end_param() const;
    SPAinterval param_range() const;

    // The curve the edge runs along (see curve.h), or null when it has none (a stale edge). It
    // belongs to the edge and stays valid until the edge's body next changes.
    const curve* geometry() const;
    SPAposition start_pos() const;
    SPAposition end_pos() const;
    // True when the edge starts and ends at one vertex.
    bool closed() const;
    // The arc length from start to end (0 without geometry).
    double length() const;

private:
    friend struct kernel::EntityAccess;
    EDGE() = default;
    ~EDGE() override;
};

class VERTEX : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    int count_edges() const;
    EDGE* edge(int i = 0) const; // null out of range
    SPAposition position() const;

private:
    friend struct kernel::EntityAccess;
    VERTEX() = default;
    ~VERTEX() override = default;
};

class WIRE : public ENTITY {
public:
    int identity(int level = 0) const override;
    const char* type_name() const override;
    WIRE* next() const;
    COEDGE* coedge() const; // first coedge
    BODY* body() const;

private:
    friend struct kernel::EntityAccess;
    WIRE() = default;
    ~WIRE() override = default;
};

bool is_BODY(const ENTITY* e);
bool is_LUMP(const ENTITY* e);
bool is_SHELL(const ENTITY* e);
bool is_FACE(const ENTITY* e);
bool is_LOOP(const ENTITY* e);
bool is_COEDGE(const ENTITY* e);
bool is_EDGE(const ENTITY* e);
bool is_VERTEX(const ENTITY* e);
bool is_WIRE(const ENTITY* e);
