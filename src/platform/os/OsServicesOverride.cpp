/*
 * Keeps the services that install() replaced and reinstalls them, so nested overrides must end in
 * reverse order.
 */
#include "OsServicesOverride.h"

#include "OsServices.h"

namespace os {

OsServicesOverride::OsServicesOverride(OsServices& services) : previous_(OsServices::install(&services)) {}

OsServicesOverride::~OsServicesOverride() {
    OsServices::install(previous_);
}

} // namespace os
