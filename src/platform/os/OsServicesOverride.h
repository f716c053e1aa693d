#pragma once

namespace os {

class OsServices;

// Installs the given services (usually a RecordingOs) for the life of the object, then puts back the
// ones that were current.
class OsServicesOverride {
public:
    explicit OsServicesOverride(OsServices& services);
    ~OsServicesOverride();
    OsServicesOverride(const OsServicesOverride&) = delete;
    OsServicesOverride& operator=(const OsServicesOverride&) = delete;

private:
    OsServices* previous_;
};

} // namespace os
