#pragma once

// Status and Result live in the platform layer, the lowest one, so that every layer
// reports failure the same way.
#include "platform/Result.h"
