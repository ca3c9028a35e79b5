# Builds examples/c with its Makefile against the installed library, found
# through pkg-config, with warnings as errors in C99; then runs it.
# -DMAKE -DMAKEFILE -DBINARY -DCC -DPKG_CONFIG -DPKG_CONFIG_PATH -DFLAGS -DEXPECT
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
set(ENV{PKG_CONFIG_PATH} ${PKG_CONFIG_PATH})
tarvex_step("make" ${MAKE} -C ${BINARY} -f ${MAKEFILE}
  CC=${CC} "PKG_CONFIG=${PKG_CONFIG}"
  "CFLAGS=-std=c99 -O2 -Wall -Wextra -Wpedantic -Werror ${FLAGS}"
  "LDFLAGS=${FLAGS}")
# Runs from its run path: no LD_LIBRARY_PATH.
unset(ENV{LD_LIBRARY_PATH})
tarvex_run_expect("${EXPECT}" ${BINARY}/worked_lug)
