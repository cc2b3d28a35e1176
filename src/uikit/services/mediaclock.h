#pragma once

#include "timing/mediaclock.h"
