// The IGES entity types the read counts by. In the kernel itself, not in the translators'
// module, so that the files layer's directory check can use them without opening the module.
#include "foundation/kernel/api_iges.h"

int xiges_kind_row(int type) {
    switch (type) {
    case 108:
    case 114:
    case 118:
    case 120:
    case 122:
    case 128:
    case 140:
    case 143:
    case 144:
    case 190:
    case 192:
    case 194:
    case 196:
    case 198:
    case 510:
    case 514:
        return 0;
    case 100:
    case 102:
    case 104:
    case 106:
    case 110:
    case 112:
    case 126:
    case 130:
    case 141:
    case 142:
        return 1;
    case 116:
        return 2;
    default:
        return 3;
    }
}

bool xiges_object_type(int type) {
    return xiges_kind_row(type) <= 2 || type == 186 || (type >= 150 && type <= 184) ||
           type == 408 || type == 430;
}
