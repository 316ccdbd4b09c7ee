// Fuzz target: any bytes as an exchange file, read in memory exactly as a
// file is. The reader must neither crash, hang nor index outside an array,
// and the model must stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/JwwGaibu.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJGdata jg;
  jg.OpenTempBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::int32_t counts = jg.EntLineN + jg.EntCircN + jg.EntArcN + jg.EntTextN + jg.EntPntN +
                              jg.EntMarkN + jg.EntDimN + jg.EntBlkN + jg.EntSld2N + jg.EntSld3N +
                              jg.EntSld4N + jg.EntSldCN + jg.EntSldEN + jg.EntSldON + jg.EntSldGN;
  Check(counts == jg.EntN);
  for (std::int32_t k = 0; k < jg.EntN; ++k) {
    const TJwwEntNo& at = jg.EntNo[static_cast<std::size_t>(k)];
    Check(at.yn >= 1 && at.yn <= 15 && at.no >= 0);
  }
  Check(jg.EntNo.size() % 1000 == 0);
  return 0;
}
