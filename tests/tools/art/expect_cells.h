// The art tests' check of an imported end screen against the one expected:
// cell by cell, the first difference named by its row and column.
#pragma once

#include <gtest/gtest.h>

#include "tools/common/problem.h"

namespace test {

inline void ExpectCells(const tools::Bytes& got, const tools::Bytes& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (int cell = 0; cell < 2000; ++cell) {
    size_t at = static_cast<size_t>(2 * cell);
    ASSERT_EQ(got[at], expected[at]) << "character at row " << cell / 80 << ", column " << cell % 80;
    ASSERT_EQ(got[at + 1], expected[at + 1]) << "attribute at row " << cell / 80 << ", column " << cell % 80;
  }
}

}  // namespace test
