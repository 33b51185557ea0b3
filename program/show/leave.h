// The way out: the switch-off in mode 13h, then the end screen in text mode.
#pragma once

[[noreturn]] void LeaveShow();
void SwitchOff();
void CollapseBands();
void ShrinkLine();
void ShowEndScreen();
