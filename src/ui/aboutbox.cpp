#include "ui/hooks.h"

namespace vantor {

// Not built yet: the command does nothing.
void RunAboutBox(QWidget*) {}

}  // namespace vantor
