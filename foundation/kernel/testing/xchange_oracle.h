#pragma once
// Open CASCADE's own translators, used plainly as the judge of the files the layer writes and
// as the writer of fixtures the layer reads. Lengths in millimetres, the translators' default.

#include <string>

struct OracleIges {
    bool read = false;
    int solids = 0, faces = 0, free_edges = 0, vertices = 0;
    double volume = 0.0; // of the solids, mm³
    std::string author, company;
};
OracleIges oracle_read_iges(const std::string& path);

// A red 2 × 3 × 4 inch box at level 7, a B-spline curve and a point, in inches.
bool oracle_write_iges_fixture(const std::string& path);
// The six faces of a 2 × 3 × 4 inch box as loose trimmed surfaces, in inches.
bool oracle_write_iges_box_faces(const std::string& path);

struct OracleStep {
    bool read = false;
    int solids = 0, free_edges = 0;
    double volume = 0.0; // mm³
    bool has_color = false;
    double red = 0, green = 0, blue = 0;
    std::string schema, name, author, organization, authorisation, description,
        implementation_level;
};
OracleStep oracle_read_step(const std::string& path);

// A box of the given sides in millimetres, written in millimetres.
bool oracle_write_step_box_mm(const std::string& path, double dx, double dy, double dz);
// A cube of the side in millimetres whose top face's plane lies `gap` millimetres above the
// edges it shares with the sides, written as one solid in millimetres.
bool oracle_write_step_gapped_cube_mm(const std::string& path, double side, double gap);
