// The framework's header-only holders need a translation unit of their own to be a library.
#include "framework/mono_singleton.h"
#include "framework/singleton.h"
