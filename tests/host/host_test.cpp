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
    handle_ = dlopen(TARVEX_LUG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }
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
  EXPECT_EQ(kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 3, 0, 0),
            1.5993 * 0.5 / 1 * 100 * 1 * 1 * 0.25);
  EXPECT_EQ(kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 4, 0, 0), 1.0);
}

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
