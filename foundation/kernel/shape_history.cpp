#include "foundation/kernel/occ_history.h"

namespace kernel {

void ShapeHistory::add_input(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, all);
    for (int i = 1; i <= all.Extent(); ++i) {
        const TopoDS_Shape& s = all(i);
        entries_.try_emplace(s.TShape().get(), Entry{s, {s}});
    }
}

void ShapeHistory::step(const Handle(BRepTools_History) & history) {
    if (history.IsNull()) return;
    for (auto& [key, entry] : entries_) {
        std::vector<TopoDS_Shape> next;
        for (const TopoDS_Shape& s : entry.images) {
            // The history knows only vertices, edges, faces and solids; other shapes it leaves.
            if (!BRepTools_History::IsSupportedType(s)) {
                next.push_back(s);
                continue;
            }
            if (history->IsRemoved(s)) continue;
            const TopTools_ListOfShape& mods = history->Modified(s);
            if (mods.IsEmpty()) {
                next.push_back(s);
            } else {
                for (const TopoDS_Shape& m : mods)
                    next.push_back(m);
            }
        }
        entry.images = std::move(next);
    }
}

const std::vector<TopoDS_Shape>* ShapeHistory::images(const TopoDS_Shape& input) const {
    return images(static_cast<const void*>(input.TShape().get()));
}

const std::vector<TopoDS_Shape>* ShapeHistory::images(const void* tshape) const {
    auto it = entries_.find(tshape);
    return it == entries_.end() ? nullptr : &it->second.images;
}

} // namespace kernel
