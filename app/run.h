#pragma once

#include "app/frm_trevalo.h"

namespace app {

// The program from the application object to the end of its event loop:
// what escapes start-up is shown, and the program still ends with 0.
int Run(int& argc, char** argv, FormEnvironment environment = {});

} // namespace app
