#pragma once
// The modeler layer's whole public surface.

#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_booleans.h"
#include "modeling/acis/kernel/api_primitives.h"
#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/attrib.h"
#include "modeling/acis/kernel/bracket.h"
#include "modeling/acis/kernel/entity.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/options.h"
#include "modeling/acis/kernel/outcome.h"
#include "modeling/acis/kernel/spa_transf.h"
#include "modeling/acis/kernel/spa_values.h"
#include "modeling/acis/kernel/topology.h"
