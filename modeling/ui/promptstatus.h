#pragma once
// The progress report is the prompt bar's.
#include "modeling/ui/prompt.h"
