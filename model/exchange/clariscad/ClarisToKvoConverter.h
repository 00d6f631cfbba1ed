#pragma once
// Turns ClarisCAD entity records into drawing entities: one entity per record, groups and the
// pieces of rectangles, polygons and free curves as groups whose members come before them.

#include <vector>

class EntBase;
class EntData;
namespace ClarisCad {
class QList;
}

// The entities made, in the order they go into the drawing.
using ClarisEntityList = std::vector<EntData*>;

class ClarisToKvoConverter {
public:
    // The position of every present layer, last first; true when one was appended.
    bool ConvertLayerList(const ClarisCad::QList& layers, std::vector<long>& values);
    // The objects from the last to the first, each entity made appended to list.
    int ConvertList(const ClarisCad::QList& objects, ClarisEntityList& list);
    // The entity of one record with the record's layer, colour and width; null when none.
    EntData* ConvertEntity(const EntBase* object, ClarisEntityList& list);
    void CopyAttributes(const EntBase* object, EntData* entity);
    // The records that gave no entity (a group's own emptiness not counted: its members are).
    long Failed() const { return m_failed; }

private:
    long m_failed = 0;
    EntData* Convert(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToLine(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToRect(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToText(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToGroup(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToOval(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToCircle(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToEllipse(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToPoint(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToArc(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToCircleArc(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToEllipseArc(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToPoly(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToFree(const EntBase* object, ClarisEntityList& list);
    EntData* ConvertToRoundGroup(const EntBase* object, ClarisEntityList& list);
    // A group of lines along the vertices of a polygon or free curve.
    EntData* ConvertVertices(const EntBase* object, const ClarisCad::QList& vertices,
                             ClarisEntityList& list);
};

// Text justification of the file's code: 0 0, 1 1, -1 2, 2 0; others logged and 0.
unsigned char CLARIS_Justification(short code);
