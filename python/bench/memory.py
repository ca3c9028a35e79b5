"""Peak memory of the vectorised check of many lugs with only some fields
kept:

    PYTHONPATH=build/python /usr/bin/time -v python3 python/bench/memory.py [lugs]

The lugs are the benchmark's (benchmark.py): five inputs vary from lug to
lug, as float64 arrays of their own. Only margin and status are kept
(fields=), so that the results take 12 bytes a lug. The peak resident size
is the "Maximum resident set size" that time -v prints; the script prints
what it holds itself.
"""

import sys

import numpy as np

import tarvex_lug
from benchmark import lugs


def main(count=10_000_000):
    cases = lugs(count)
    inputs = sum(v.nbytes for v in cases.values() if isinstance(v, np.ndarray))
    result = tarvex_lug.analyze(fields=["margin", "status"], **cases)
    kept = sum(a.nbytes for a in result.values())
    checked = int(np.count_nonzero(result["status"] == tarvex_lug.Status.CHECKED))
    print(f"{count} lugs: inputs {inputs / 1e6:.0f} MB, results {kept / 1e6:.0f} MB "
          f"(margin, status); {checked} checked, least margin "
          f"{np.nanmin(result['margin']):.6g}")


if __name__ == "__main__":
    sys.exit(main(*(int(a) for a in sys.argv[1:2])))
