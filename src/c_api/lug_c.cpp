// C interface over the same implementation (see include/tarvex/lug_c.h).
