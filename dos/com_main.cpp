// The entry that the start-up calls: the show, which never returns.
#include "dos/com_main.h"

#include "program/show/show.h"

extern "C" void ComMain() {
  RunShow();
}
