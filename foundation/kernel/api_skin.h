#pragma once
// Skins through section wires, lofts through sections of coedges and nets through two families
// of wires: new sheet (or solid) bodies, the inputs left as they are.
//
// Skins and lofts run on Open CASCADE's through-sections algorithm: a smooth B-spline skin, or
// ruled faces between neighbouring sections. A loft whose end sections are tangent to the faces
// of their coedges is a filling instead: G1 along those edges (within 1e-3), its sides cubics
// that leave the faces tangentially. Nets are bilinearly blended Coons patches of their four
// outer curves where the inner curves lie on that patch, else fillings with the inner curves as
// constraints (within 1e-3). A skin along guide curves or a path runs on the shell pipe. Skins
// normal to their sections or with draft angles impose the skin's derivative at the sections
// (occ_tangent_skin). Branched skins are the union of their trunk's and branches' skins
// (occ_branched_skin).

#include "foundation/kernel/outcome.h"

class BODY;
class COEDGE;
class ENTITY_LIST;
class VERTEX;
class law;

class skin_options {
public:
    // Parameterisation by chord length (on by default) rather than by the section curves' own.
    void set_arc_length(bool on) { arc_length_ = on; }
    // Start points and directions of the sections matched to keep the skin from twisting.
    void set_no_twist(bool on) { no_twist_ = on; }
    void set_align(bool on) { align_ = on; }
    // Kept for callers; the skin's surfaces are not simplified further.
    void set_simplify(bool on) { simplify_ = on; }
    // 0 open; 1 or 2: the skin runs on from the last section back to the first.
    void set_closed(int closed) { closed_ = closed; }
    // Closed sections bound a solid: the end sections are capped (an open skin) or the closed
    // skin's shell is filled.
    void set_solid(bool on) { solid_ = on; }
    // Kept for callers: a closed skin meets its first section again with a seam.
    void set_periodic(bool on) { periodic_ = on; }

    bool arc_length() const { return arc_length_; }
    bool no_twist() const { return no_twist_; }
    bool align() const { return align_; }
    bool simplify() const { return simplify_; }
    int closed() const { return closed_; }
    bool solid() const { return solid_; }
    bool periodic() const { return periodic_; }

private:
    bool arc_length_ = true, no_twist_ = true, align_ = true, simplify_ = false;
    int closed_ = 0;
    bool solid_ = false, periodic_ = false;
};

// How a skin meets its sections.
enum skinning_normals {
    skin_ruled = 0,    // ruled faces between neighbouring sections
    skin_smooth = 1,   // one smooth skin through all sections
    skin_branched = 2, // the branched form (with branches only)
    skin_normal = 3,   // the skin leaves each (planar) section along its plane's normal
};

// Sections are wire bodies (their edges joined into one wire); a body of one lone vertex is a
// point section, allowed first or last. All wire sections closed, or all open. Fewer than two
// sections: BAD_ARGUMENT. Normal to the sections: every section planar and no point (else
// BAD_ARGUMENT), the derivative across each section its plane's unit normal per unit of distance
// between the sections' centres, turned along the skin; a closed one answers NOT_SUPPORTED; the
// solid flag caps closed planar ends.
outcome api_skin_wires(int count, BODY* wires[], BODY*& sheet, skinning_normals normals,
                       const skin_options* options);
// The plain smooth skin; with a path (a wire body), the sections swept along it on the shell pipe
// (as along guides, below, in the path's corrected Frenet frame), its shape running from section
// to section; a closed skin or a point section along a path: NOT_SUPPORTED.
outcome api_skin_wires(int count, BODY* wires[], BODY* path, BODY*& sheet, bool arc_length,
                       bool no_twist, bool align, bool simplify, int closed, bool solid);
outcome api_skin_wires(int count, BODY* wires[], BODY*& sheet, bool arc_length, bool no_twist,
                       bool align, bool simplify, int closed, bool solid);
// With start and end draft angles (radians) and magnitudes: the skin leaves the first section and
// reaches the last with its derivative the section's plane normal (turned along the skin) tilted
// by the angle towards the section's outside (a positive angle widens the skin as it goes), times
// the magnitude; inner sections are passed through freely. The end sections must be planar wires,
// the angles within a right angle and the magnitudes positive (else BAD_ARGUMENT); the solid flag
// caps closed ends.
outcome api_skin_wires(int count, BODY* wires[], double start_angle, double end_angle,
                       double start_magnitude, double end_magnitude, BODY*& sheet, bool arc_length,
                       bool no_twist, bool align, bool simplify, bool solid);
// Along guide curves (edges): the sections swept along the first guide, their shape running from
// one to the next, turned to keep facing the second guide when there is one (later guides are not
// used; the guide mode is accepted and not used); closed with the solid flag when the sections
// are. A closed skin or a point section along guides: NOT_SUPPORTED. Without guides the plain
// skin.
outcome api_skin_wires(ENTITY_LIST& wires, ENTITY_LIST& guides, BODY*& sheet, bool arc_length,
                       bool no_twist, bool align, bool simplify, int closed, bool solid,
                       int guide_mode);
// A trunk that splits into branches, each branch leaving the trunk's last section through its own
// sections (smooth, by chord length unless the options say otherwise). Closed sections: the sides
// of the union of the trunk's and the branches' skins, the branches meeting where their skins
// cross (ends not planar: NOT_SUPPORTED). Open sections: the trunk's last section divided among
// the branches, each skinned from its piece. Sections all closed or all open, no point section,
// and every branch as many wires as its size says, else BAD_ARGUMENT (a point: NOT_SUPPORTED).
outcome api_skin_wires(int trunk_count, BODY* trunk[], int branch_count, const int branch_sizes[],
                       BODY** branches[], BODY*& sheet, skinning_normals normals,
                       const skin_options* options);

// One section of a loft: its coedges in order (joined into one wire), whether the loft leaves it
// tangent to the face of its coedge, the tangent factor and a tangent law (the first of
// law_list, a vector expression: the direction the loft leaves the section towards its other
// sections, its parameter running from law_low at the section's start to law_high at its end).
// No coedges and a vertex: a point section (first or last only).
struct Loft_Connected_Coedge_List {
    int n_list = 0;
    COEDGE** coedge_list = nullptr;
    int cross_tg = 0;
    double tan_factor = 1.0;
    law** law_list = nullptr;
    VERTEX* vertex = nullptr;
    double law_low = 0, law_high = 1;
};

// The loft through the sections in order. Cross tangency asks for sections of one coedge each
// (NOT_SUPPORTED otherwise) and is imposed where the coedge lies in a face; a filling that misses
// the sections or their tangency by more than 1e-3 fails. Tangent laws are imposed as the loft's
// derivative across their sections, the tangent factor its length per unit of distance between
// the sections' centres (occ_tangent_skin): both end sections need one, or two sections one of
// them; laws on a closed loft or with cross tangency answer NOT_SUPPORTED. perpendicular,
// simplify: kept for callers. closed: the loft runs back to its first section.
outcome api_loft_coedges(int count, Loft_Connected_Coedge_List sections[], BODY*& sheet,
                         bool arc_length, bool twist_correction, bool align, bool perpendicular,
                         bool simplify, bool closed, bool solid);

// The net through two families of wires, each at least two; each wire of one family must end on
// the first and last wires of the other within tolerance_factor x SPAresfit. align and simplify
// are kept for callers. patch_only: only the Coons patch, NOT_SUPPORTED when the inner wires
// leave it (no filling is tried).
outcome api_net_wires(int first_count, BODY* first[], int second_count, BODY* second[],
                      BODY*& sheet, bool align, bool simplify, double tolerance_factor,
                      bool patch_only = false);
// The same through sections of coedges (one wire per record); the families must meet within
// `tolerance`.
outcome api_net_sections(int first_count, Loft_Connected_Coedge_List first[], int second_count,
                         Loft_Connected_Coedge_List second[], BODY*& sheet, bool simplify,
                         double tolerance);
