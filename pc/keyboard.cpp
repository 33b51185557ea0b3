/*
 * A ring buffer whose write slot is derived from head and count, so full and empty stay distinct.
 */
#include "pc/keyboard.h"

namespace pc {

bool Keyboard::Push(uint16_t key) {
  if (count_ == Capacity) {
    return false;
  }
  keys_[(head_ + count_) % Capacity] = key;
  ++count_;
  return true;
}

uint16_t Keyboard::Take() {
  if (count_ == 0) {
    return 0;
  }
  uint16_t key = keys_[head_];
  head_ = (head_ + 1) % Capacity;
  --count_;
  return key;
}

}  // namespace pc
