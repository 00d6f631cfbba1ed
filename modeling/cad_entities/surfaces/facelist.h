#pragma once
// LEAST FORM of the per-face facet list of a body, until the display faceting is built: only its
// number of faces.

class FaceListClass {
public:
    long NumFaces() const { return m_numFaces; }
    long m_numFaces = 0;
};
