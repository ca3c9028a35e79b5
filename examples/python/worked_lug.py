"""The worked lug through the ctypes example binding (tarvex_lug.py beside
this file): prints its margin of safety. The same lines run unchanged on the
package tarvex_lug.

    TARVEX_LUG_LIBRARY=/opt/tarvex/lib/libtarvex_lug.so python3 worked_lug.py

(or with the library's directory in LD_LIBRARY_PATH). Inputs not given keep
the library's defaults.
"""
import tarvex_lug

record = tarvex_lug.analyze(
    ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03,
    hole_dia=1, head_radius=1.2, thickness=0.5, hole_offset_axial=0.17,
    side_angle_1=10, side_angle_2=10,
    margin_factor_1=1.15, margin_factor_2=1.1,
    load_mode=1, load_axial_in=20, load_transverse_in=8)
print(f"margin of safety: {record['margin']:.6f}")
