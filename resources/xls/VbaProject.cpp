#include "resources/xls/VbaProject.h"

namespace xls {

Storage vbaProjectStorage(Macros) {
    Storage s;
    s.name = "_VBA_PROJECT_CUR";
    return s;
}

} // namespace xls
