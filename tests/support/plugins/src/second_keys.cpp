// Compiles the same keys.inc source again, with KEYS_OWNER defined as 2.
#define KEYS_OWNER 2
#include "keys.inc"
