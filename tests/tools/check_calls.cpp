// Counts the calls a program makes to tarvex_lug_check and
// tarvex_lug_check_with (the check under the run's settings). Preloaded ahead of
// the shared library (LD_PRELOAD), it takes the place of the library's entry
// for the program, forwards each call to it and, at exit, writes the number
// of calls to the file named by TARVEX_CHECK_CALLS. Calls inside the library
// do not pass through it: it counts what the tool asks for.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "tarvex/lug_check.h"

namespace {

std::atomic<unsigned long> calls{0};

using CheckFunction = tarvex_lug_check_result (*)(const tarvex_lug_inputs*);
using CheckWithFunction = tarvex_lug_check_result (*)(const tarvex_lug_inputs*,
                                                       const tarvex_lug_check_options*);

template <typename Function>
Function Next(const char* name) {
  const auto library = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (library == nullptr) std::abort();
  return library;
}

struct Report {
  ~Report() {
    const char* path = std::getenv("TARVEX_CHECK_CALLS");
    if (path == nullptr) return;
    if (std::FILE* f = std::fopen(path, "w")) {
      std::fprintf(f, "%lu\n", calls.load());
      std::fclose(f);
    }
  }
} report;

}  // namespace

extern "C" __attribute__((visibility("default"))) tarvex_lug_check_result
tarvex_lug_check(const tarvex_lug_inputs* inputs) {
  static const auto library = Next<CheckFunction>("tarvex_lug_check");
  calls.fetch_add(1, std::memory_order_relaxed);
  return library(inputs);
}

extern "C" __attribute__((visibility("default"))) tarvex_lug_check_result
tarvex_lug_check_with(const tarvex_lug_inputs* inputs, const tarvex_lug_check_options* options) {
  static const auto library = Next<CheckWithFunction>("tarvex_lug_check_with");
  calls.fetch_add(1, std::memory_order_relaxed);
  return library(inputs, options);
}
