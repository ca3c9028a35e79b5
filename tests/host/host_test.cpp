// The library as a host sees it: loaded at run time with dlopen, each
// function bound by its exported (mangled) name and called through a plain
// function pointer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "tarvex/lug_bear_tarvex.h"

namespace {

class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the symbols at load, so an unmet dependency fails here and not in the
    // middle of a call. RTLD_LOCAL keeps the library's symbols out of the global scope.
    handle_ = dlopen(TARVEX_LUG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // A fatal failure here makes gtest skip the test body, so Bind isn't reached with a null
    // handle. TearDown still runs, hence its own null test.
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // Bound pointers die with the handle, so they must not outlive the test.
    if (handle_ != nullptr) dlclose(handle_);
  }
  // F has to be matched to the function's signature by hand: dlsym looks up a name and knows
  // nothing of types. The mangled name spells out the parameters but not the return type, so that
  // part rests on the alias alone.
  template <typename F>
  F Bind(const char* mangled) {
    void* symbol = dlsym(handle_, mangled);
    EXPECT_NE(symbol, nullptr) << mangled << ": " << dlerror();
    return reinterpret_cast<F>(symbol);
  }
  void* handle_ = nullptr;
};

using KbearingFn = double (*)(double, double, double, double, double, double,
                              double, double, double, std::int32_t,
                              std::int32_t, double);

TEST_F(Host, KbearingByMangledName) {
  auto kbearing =
      Bind<KbearingFn>("_ZN6Tarvex13LugBearTarvex8KbearingEdddddddddiid");
  ASSERT_NE(kbearing, nullptr);
  EXPECT_EQ(kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 1, 0, 0), 1.5993);
  // 1.304 x 80 = 104.32 is above 100, so the ultimate strength is used: 1.5993 x 0.5 x 100 x 0.25
  // = 19.99125. Keep the order of the factors, because EXPECT_EQ leaves no room for a different
  // rounding.
  EXPECT_EQ(kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 3, 0, 0),
            1.5993 * 0.5 / 1 * 100 * 1 * 1 * 0.25);
  EXPECT_EQ(kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 4, 0, 0), 1.0);
}

using KTensionFn = double (*)(double, double, double, double, double, double,
                              double, double, double, double, double,
                              std::int32_t, std::int32_t, double);
using KTranFn = double (*)(double, double, double, double, double, double,
                           double, double, double, double, std::int32_t,
                           std::int32_t, double);
using Record = Tarvex::LugBearTarvex::lug_data;
using MainFn = Record (*)(
    double, double, double, double, double, double, double, double, double,
    double, double, double, double, double, double, double, double,
    std::int32_t, double, double, double, double, double, double, double,
    std::int32_t, std::int32_t, double, double, double, double, double,
    double, double, double, double, double, double);

TEST_F(Host, KTensionByMangledName) {
  auto ktension =
      Bind<KTensionFn>("_ZN6Tarvex13LugBearTarvex8KTensionEdddddddddddiid");
  ASSERT_NE(ktension, nullptr);
  // Ductility ratio 2.0 is off the chart: no curve factor, but the override
  // still gives a yield-basis allowable over the net width.
  EXPECT_EQ(ktension(0.5, 100, 70, 0, 2, 1, 0.25, 1000, 0.05, 1, 1, 1, 0, 0),
            0.0);
  EXPECT_EQ(ktension(0.5, 100, 70, 0, 2, 1, 0.25, 1000, 0.05, 1, 1, 6, 0, 0),
            2.0);
  // The ratio is 100 / (1000 x 0.05) = 2.0. With the override 0.9 the result is 1.304 x 63 x 1.0 x
  // 0.25 = 20.538.
  EXPECT_EQ(ktension(0.5, 100, 70, 0, 2, 1, 0.25, 1000, 0.05, 1, 1, 3, 1, 0.9),
            1 * 1.304 * (0.9 * 70) * (2.0 - 1.0) * 0.25);
}

TEST_F(Host, KTranByMangledName) {
  auto ktran = Bind<KTranFn>("_ZN6Tarvex13LugBearTarvex5KTranEddddddddddiid");
  ASSERT_NE(ktran, nullptr);
  // 0.9 x 150 = 135 is the ultimate side. 1.304 x 0.9 x 100 = 117.36 is smaller, so the next check
  // is on yield: 117.36 x 0.5 = 58.68.
  EXPECT_EQ(ktran(0, 1.2, 150, 100, 0, 0, 1, 0.5, 1, 1, 2, 1, 0.9), 135.0);
  EXPECT_EQ(ktran(0, 1.2, 150, 100, 0, 0, 1, 0.5, 1, 1, 3, 1, 0.9),
            1 * 1.304 * (0.9 * 100) * 1 * 0.5);
  EXPECT_EQ(ktran(0, 1.2, 150, 100, 0, 0, 1, 0.5, 1, 1, 4, 1, 0.9), 2.0);
}

TEST_F(Host, MainByMangledName) {
  auto analyse = Bind<MainFn>(
      "_ZN6Tarvex13LugBearTarvex4mainEdddddddddddddddddidddddddiiddddddddddd");
  ASSERT_NE(analyse, nullptr);
  const Record r =
      analyse(100, 72, 10000, 0.03, 1, 1, 1, 1, 1, 1.2, 0.5, 0.17, 0, 10, 10,
              1.15, 1.1, 1, 0, 0, 20, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0, 0, 0);
  EXPECT_EQ(r.ftu, 100);
  EXPECT_EQ(r.load_mode, 1);
  EXPECT_EQ(r.load_axial, 20);
  EXPECT_EQ(r.margin_case, 1.0);
  // The tolerance is half a unit in the last digit of the quoted value.
  EXPECT_NEAR(r.margin, 0.640334, 0.5e-6);
  EXPECT_NEAR(r.p_axial, 47.8142, 0.5e-4);
  EXPECT_EQ(r.axial_mode, 2.0);
}

// Each entry holds the full parameter list, so a changed signature changes the name. The list has
// to follow such a change, because a name that no longer exists is absent too.
TEST_F(Host, InternalFunctionsAreNotExported) {
  for (const char* name :
       {"_ZN6Tarvex6detail10CurveValueEdSt4spanIKNS0_10CurvePointELm18446744073709551615EE",
        "_ZN6Tarvex6detail13BearingFactorEdddddddddid",
        "_ZN6Tarvex6detail13TensionFactorEdddddddddddid",
        "_ZN6Tarvex6detail16TransverseFactorEddddddddid",
        "_ZN6Tarvex6detail10LugSectionEdddddddidddddddd",
        "_ZN6Tarvex6detail14LoadComponentsEddddi",
        "_ZN6Tarvex6detail14CombinedMarginEddddddd"}) {
    EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
  }
}

}  // namespace
