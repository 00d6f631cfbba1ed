#pragma once
// Test seam of the toolkit binding: when set, each entity read or added asks it first; a kind
// above 0 raises that critical toolkit error through the installed callback.
#include <functional>

std::function<short()>& AD_CriticalProbe();
