// The services of program/video/pc.h that are one instruction or a few on
// the real machine, defined inline: the DOS build includes this header
// first in every file it compiles (-include), so the program's code names
// nothing of dos/.
#pragma once

#include "program/video/pc.h"
#include "dos/far_memory.h"
#include "dos/ports.h"
