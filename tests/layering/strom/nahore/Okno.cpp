#include "Okno.h"
#include <nahore/Okno.h>
