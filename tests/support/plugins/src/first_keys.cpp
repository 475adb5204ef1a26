// Compiles the shared keys.inc source with KEYS_OWNER defined as 1.
#define KEYS_OWNER 1
#include "keys.inc"
