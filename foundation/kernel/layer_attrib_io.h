#pragma once
// Inside the modeler layer only: the layer's own attribute classes that saved data carries
// (rendering colours, the double-sided mark) register their records with the storage codec.

namespace kernel {

void register_rgb_attrib_io();   // "rgb", three reals
void register_sides_attrib_io(); // "sides", no data

} // namespace kernel
