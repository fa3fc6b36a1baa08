#include "support/FrameFixture.h"
