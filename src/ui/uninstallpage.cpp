#include "ui/desktop.h"

namespace vantor {

// Shown by "-U"; the page itself is still to come.
void RunUninstallPage(int, char**) {}

}  // namespace vantor
