// What the writer's tests share: the buffer as text, and tables of writes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "tests/TestSupport.h"

// The buffered lines, one per line of the result, for readable comparisons.
inline std::string Buffer(const TJGdata& jg) {
  std::string out;
  for (std::int32_t k = 0; k < jg.t_MemN; ++k)
    out += Narrow(jg.t_Mem[static_cast<std::size_t>(k)]) + "\n";
  return out;
}

struct WriteCase {
  const char* label;
  std::function<void(TJGdata&)> write;
  const char* lines;
};

inline void RunWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TJGdata jg;
    jg.S_Init();
    c.write(jg);
    EXPECT_EQ(Buffer(jg), c.lines);
  }
}
