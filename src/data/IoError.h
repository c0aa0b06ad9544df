#pragma once

// The input/output error texts live in the platform layer beside the file operations
// that produce them.
#include "platform/IoError.h"
