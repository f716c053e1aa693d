/*
 * One atomic pointer selects the services in use, null meaning a SystemOs built on first need.
 */
#include "OsServices.h"

#include "SystemOs.h"

#include <atomic>

namespace os {

namespace {

std::atomic<OsServices*> installed{nullptr};

OsServices& systemServices() {
    static SystemOs system;
    return system;
}

} // namespace

OsServices& OsServices::current() {
    OsServices* services = installed.load();
    return services ? *services : systemServices();
}

// Ownership stays with the caller, who must keep the object alive while installed. The result is
// never null and can be passed back to restore it.
OsServices* OsServices::install(OsServices* services) {
    OsServices* previous = installed.exchange(services);
    return previous ? previous : &systemServices();
}

} // namespace os
