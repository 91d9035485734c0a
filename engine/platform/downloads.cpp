/*
 * Offering succeeds here without the path being looked at or the file touched.
 */
#include "engine/platform/downloads.h"

namespace engine {

bool offer_download(const std::string&, const std::string&) {
    return true;
}

bool offers_downloads() {
    return false;
}

}  // namespace engine
