#include "OsServicesOverride.h"

#include "OsServices.h"

OsServicesOverride::OsServicesOverride(OsServices& services) : previous_(OsServices::install(&services)) {}

OsServicesOverride::~OsServicesOverride() {
    OsServices::install(previous_);
}
