// The bus is header-only (its operations are templates over the message type).
#include "tools/message_bus.h"
