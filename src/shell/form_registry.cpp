// Every form the main menu and the forms' own menus can show, one line each.
#include "shell/program.h"

namespace shell {

void register_forms(Program& p) {
    (void)p;
}

} // namespace shell
