/*
 * Nothing to do here: no second copy of the files needs updating.
 */
#include "engine/platform/persistent_files.h"

namespace engine {

void files_changed() {}

}  // namespace engine
