#pragma once
// Test seams of the toolkit binding. When set, each entity read or added asks the probe first; a
// kind above 0 raises that critical toolkit error through the installed callback.
#include <functional>
#include <string>
#include <vector>

std::function<short()>& AD_CriticalProbe();

// The dimension style each DIMENSION of the last new drawing referred to, in the order added.
std::vector<std::string>& AD_DimensionStyles();
