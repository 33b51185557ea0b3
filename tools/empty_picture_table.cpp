// An empty picture table for bbsad-endscreen, which runs the program's end
// screen (its preview) but not the show: the end screen's own palette and
// font lie where a picture block would end, here at the table's start.
#include "content/content.h"

uint8_t PictureBlock[PictureBlockTableBytes] = {};
uint16_t PictureBlockSize = 0;
