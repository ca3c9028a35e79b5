// Shear-bearing factor of one lug: e/D 1.0, a 0.5, D 1, t 0.25, ftu 100,
// fty 80, no adjustment, both strength multipliers 1.
#include <cstdio>

#include "tarvex/lug_bear_tarvex.h"

int main() {
  using Tarvex::LugBearTarvex;
  const char* names[] = {"kbr (bearing factor)", "kbr_ftu (Keff x ftu)",
                         "p_bru (allowable load)", "kbr_regime",
                         "kbr_basis"};
  for (int item = 1; item <= 5; ++item) {
    const double value = LugBearTarvex::Kbearing(1.0, 100.0, 80.0, 0.0, 0.5,
                                                 1.0, 0.25, 1.0, 1.0, item, 0,
                                                 0.0);
    std::printf("%-24s %.10g\n", names[item - 1], value);
  }
  return 0;
}
