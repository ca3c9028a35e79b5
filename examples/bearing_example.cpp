// Shear-bearing factor of one lug: e/D 1.0, a 0.5, D 1, t 0.25, ftu 100,
// fty 80, no adjustment, both strength multipliers 1. Each quantity is
// picked by its selector; the two codes are also said in words.
#include <cstdint>
#include <cstdio>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_codes.h"

int main() {
  using Tarvex::LugBearTarvex;
  struct Quantity {
    std::int32_t item;
    const char* name;
  };
  const Quantity quantities[] = {
      {TARVEX_LUG_KBEARING_FACTOR, "kbr (bearing factor)"},
      {TARVEX_LUG_KBEARING_FACTOR_FTU, "kbr_ftu (Keff x ftu)"},
      {TARVEX_LUG_KBEARING_ALLOWABLE, "p_bru (allowable load)"},
      {TARVEX_LUG_KBEARING_REGIME, "kbr_regime"},
      {TARVEX_LUG_KBEARING_BASIS, "kbr_basis"},
  };
  for (const Quantity& q : quantities) {
    const double value = LugBearTarvex::Kbearing(
        1.0, 100.0, 80.0, 0.0, 0.5, 1.0, 0.25, 1.0, 1.0, q.item,
        TARVEX_LUG_FACTORS_FROM_CURVES, 0.0);
    std::printf("%-24s %.10g", q.name, value);
    if (q.item == TARVEX_LUG_KBEARING_REGIME) {
      std::printf("  %s", tarvex_lug_code_words(TARVEX_LUG_CODE_REGIME, value));
    } else if (q.item == TARVEX_LUG_KBEARING_BASIS) {
      std::printf("  %s", tarvex_lug_code_words(TARVEX_LUG_CODE_BASIS, value));
    }
    std::printf("\n");
  }
  return 0;
}
