#pragma once

#include "timing/clock.h"
