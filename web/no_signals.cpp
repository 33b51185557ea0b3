// A page gets no signals: where the run's observer asks whether one came
// (app/run/interrupt.h), the answer is always no. The host's signal handling
// stays out of the page.
#include "app/run/interrupt.h"

namespace app {

int PendingInterrupt() { return 0; }

}  // namespace app
