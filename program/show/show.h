// The entry and the frame loop: the window sweeps right and left along
// BounceTable, a page is drawn at each end of a sweep.
#pragma once

#include <stdint.h>

// The window's left column, 1..320.
extern uint16_t SweepPosition;
// The page that the next turn draws, 0..6.
extern uint16_t PageCounter;

[[noreturn]] void RunShow();
void PlaceWindow(uint16_t position);
void TurnPage();
