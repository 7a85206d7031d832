#pragma once

// Ctrl+C while the bootstrap copies: the copy stops at its next step, what
// was extracted is removed and nothing is started.

namespace bootstrap {

// Installs the interrupt handler; blocking reads and writes are interrupted
// by it rather than resumed, so a copy waiting on a slow file stops too.
void watchForCancel();

bool cancelRequested();

} // namespace bootstrap
