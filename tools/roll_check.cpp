#include "tools/roll_check.h"
