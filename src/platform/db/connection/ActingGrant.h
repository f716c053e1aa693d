#pragma once

namespace db {

// The window acting asked, and was given, the right its event's action needs as one user action (a transfer
// is an insertion, saving the settings a change): the rest of that event's writes go under it, whatever
// statements they take. The grant ends with the event (ActingGuard).
void grantAction();
bool actionGranted();

} // namespace db
