/* tarvex-lug: the export markers of the public functions, for C and C++.
 *
 * The shared library hides every symbol except those marked here. Define
 * TARVEX_LUG_STATIC when linking the static library (its CMake target and
 * pkg-config file do so). */
#ifndef TARVEX_LUG_EXPORT_H
#define TARVEX_LUG_EXPORT_H

#if defined(TARVEX_LUG_STATIC)
#  define TARVEX_LUG_API
#elif defined(_WIN32)
#  if defined(TARVEX_LUG_BUILDING)
#    define TARVEX_LUG_API __declspec(dllexport)
#  else
#    define TARVEX_LUG_API __declspec(dllimport)
#  endif
#else
#  define TARVEX_LUG_API __attribute__((visibility("default")))
#endif

/* The C functions carry the same marker. */
#define TARVEX_LUG_C_API TARVEX_LUG_API

#endif  /* TARVEX_LUG_EXPORT_H */
