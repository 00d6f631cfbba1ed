#pragma once
// Inside the modeler layer only: the history of one operation across all its steps. Every
// sub-shape of the inputs is followed to the shapes it became: a shape a step does not mention
// stays itself, a modified one becomes its images, a removed one disappears; shapes a step
// generates from others are not images of them.

#include <unordered_map>
#include <vector>

#include <BRepTools_History.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace kernel {

class ShapeHistory {
public:
    // Follows every sub-shape of `shape`, as the first step's algorithm sees it.
    void add_input(const TopoDS_Shape& shape);

    // A step whose history covers vertices, edges, faces and solids (booleans, unifying).
    void step(const Handle(BRepTools_History) & history);

    // A step of an algorithm that answers Modified() and IsDeleted() for every shape type it
    // was given (copies and transforms).
    template <class Algo> void step_all_types(Algo& algo) {
        for (auto& [key, entry] : entries_) {
            std::vector<TopoDS_Shape> next;
            for (const TopoDS_Shape& s : entry.images) {
                try {
                    if (algo.IsDeleted(s)) continue;
                    const TopTools_ListOfShape& mods = algo.Modified(s);
                    if (mods.IsEmpty()) {
                        next.push_back(s);
                    } else {
                        for (const TopoDS_Shape& m : mods)
                            next.push_back(m);
                    }
                } catch (const Standard_Failure&) {
                    next.push_back(s); // not a shape of this step's input: left alone
                }
            }
            entry.images = std::move(next);
        }
    }

    // The shapes an input sub-shape became, or null when it was not followed.
    const std::vector<TopoDS_Shape>* images(const TopoDS_Shape& input) const;
    const std::vector<TopoDS_Shape>* images(const void* tshape) const; // by shared topology

private:
    struct Entry {
        TopoDS_Shape original; // keeps the TShape the key points at alive
        std::vector<TopoDS_Shape> images;
    };
    std::unordered_map<const void*, Entry> entries_;
};

} // namespace kernel
